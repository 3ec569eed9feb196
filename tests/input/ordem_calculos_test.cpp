// The order in which the calculation screen browses a large archive and lists its form-works, and
// the duplicate client-and-work search, on names that differ only in case or accents: the same as
// a full sort of every row through the names' collation gives.
#include "dbengine/name_collation.h"
#include "input/registros_calculo.h"
#include "support/programa_temporario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vendrix;

namespace {

const char* const Clientes[] = {"José Ávila", "jose avila", "JOSÉ ÁVILA", "Jose Avila ", "Çaí", "cai", "Zé", "ze",
                                "Ana", "ANA", "ána"};
const char* const Obras[] = {"Galpão 1", "galpao 1", "GALPÃO 2", "Galpao 10", "obra"};

// Codes in the order a sort of every row gives, the indexes set aside.
std::vector<long long> OrdemSemIndice(db::Database& b, const std::string& sql, const std::vector<db::Value>& valores = {}) {
    std::vector<long long> v;
    auto rs = b.OpenSnapshot(sql, valores);
    for (; !rs->Eof(); rs->MoveNext()) v.push_back(rs->Long("Codigo"));
    return v;
}

class ArquivoGrande : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        p = new teste::ProgramaTemporario("ordem_calculos");
        auto& b = *p->ctx.BancoDados;
        b.BeginTransaction();
        // Inserted out of order, so the order comes from the names and not from the insertion.
        for (int k = 0; k < 10000; ++k) {
            const int j = (k * 7919) % 10000;
            b.Execute("INSERT INTO Calculos (Nome, Obra) VALUES (?, ?)",
                      {std::string(Clientes[j % 11]), std::string(Obras[(j / 11) % 5])});
        }
        for (int k = 0; k < 300; ++k)
            b.Execute("INSERT INTO Elementos (NomePeca, TipoPeca) VALUES (?, ?)",
                      {std::string(Clientes[(k * 13) % 11]) + " " + Obras[k % 5], k % 2});
        b.Commit();
        p->ReabreTabelas();
    }
    static void TearDownTestSuite() {
        delete p;
        p = nullptr;
    }
    static teste::ProgramaTemporario* p;
};
teste::ProgramaTemporario* ArquivoGrande::p = nullptr;

} // namespace

TEST_F(ArquivoGrande, TelaPercorreDezMilCalculosNaMesmaOrdem) {
    auto& ctx = p->ctx;
    const auto esperada = OrdemSemIndice(*ctx.BancoDados, "SELECT CodigoCalculo AS Codigo FROM Calculos NOT INDEXED "
                                                          "ORDER BY Nome, Obra, rowid");
    ASSERT_EQ(esperada.size(), 10000u);
    const auto ordem = ReabreCalculos(ctx, static_cast<std::int32_t>(esperada[4321]));
    EXPECT_EQ(ordem.Total, 10000);
    EXPECT_EQ(ordem.Posicao, 4322);
    auto& rs = *ctx.TabCalculos;
    std::vector<long long> vista;
    std::string nome, obra;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        vista.push_back(rs.Long("CodigoCalculo"));
        // Each row follows the one before it in the names' order.
        const std::string n = rs.Text("Nome"), o = rs.Text("Obra");
        if (vista.size() > 1) {
            const int c = db::CompareNames(nome, n);
            EXPECT_TRUE(c < 0 || (c == 0 && db::CompareNames(obra, o) <= 0)) << nome << "/" << obra << " > " << n << "/" << o;
        }
        nome = n;
        obra = o;
    }
    EXPECT_EQ(vista, esperada);
}

TEST_F(ArquivoGrande, ClienteEObraRepetidosSemContarCaixaNemAcentos) {
    auto& ctx = p->ctx;
    ReabreCalculos(ctx, 0);
    struct { const char* nome; const char* obra; bool existe; } casos[] = {
        {"JOSE AVILA", "galpão 1", true}, {"josé ávila", "GALPAO 10", true}, {"CAÍ", "OBRA", true},
        {"Jose Avila", "Galpao 3", false}, {"Jose  Avila", "obra", false}, {"Beto", "obra", false},
    };
    for (const auto& c : casos) {
        const auto codigo = CalculoComClienteObra(ctx, c.nome, c.obra);
        EXPECT_EQ(codigo.has_value(), c.existe) << c.nome << " / " << c.obra;
        if (!codigo) continue;
        // The first such row in the browsing order, as the search without an index finds it.
        const auto esperada = OrdemSemIndice(
            *ctx.BancoDados,
            "SELECT CodigoCalculo AS Codigo FROM Calculos NOT INDEXED WHERE Nome = ? AND Obra = ? ORDER BY Nome, Obra, rowid",
            {c.nome, c.obra});
        ASSERT_FALSE(esperada.empty());
        EXPECT_EQ(*codigo, esperada.front()) << c.nome << " / " << c.obra;
    }
}

TEST_F(ArquivoGrande, ListasDeClientesObrasEFormasNaMesmaOrdem) {
    auto& ctx = p->ctx;
    // Names equal but for case and accents may come in either order among themselves.
    auto dobrados = [](const std::vector<std::string>& nomes) {
        std::vector<std::string> v;
        for (const auto& n : nomes) v.push_back(db::FoldName(n));
        return v;
    };
    for (int tipo : {0, 1}) {
        std::vector<std::string> esperada;
        auto rs = ctx.BancoDados->OpenSnapshot(
            "SELECT NomePeca FROM Elementos NOT INDEXED WHERE TipoPeca = ? ORDER BY NomePeca", {tipo});
        for (; !rs->Eof(); rs->MoveNext()) esperada.push_back(rs->Text("NomePeca"));
        const auto lista = NomesFormas(ctx, tipo);
        EXPECT_EQ(lista.size(), 150u);
        EXPECT_EQ(dobrados(lista), dobrados(esperada)) << tipo;
    }
    const auto clientes = ClientesCalculos(ctx);
    ASSERT_FALSE(clientes.empty());
    for (std::size_t i = 1; i < clientes.size(); ++i) EXPECT_LT(db::CompareNames(clientes[i - 1], clientes[i]), 0);
    const auto obras = ObrasDoCliente(ctx, "jose avila");
    EXPECT_EQ(obras.size(), 910u + 909u + 909u) << "every row of the three spellings of the client";
    for (std::size_t i = 1; i < obras.size(); ++i) EXPECT_LE(db::CompareNames(obras[i - 1], obras[i]), 0);
}
