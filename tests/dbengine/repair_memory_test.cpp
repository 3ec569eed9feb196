// A file whose program tables all name one tree of the smallest records the engine writes: each
// table's walk reads every record of it, so the walks together would hold many times the file. The
// records they keep are bounded by the file, the tables past the bound are named; and a repair that
// runs out of memory all the same says so in words and leaves the folder as it was.
#include "dbengine/database.h"
#include "dbengine/processo_limitado.h"
#include "support/arquivos_pasta.h"
#include "support/outro_programa_sql.h"
#include "support/pasta_teste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace vendrix;
using namespace vendrix::db;

namespace {

constexpr int kTabelas = 6;
constexpr int kLinhas = 130000;

std::string Tabela(int k) { return "T" + std::to_string(k); }

Database::RepairSchema Esquema() {
    Database::RepairSchema esquema;
    for (int k = 1; k <= kTabelas; ++k) esquema.tables.push_back({Tabela(k), "CREATE TABLE " + Tabela(k) + " (a)"});
    return esquema;
}

// T1 holds `linhas` rows of one empty field (eight bytes each, with its pointer: about a megabyte
// for kLinhas); every other table's root is T1's.
void CriaArvoreDeTodas(const std::string& arquivo, int linhas = kLinhas) {
    Database::Create(arquivo);
    std::string sql;
    for (const auto& t : Esquema().tables) sql += t.create + "; ";
    sql += "INSERT INTO T1 (a) SELECT NULL FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
           "WHERE x < " + std::to_string(linhas) + ") SELECT x FROM c); PRAGMA writable_schema = ON; "
           "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = 'T1') "
           "WHERE name <> 'T1'";
    teste::ExecutaComoOutroPrograma(arquivo, sql);
}

// The repair, in words: empty when it ended with `ultima` named among the tables not whole, else
// what it did.
std::string ReparaENomeia(const std::string& arquivo, const std::string& ultima) {
    try {
        Database::RepairReport relatorio;
        if (!Database::Repair(arquivo, Esquema(), &relatorio)) return "not repaired";
        const auto nomeadas = relatorio.IncompleteNames();
        return std::find(nomeadas.begin(), nomeadas.end(), ultima) != nomeadas.end() ? "" : ultima + " not named";
    } catch (const ErroExecucao& e) {
        return e.Descricao;
    }
}

} // namespace

TEST(MemoriaDoReparo, RegistrosDeTodasAsArvoresCabemNumMultiploDoArquivoENomeiamAsTabelasAlemDele) {
    teste::PastaTeste pasta;
    const auto arquivo = pasta / "d.db";
    CriaArvoreDeTodas(arquivo);
    // Every walk kept whole would hold some 30 MB; the bound, a fourth of that.
    const auto fim = teste::EmProcessoLimitado([&] { return ReparaENomeia(arquivo, Tabela(kTabelas)); }, 24, 20);
    EXPECT_TRUE(fim.normal) << "ended by signal " << fim.sinal;
    EXPECT_EQ(fim.palavras, "");
}

#ifndef VENDRIX_TESTE_SANITIZADO
// The address sanitizer's shadow memory leaves no room for a limit of address space.
TEST(MemoriaDoReparo, FaltaDeMemoriaNaLeituraEDitaEmPalavrasENadaMuda) {
    teste::PastaTeste pasta;
    const auto arquivo = pasta / "d.db";
    // Ten times the rows: the walks would hold far more than the free memory this process may
    // already hold and the child inherits.
    CriaArvoreDeTodas(arquivo, 10 * kLinhas);
    const auto antes = teste::ArquivosDaPasta(pasta.p);
    // The folder is read here: the child has no room for the file's bytes.
    const auto fim = teste::EmProcessoLimitado([&] { return ReparaENomeia(arquivo, Tabela(kTabelas)); }, 4, 20);
    EXPECT_TRUE(fim.normal) << "ended by signal " << fim.sinal;
    EXPECT_EQ(fim.palavras, "Memória insuficiente para reparar o banco de dados; nada foi alterado.");
    EXPECT_EQ(teste::ArquivosDaPasta(pasta.p), antes);
}
#endif
