// The design run over the fixture's form-works, on force files written by the test: the three force
// sets per station, the faces, the haunch zone of a V003 rafter, the stirrups, and its failures.
#include "base/erro.h"
#include "base/numeros.h"
#include "engine/dimensionamento.h"
#include "engine/dimensionar_secao.h"
#include "engine/registros_projeto.h"
#include "engine/registros_resultado.h"
#include "projeto_teste.h"
#include "support/fixture_programa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

// Gravity forces that change sign along both members, envelopes a little beyond them.
RegistroEsforcos Gravidade(int k) {
    RegistroEsforcos e;
    e.MomentoPilar = -3000 + 150.0 * k;
    e.NormalPilar = 8000;
    e.CortantePilar = 500;
    e.MomentoViga = 4000 - 300.0 * k;
    e.NormalViga = 1500;
    e.CortanteViga = 2000 - 40.0 * k;
    return e;
}

RegistroResumo Envoltoria(int k) {
    const auto g = Gravidade(k);
    RegistroResumo r;
    r.MomentoMaxPilar = std::max(g.MomentoPilar, 0.0) + 500;
    r.NormalMaxPilar = 6000;
    r.MomentoMinPilar = std::min(g.MomentoPilar, 0.0) - 500;
    r.NormalMinPilar = 9000;
    r.MomentoMaxViga = std::max(g.MomentoViga, 0.0) + 800;
    r.NormalMaxViga = 1000;
    r.MomentoMinViga = std::min(g.MomentoViga, 0.0) - 800;
    r.NormalMinViga = 2000;
    r.CortantePilar = 600;
    r.CortanteViga = 2500 - 40.0 * k;
    return r;
}

class ProjetoPorticoTest : public ::testing::Test {
protected:
    void Prepara(const std::string& chave, const std::function<void(FormaFixture&)>& ajustaViga = {}) {
        if (ajustaViga) {
            // The calculation takes a rafter of its own, adjusted before it is stored.
            auto f = FormaVigaV003();
            f.Nome = "Viga ajustada";
            ajustaViga(f);
            InsereFormaFixture(*p.ctx.BancoDados, f);
            p.ReabreTabelas();
        }
        cat = PreencheCatalogo(p);
        if (ajustaViga)
            p.ctx.BancoDados->Execute("UPDATE Calculos SET CodigoViga = (SELECT CodigoPeca FROM Elementos WHERE "
                                      "NomePeca = 'Viga ajustada') WHERE CodigoCalculo = ?",
                                      {static_cast<long long>(cat.Calculos.at(chave))});
        p.ReabreTabelas();
        TornaCorrente(p, cat.Calculos.at(chave));
        GravaForcas();
    }
    void GravaForcas(const std::function<void(int, RegistroEsforcos&, RegistroResumo&)>& ajusta = {}) {
        std::vector<RegistroEsforcos> es;
        std::vector<RegistroResumo> re;
        for (int k = 0; k < 39; ++k) {
            es.push_back(Gravidade(k));
            re.push_back(Envoltoria(k));
            if (ajusta) ajusta(k, es.back(), re.back());
        }
        GravaArquivo(p.Arquivo(ArquivoEsforcos), es);
        GravaArquivo(p.Arquivo(ArquivoResumo), re);
    }
    std::vector<RegistroCalculo> Calculo() const { return LeArquivo<RegistroCalculo>(p.Arquivo(ArquivoCalculo)); }
    std::vector<std::string> Textos() const {
        std::vector<std::string> t;
        for (const auto& m : p.dialogos.Mostradas) t.push_back(m.Texto);
        return t;
    }
    void AlteraCalculo(const std::string& campo, double valor) {
        p.ctx.BancoDados->Execute("UPDATE Calculos SET " + campo + " = ?", {valor});
    }

    ProgramaFixture p{"projeto"};
    CatalogoFixture cat;
};

// The areas one force set asks of each face of a rectangle, as the run must store them.
struct Faces {
    double f1, f2;
    ResultadoSecao r;
    bool positivo;
};

Faces Esperado(double b, double h, double n, double m, double gamaE, double cobrimento) {
    auto mat = Materiais25("CA50A", 0.196);
    auto g = Retangulo(b, h);
    const double ac = b * h;
    const bool positivo = m >= 0;
    const auto r = DimensionarSecao(g, mat,
                                    {n * gamaE / (mat.TensaoConcreto * ac),
                                     std::fabs(m) * gamaE * 100 / (mat.TensaoConcreto * ac * h), positivo, cobrimento});
    return positivo ? Faces{r.AsTracionada, r.AsComprimida, r, positivo} : Faces{r.AsComprimida, r.AsTracionada, r, positivo};
}

void ConfereMembro(const ResultadoPeca& r, const RegistroEsforcos& es, const RegistroResumo& re, bool pilar, int k) {
    SCOPED_TRACE(testing::Message() << (pilar ? "pilar" : "viga") << " estacao " << k);
    const double b = r.B1, h = r.H;
    const auto s1 = pilar ? Esperado(b, h, es.NormalPilar, es.MomentoPilar, 1.4, 2)
                          : Esperado(b, h, es.NormalViga, es.MomentoViga, 1.4, 2);
    const auto s2 = pilar ? Esperado(b, h, re.NormalMaxPilar, re.MomentoMaxPilar, 1.4, 2)
                          : Esperado(b, h, re.NormalMaxViga, re.MomentoMaxViga, 1.4, 2);
    const auto s3 = pilar ? Esperado(b, h, re.NormalMinPilar, re.MomentoMinPilar, 1.4, 2)
                          : Esperado(b, h, re.NormalMinViga, re.MomentoMinViga, 1.4, 2);
    EXPECT_EQ(r.TipoSecao, 1);
    EXPECT_DOUBLE_EQ(r.AreaConcreto, b * h);
    EXPECT_EQ(r.Zona, s1.r.RegiaoDimensionamento);
    EXPECT_DOUBLE_EQ(r.LinhaNeutra, s1.r.LinhaNeutraRelativa * h * (s1.positivo ? 1 : -1));
    EXPECT_DOUBLE_EQ(r.As1Necessario, std::max(s2.f1, s3.f1));
    EXPECT_DOUBLE_EQ(r.As2Necessario, std::max(s2.f2, s3.f2));
    EXPECT_DOUBLE_EQ(r.As1, std::max(r.As1Necessario, r.AsMinimo));
    EXPECT_DOUBLE_EQ(r.As2, std::max(r.As2Necessario, r.AsMinimo));
    EXPECT_GT(r.EspacamentoEstribos, 0);
}

} // namespace

TEST_F(ProjetoPorticoTest, TresConjuntosDeForcasPorEstacao) {
    Prepara("2"); // column P001, rafter V001
    const double anguloAntes = p.ctx.Forma.AnguloInclinacao;
    EstadoProjeto estado;
    ASSERT_TRUE(DimensionarPortico(p.ctx, estado));
    EXPECT_TRUE(p.dialogos.Mostradas.empty());
    EXPECT_EQ(estado.ExtensaoMisula, 0);
    EXPECT_EQ(p.ctx.Forma.AnguloInclinacao, anguloAntes);
    EXPECT_DOUBLE_EQ(p.ctx.CalculoAtual.Fck, 25); // MPa: the design's kgf/cm2 stays in its materials
    EXPECT_DOUBLE_EQ(estado.ValoresMateriais.Fck, 250);

    const auto calculo = Calculo();
    ASSERT_EQ(calculo.size(), 39u);
    bool negativoVisto = false;
    for (int k = 0; k < 39; ++k) {
        const auto es = Gravidade(k);
        const auto re = Envoltoria(k);
        const auto& pilar = calculo[k].Pilar;
        EXPECT_DOUBLE_EQ(pilar.H, 40);
        EXPECT_DOUBLE_EQ(pilar.B1, 25);
        ConfereMembro(pilar, es, re, true, k);
        // The column's minimum steel follows the normal force of the largest positive moment.
        const double rho = std::clamp(0.15 * 6000 * 1.4 / (5000 / 1.15) / 1000, 0.004, 0.008);
        EXPECT_NEAR(pilar.AsMinimo, 1000 * rho / 2, 1e-12);
        EXPECT_DOUBLE_EQ(pilar.EspacamentoEstribos, 15); // 12 x 12.5 mm under the 25 cm side
        ConfereMembro(calculo[k].Viga, es, re, false, k);
        EXPECT_DOUBLE_EQ(calculo[k].Viga.B1, 20);
        EXPECT_GE(calculo[k].Viga.H, 30);
        EXPECT_LE(calculo[k].Viga.H, 50);
        negativoVisto = negativoVisto || calculo[k].Viga.LinhaNeutra < 0;
    }
    EXPECT_TRUE(negativoVisto);
    EXPECT_EQ(p.ctx.Calculo.UltimoCalculo, cat.Calculos.at("2"));
    EXPECT_TRUE(p.ctx.Calculo.UltimoCalculoPendente); // stored by the run's end, with CalculoEfetuado
}

TEST_F(ProjetoPorticoTest, MomentoNuloContaComoPositivo) {
    Prepara("2");
    GravaForcas([](int, RegistroEsforcos& es, RegistroResumo& re) {
        es.MomentoPilar = 0;
        es.NormalPilar = -20000; // in tension: steel on both faces even without a moment
        re = {};
        re.NormalMaxPilar = re.NormalMinPilar = -20000;
        re.CortanteViga = 1000;
    });
    ASSERT_TRUE(DimensionarPortico(p.ctx));
    const auto c = Calculo();
    const auto e = Esperado(25, 40, -20000, 0, 1.4, 2);
    // Face 1 takes the tension-side layer of a moment >= 0.
    EXPECT_DOUBLE_EQ(c[5].Pilar.As1Necessario, e.r.AsTracionada);
    EXPECT_DOUBLE_EQ(c[5].Pilar.As2Necessario, e.r.AsComprimida);
    // Whole section in tension; a moment >= 0 keeps the stored depth's sign.
    EXPECT_EQ(c[5].Pilar.Zona, 'E');
    EXPECT_EQ(c[5].Pilar.LinhaNeutra, LinhaNeutraTracaoTotal * 40);
}

TEST_F(ProjetoPorticoTest, ZonaDaMisulaDaVigaV003) {
    Prepara("1", [](FormaFixture& f) { f.M[7] = 10; }); // slope 10 degrees, M05 = 150 cm
    EstadoProjeto estado;
    ASSERT_TRUE(DimensionarPortico(p.ctx, estado));
    EXPECT_NEAR(estado.ExtensaoMisula, 147.72, 0.005);
    EXPECT_NEAR(p.ctx.Forma.AnguloInclinacao, GrausParaRadianos(10), 1e-15);
    const auto c = Calculo();
    ASSERT_EQ(c.size(), 39u);
    const double rho = 0.784 * std::pow(25, 2.0 / 3) / (5000 / 1.15);
    const double passo = 1600.0 / 2 / 38 / std::cos(GrausParaRadianos(10));
    int naZona = 0;
    for (int k = 0; k < 39; ++k) {
        const auto& v = c[k].Viga;
        if (k * passo <= estado.ExtensaoMisula) {
            ++naZona;
            // Flexure on the mean of sections 3 (60 x 20) and 4 (50 x 20).
            EXPECT_DOUBLE_EQ(v.H, 55) << k;
            EXPECT_DOUBLE_EQ(v.B1, 20) << k;
            EXPECT_DOUBLE_EQ(v.AreaConcreto, 1100) << k;
        } else {
            EXPECT_LT(v.H, 55) << k;
        }
    }
    EXPECT_EQ(naZona, 7);
    // Stirrups on the section at the station's own position; station 0 at the end of the first
    // segment, where section 2 (60 x 20) stands.
    EXPECT_NEAR(c[0].Viga.AsMinimo, 1200 * rho, 1e-9);
    EXPECT_LT(c[3].Viga.AsMinimo, 1200 * rho);
    EXPECT_GT(c[3].Viga.AsMinimo, 1000 * rho);
}

TEST_F(ProjetoPorticoTest, SecaoInsuficienteParaCortanteAvisaUmaVezESegue) {
    std::vector<int> todas;
    for (int k = 0; k < 39; ++k) todas.push_back(k);
    const std::vector<std::vector<int>> casos = {{20}, {3, 7, 30}, todas};
    Prepara("2");
    for (const auto& falham : casos) {
        SCOPED_TRACE(falham.size());
        p.dialogos.Mostradas.clear();
        GravaForcas([&](int k, RegistroEsforcos&, RegistroResumo& re) {
            if (std::find(falham.begin(), falham.end(), k) != falham.end()) re.CortanteViga = 60000;
        });
        ASSERT_TRUE(DimensionarPortico(p.ctx));
        // One box for the whole run, naming the stations by their place along the rafter.
        const double passo = p.ctx.CalculoAtual.Vao * 100 / 2 / 38 / std::cos(p.ctx.Forma.AnguloInclinacao);
        std::string posicoes;
        for (int k : falham) posicoes += (posicoes.empty() ? "" : "; ") + Formata(k * passo / 100, "0.00");
        ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, "Seção Insuficiente para a Cortante");
        EXPECT_EQ(p.dialogos.Mostradas[0].Icone, Icone::Critico);
        EXPECT_EQ(p.dialogos.Mostradas[0].Texto,
                  "As dimensões da seção não resiste a cortante\r\nPosições na viga (m): " + posicoes);
        const auto c = Calculo();
        ASSERT_EQ(c.size(), 39u);
        for (int k = 0; k < 39; ++k) {
            const bool falha = std::find(falham.begin(), falham.end(), k) != falham.end();
            EXPECT_EQ(c[k].Viga.EspacamentoEstribos == 0, falha) << k;
        }
    }
}

TEST_F(ProjetoPorticoTest, BitolasForaDoCatalogo) {
    Prepara("2");
    p.ctx.CalculoAtual.Ferro2 = 11; // no such gauge: the second gauge is dropped
    ASSERT_TRUE(DimensionarPortico(p.ctx));
    EXPECT_EQ(p.ctx.CalculoAtual.Ferro2, 0);
    EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 10);

    // Without the stirrup gauge the first rafter station has no stirrup area to divide by.
    p.ctx.CalculoAtual.Estribo = 7;
    EXPECT_FALSE(DimensionarPortico(p.ctx));
    ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, "Vendrix");
    EXPECT_EQ(p.dialogos.Mostradas[0].Texto, "Deu erro Divisão por zero");
    EXPECT_TRUE(Calculo().empty());
}

TEST_F(ProjetoPorticoTest, ArquivoDeForcasIncompleto) {
    Prepara("2");
    std::vector<RegistroResumo> curto(10);
    GravaArquivo(p.Arquivo(ArquivoResumo), curto);
    EXPECT_FALSE(DimensionarPortico(p.ctx));
    ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.dialogos.Mostradas[0].Texto, "Deu erro arquivo gal_resumo.dad sem o registro da estação 10");
    // The stations designed before the failure stay in the file.
    EXPECT_EQ(Calculo().size(), 10u);
}

TEST_F(ProjetoPorticoTest, FormaMenorQueAPecaParaORun) {
    Prepara("2");
    p.ctx.CalculoAtual.PeDireito = 9; // the column form-work is 8 m long
    EXPECT_FALSE(DimensionarPortico(p.ctx));
    ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, "Fôrma menor que o tamanho da peça");
}

TEST_F(ProjetoPorticoTest, SemLinhaCorrenteDeCalculos) {
    Prepara("2");
    p.ctx.TabCalculos->MoveLast();
    p.ctx.TabCalculos->MoveNext(); // past the last row
    EXPECT_FALSE(DimensionarPortico(p.ctx));
    ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.dialogos.Mostradas[0].Texto.rfind("Deu erro ", 0), 0u);
}

TEST_F(ProjetoPorticoTest, SecaoDaMisulaAusenteParaORun) {
    Prepara("0R"); // rafter V002
    p.ctx.BancoDados->Execute("DELETE FROM Secoes WHERE NumeroSecao = 3 AND CodigoPeca = ?",
                              {static_cast<long long>(cat.Formas.at("V002"))});
    p.ReabreTabelas();
    EXPECT_FALSE(DimensionarPortico(p.ctx));
    EXPECT_EQ(Textos(), std::vector<std::string>{"Não encontrei secao para pegar dados"});
}

TEST_F(ProjetoPorticoTest, UltimoCalculoMarcadoAntesDaPrimeiraEstacao) {
    Prepara("2");
    auto& padrao = *p.ctx.TabPadrao;
    padrao.Edit();
    padrao.SetField("UltimoCalculo", 0LL);
    padrao.Update();
    p.ctx.CalculoAtual.Estribo = 7; // the run stops at the first rafter station
    EXPECT_FALSE(DimensionarPortico(p.ctx));
    EXPECT_TRUE(Calculo().empty());
    EXPECT_EQ(p.ctx.Calculo.UltimoCalculo, cat.Calculos.at("2"));
    EXPECT_TRUE(p.ctx.Calculo.UltimoCalculoPendente);
    EXPECT_EQ(p.ctx.BancoDados->OpenTable("Padrao")->Long("UltimoCalculo"), 0); // the run's end writes it
}
