// The services that read the calculation's chosen form-works: column length, beam slope and the
// horizontal reach of a beam; the length and the reach leave the shared state as they found it.
#include "data/medidas_forma.h"
#include "programa_teste.h"

#include <gtest/gtest.h>

using namespace vendrix;
using teste::LinhaSecao;

namespace {

struct Catalogo : teste::ProgramaTeste {
    std::int32_t Forma(const std::string& nome, std::int16_t tipo, const std::string& modelo,
                       std::initializer_list<std::pair<int, double>> medidas) {
        auto c = NovaForma(nome, tipo, modelo);
        for (auto [k, v] : medidas) Medida(c, k, v);
        return c;
    }
};

} // namespace

TEST(LerMedidasPilar, ComprimentoDoPilar) {
    Catalogo t;
    t.Forma("P 35", 0, "P001.vec", {{7, 76.9}, {8, 723.1}});
    t.Forma("P nivel", 0, "P002.vec", {{7, 100}, {8, 500}});
    t.Forma("p minusculo", 0, "p001.vec", {{7, 100}, {8, 500}});
    t.Forma("V so viga", 1, "V001.vec", {{7, 100}, {8, 500}});
    t.Forma("D'Ávila", 0, "P001.vec", {{7, 50}, {8, 150}});
    auto& c = t.ctx.CalculoAtual;
    auto& f = t.ctx.Forma;
    f.ModeloAtual = "V003.vec";
    f.MedidasPeca.assign(19, 7.0);

    c.NomePilar = "P 35";
    auto r = LerMedidasPilar(t.ctx);
    ASSERT_TRUE(r);
    EXPECT_NEAR(*r, 8.0, 1e-12);

    c.NomePilar = "P nivel";
    EXPECT_NEAR(LerMedidasPilar(t.ctx).value_or(0), 6.0, 1e-12);
    c.NomePilar = "D'Ávila"; // a quote in a name is just a character
    EXPECT_NEAR(LerMedidasPilar(t.ctx).value_or(0), 2.0, 1e-12);

    c.NomePilar = "p minusculo";
    EXPECT_FALSE(LerMedidasPilar(t.ctx));

    // Names that differ only in letter case, stored by an older version: the one spelt as chosen.
    t.Forma("P caixa", 0, "P001.vec", {{7, 100}, {8, 500}});
    t.Forma("P CAIXA", 0, "P001.vec", {{7, 100}, {8, 300}});
    c.NomePilar = "P CAIXA";
    EXPECT_NEAR(LerMedidasPilar(t.ctx).value_or(0), 4.0, 1e-12);
    c.NomePilar = "P caixa";
    EXPECT_NEAR(LerMedidasPilar(t.ctx).value_or(0), 6.0, 1e-12);

    c.NomePilar = "V so viga"; // only the column form-works are searched
    EXPECT_FALSE(LerMedidasPilar(t.ctx));
    // Reading a length changes nothing of the current form-work.
    EXPECT_EQ(f.ModeloAtual, "V003.vec");
    EXPECT_EQ(f.MedidasPeca, std::vector<double>(19, 7.0));
}

TEST(LerMedidasViga, InclinacaoEmGrausEMara) {
    Catalogo t;
    t.Forma("V1", 1, "V001.vec", {{5, 90}, {7, 11.3099}});
    t.Forma("V2", 1, "V002.vec", {{5, 14}, {7, 33}});
    t.Forma("V3", 1, "V003.vec", {{5, 90}, {7, 10}});
    t.Forma("V4", 1, "X001.vec", {{5, 14}, {7, 33}});
    t.ctx.BancoDados->Execute("UPDATE Elementos SET Mara = 61.5 WHERE NomePeca = 'V2'");
    auto& c = t.ctx.CalculoAtual;
    struct { const char* nome; double inclinacao; } casos[] = {{"V1", 11.3099}, {"V2", 14}, {"V3", 10}, {"V4", 0}};
    for (const auto& caso : casos) {
        c.NomeViga = caso.nome;
        EXPECT_DOUBLE_EQ(LerMedidasViga(t.ctx), caso.inclinacao) << caso.nome;
        EXPECT_EQ(t.ctx.Forma.MedidasPeca.size(), 1u);
    }
    c.NomeViga = "V2";
    LerMedidasViga(t.ctx);
    EXPECT_EQ(t.ctx.Forma.MaraPeca, 61.5);
    // Not found: nothing read, whatever model was current.
    c.NomeViga = "nenhuma";
    EXPECT_EQ(LerMedidasViga(t.ctx), 0);
    EXPECT_EQ(t.ctx.Forma.ModeloAtual, "V002.vec");
}

namespace {

// What a form-work state holds that reading a reach could have touched.
struct EstadoLido {
    std::int32_t CodigoPecaAtual;
    std::string ModeloAtual;
    std::vector<double> MedidasPeca;
    double AnguloInclinacao, H;
    Booleano16 OpcaoTopoPilar;
    bool operator==(const EstadoLido&) const = default;
};
EstadoLido Estado(const EstadoForma& f) {
    return {f.CodigoPecaAtual, f.ModeloAtual, f.MedidasPeca, f.AnguloInclinacao, f.GeometriaSecao.H, f.OpcaoTopoPilar};
}

} // namespace

TEST(VaoMaximoViga, AlcanceDosTresModelos) {
    Catalogo t;
    auto v1 = t.Forma("V1", 1, "V001.vec", {{2, 70}, {3, 450}, {4, 212.84}, {5, 90}, {7, 11.3099}});
    t.Secao(v1, {2, 1, 35, 25});
    auto v2 = t.Forma("V2", 1, "V002.vec", {{2, 53.66}, {3, 679.62}, {4, 90}, {5, 11.3099}});
    t.Secao(v2, {4, 1, 46.0873, 25});
    auto v3 = t.Forma("V3", 1, "V003.vec", {{2, 30}, {3, 600}, {4, 200}, {5, 90}, {7, 11.3099}});
    t.Secao(v3, {4, 1, 40, 25});
    auto plano = t.Forma("V plano", 1, "V001.vec", {{2, 70}, {3, 450}, {4, 212.84}, {5, 90}, {7, 0}});
    t.Secao(plano, {2, 1, 35, 25});
    struct { const char* nome; double alcance; } casos[] = {
        {"V1", 7.99997}, {"V2", 8.00002}, {"V3", 8.96037}, {"V plano", (70 + 450 + 212.84 + 90) / 100}};
    auto& f = t.ctx.Forma;
    f.CodigoPecaAtual = 4242;
    f.ModeloAtual = "P001.vec";
    f.MedidasPeca.assign(1, 0.0);
    f.AnguloInclinacao = 0.5;
    f.GeometriaSecao.H = 99;
    f.OpcaoTopoPilar = Verdadeiro;
    const EstadoLido antes = Estado(f);
    for (const auto& c : casos) {
        t.ctx.CalculoAtual.NomeViga = c.nome;
        auto r = VaoMaximoViga(t.ctx);
        ASSERT_TRUE(r) << c.nome;
        EXPECT_NEAR(*r, c.alcance, 5e-6) << c.nome;
        // The reach is read, never left in the program state: a check that asks for it changes nothing.
        EXPECT_TRUE(Estado(f) == antes) << c.nome;
    }
}

TEST(VaoMaximoViga, SemFormaOuSemSecaoNaoHaAlcance) {
    Catalogo t;
    auto v1 = t.Forma("V1", 1, "V001.vec", {{2, 70}, {5, 90}, {7, 11.3099}});
    t.Secao(v1, {2, 1, 35, 25});
    t.Forma("Sem secao", 1, "V002.vec", {{2, 53.66}, {5, 11.3099}});
    t.Forma("P", 0, "P001.vec", {{7, 1}});
    t.Forma("Coluna como viga", 1, "P001.vec", {{7, 1}});
    t.ctx.CalculoAtual.NomeViga = "V1";
    ASSERT_TRUE(VaoMaximoViga(t.ctx));
    t.ctx.CalculoAtual.NomeViga = "P"; // a column name is not a beam
    EXPECT_FALSE(VaoMaximoViga(t.ctx));
    t.ctx.CalculoAtual.NomeViga = "Coluna como viga";
    EXPECT_FALSE(VaoMaximoViga(t.ctx));
    // Section 4 missing: no reach made from section 2 of another beam, and no box: the screen's check
    // of the span says what the form-work allows.
    t.ctx.CalculoAtual.NomeViga = "Sem secao";
    EXPECT_FALSE(VaoMaximoViga(t.ctx));
    EXPECT_TRUE(t.dialogos.Mostradas.empty());
}

TEST(CodigoModelo, QuatroPrimeirosCaracteres) {
    EXPECT_EQ(CodigoModelo("V002.vec"), "V002");
    EXPECT_EQ(CodigoModelo("V0"), "V0");
    EXPECT_EQ(AparaEspacos("  VT 20  "), "VT 20");
    EXPECT_EQ(AparaEspacos("   "), "");
}
