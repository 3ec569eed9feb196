// The ordered lists read from indexes: a database made before the indexes gains them when opened,
// keeps every row, and its lists come out in the order the names' collation gives.
#include "data/banco_dados.h"
#include "data/esquema.h"
#include "support/programa_temporario.h"

#include <gtest/gtest.h>

#include <map>

#include <string>
#include <vector>

using namespace vendrix;

namespace {

// Every row of a table, each as the text of its values.
std::vector<std::string> Linhas(db::Database& b, const std::string& tabela) {
    std::vector<std::string> v;
    auto rs = b.OpenSnapshot("SELECT * FROM [" + tabela + "] ORDER BY rowid");
    for (; !rs->Eof(); rs->MoveNext()) {
        std::string l;
        for (const auto& valor : rs->Values()) l += valor.AsText() + "|";
        v.push_back(l);
    }
    return v;
}

// How SQLite would run a statement: the steps of its plan.
std::string Plano(db::Database& b, const std::string& sql) {
    std::string plano;
    auto rs = b.OpenSnapshot("EXPLAIN QUERY PLAN " + sql);
    for (; !rs->Eof(); rs->MoveNext()) plano += rs->Text("detail") + "; ";
    return plano;
}

} // namespace

TEST(IndicesBanco, BancoAntigoGanhaOsIndicesEGuardaAsLinhas) {
    teste::ProgramaTemporario p("indices_antigo");
    FechaBancoDados(p.ctx);
    {
        // The database as an older build left it: the tables without the indexes, with rows.
        auto b = db::Database::Open(p.arquivo);
        for (const auto& i : IndicesBanco()) b->Execute("DROP INDEX [" + std::string(i.Nome) + "]");
        const char* nomes[] = {"José", "jose", "JOSÉ", "Ávila", "avila", "Zé"};
        b->BeginTransaction();
        for (int k = 0; k < 60; ++k) {
            b->Execute("INSERT INTO Calculos (Nome, Obra, Vao) VALUES (?, ?, ?)",
                       {nomes[k % 6], "Galpão " + std::to_string(k % 7), k * 1.5});
            b->Execute("INSERT INTO Elementos (NomePeca, TipoPeca) VALUES (?, ?)", {nomes[k % 6] + std::to_string(k), k % 2});
        }
        b->Commit();
    }
    std::map<std::string, std::vector<std::string>> antes;
    {
        auto b = db::Database::Open(p.arquivo);
        for (const auto& t : EsquemaBanco()) antes[t.Nome] = Linhas(*b, t.Nome);
        for (const auto& i : IndicesBanco()) EXPECT_FALSE(b->IndexExists(i.Nome));
    }

    ASSERT_TRUE(AbreBancoDados(p.ctx));
    EXPECT_TRUE(p.dialogos.Mostradas.empty());
    auto& b = *p.ctx.BancoDados;
    for (const auto& i : IndicesBanco()) EXPECT_TRUE(b.IndexExists(i.Nome)) << i.Nome;
    for (const auto& t : EsquemaBanco()) EXPECT_EQ(Linhas(b, t.Nome), antes[t.Nome]) << t.Nome;
    EXPECT_FALSE(CriaIndicesFaltantes(b)) << "a second open finds the indexes in place";

    // The lists are read in index order: no sort of every row.
    for (const char* sql : {"SELECT rowid FROM [Calculos] ORDER BY [Nome], [Obra], rowid",
                            "SELECT * FROM Elementos WHERE TipoPeca = 1 ORDER BY NomePeca"}) {
        const auto plano = Plano(b, sql);
        EXPECT_EQ(plano.find("TEMP B-TREE"), std::string::npos) << plano;
        EXPECT_NE(plano.find("INDEX"), std::string::npos) << plano;
    }
}

TEST(IndicesBanco, BancoEmBrancoJaNasceComOsIndices) {
    teste::ProgramaTemporario p("indices_branco");
    for (const auto& i : IndicesBanco()) EXPECT_TRUE(p.ctx.BancoDados->IndexExists(i.Nome)) << i.Nome;
    EXPECT_FALSE(CriaIndicesFaltantes(*p.ctx.BancoDados));
}

TEST(IndicesBanco, FalhaAoCriarNadaMuda) {
    teste::ProgramaTemporario p("indices_falha");
    auto& b = *p.ctx.BancoDados;
    b.Execute("DROP INDEX [ElementosPorNome]");
    b.Execute("DROP INDEX [CalculosPorNome]");
    // A name taken by a table makes the second index fail: the first is undone with it.
    b.Execute("CREATE TABLE [ElementosPorNome] (x)");
    EXPECT_THROW(CriaIndicesFaltantes(b), ErroExecucao);
    EXPECT_FALSE(b.IndexExists("CalculosPorNome"));
    EXPECT_FALSE(b.InTransaction());
}
