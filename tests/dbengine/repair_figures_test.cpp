// The figures a repair gives each table it names: the rows the rebuilt file holds and, where an
// index of the original still counts them, the rows it had; a table whose every row came back and
// whose index agrees is not named. The report carried in the rebuilt file says the same figures.
#include "dbengine/bancos_teste.h"
#include "dbengine/database.h"
#include "dbengine/paginas_hostis.h"
#include "dbengine/recordset.h"
#include "dbengine/sqlite_util.h"
#include "support/pasta_teste.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace vendrix;
using namespace vendrix::db;

namespace {

const Database::RepairSchema kEsquema{
    {{"C", "CREATE TABLE C (Codigo INTEGER PRIMARY KEY, Nome TEXT NOT NULL)"},
     {"S", "CREATE TABLE S (a INTEGER, b REAL)"},
     {"Relatorio", "CREATE TABLE Relatorio (Tipo TEXT, Nome TEXT, Objeto TEXT)", false}},
    {"CREATE INDEX CPorNome ON C (Nome)"},
    "Relatorio"};

constexpr int kLinhasC = 300, kLinhasS = 200;

// C of 300 rows under an interior root, S of 200, in pages of 1 KB.
std::string Base() {
    teste::PastaTeste pasta;
    const auto arquivo = pasta / "d.db";
    {
        auto d = teste::CriaComEsquema(arquivo, kEsquema, 1024);
        d->BeginTransaction();
        for (int i = 1; i <= kLinhasC; ++i) d->Execute("INSERT INTO C VALUES (?, ?)", {Value(i), Value("nome " + std::to_string(i))});
        for (int i = 1; i <= kLinhasS; ++i) d->Execute("INSERT INTO S VALUES (?, ?)", {Value(i), Value(i * 0.5)});
        d->Commit();
    }
    return teste::ConteudoArquivo(arquivo);
}

// The root page of a table or index, read from the schema's page as the engine wrote it.
std::uint32_t Raiz(const std::string& nome) {
    static const auto raizes = [] {
        const auto base = Base();
        teste::PastaTeste pasta;
        const auto arquivo = pasta / "d.db";
        teste::GravaBytes(arquivo, base);
        std::map<std::string, std::uint32_t> r;
        auto d = Database::Open(arquivo);
        for (auto rs = d->OpenSnapshot("SELECT name, rootpage FROM sqlite_master"); !rs->Eof(); rs->MoveNext())
            r[rs->Text("name")] = static_cast<std::uint32_t>(rs->Long("rootpage"));
        return r;
    }();
    return raizes.at(nome);
}

void Zera(std::string& b, std::uint32_t pagina) {
    const auto tamanho = teste::TamanhoPagina(b);
    b.replace((pagina - 1) * tamanho, tamanho, tamanho, '\0');
}

// The first child of an interior page.
std::uint32_t PrimeiroFilho(const std::string& b, std::uint32_t interior) {
    const std::size_t inicio = (interior - 1) * teste::TamanhoPagina(b);
    return teste::Numero(b, inicio + teste::Numero(b, inicio + 12, 2), 4);
}

// The rows of a leaf.
std::uint32_t Celulas(const std::string& b, std::uint32_t folha) {
    return teste::Numero(b, (folha - 1) * teste::TamanhoPagina(b) + 3, 2);
}

struct Caso {
    const char* nome;
    std::function<void(std::string&)> danifica;
    // What the report should say, its rows given as lost ones; from the base's bytes.
    std::function<std::vector<Database::ShortTable>(const std::string&)> esperado;
};

std::vector<Caso> Casos() {
    return {
        {"a leaf of C zeroed", [](std::string& b) { Zera(b, PrimeiroFilho(b, Raiz("C"))); },
         [](const std::string& b) {
             // The first leaf holds the first rows: the index names each, with its key.
             const std::uint64_t perdidas = Celulas(b, PrimeiroFilho(b, Raiz("C")));
             std::vector<Database::ShortTable::Entry> faltam;
             for (std::int64_t i = 1; i <= static_cast<std::int64_t>(perdidas); ++i) faltam.push_back({i, {"nome " + std::to_string(i)}});
             return std::vector<Database::ShortTable>{{"C", kLinhasC - perdidas, kLinhasC, faltam, {}}};
         }},
        {"C's root zeroed, every leaf whole", [](std::string& b) { Zera(b, Raiz("C")); },
         [](const std::string&) { return std::vector<Database::ShortTable>{}; }},
        {"C's index and a leaf of C zeroed",
         [](std::string& b) {
             Zera(b, Raiz("CPorNome"));
             Zera(b, PrimeiroFilho(b, Raiz("C")));
         },
         [](const std::string& b) {
             const std::uint64_t perdidas = Celulas(b, PrimeiroFilho(b, Raiz("C")));
             return std::vector<Database::ShortTable>{{"C", kLinhasC - perdidas, std::nullopt}};
         }},
        // C's first leaf as it stood before its first name changed, laid over S's first leaf: that
        // version of the row stays in the original, and S's leaf is lost.
        {"a stale copy of a leaf of C over a leaf of S",
         [](std::string& b) {
             const std::size_t tamanho = teste::TamanhoPagina(b);
             auto velha = b.substr((PrimeiroFilho(b, Raiz("C")) - 1) * tamanho, tamanho);
             const std::size_t celula = teste::Numero(velha, 8, 2);
             velha[celula + 2 + 3] = 'N'; // "nome 1" read "Nome 1": past its length, id and header of three
             b.replace((PrimeiroFilho(b, Raiz("S")) - 1) * tamanho, tamanho, velha);
         },
         [](const std::string& b) {
             const std::uint64_t perdidas = Celulas(b, PrimeiroFilho(b, Raiz("S")));
             return std::vector<Database::ShortTable>{{"C", kLinhasC, kLinhasC, {}, {1}},
                                                      {"S", kLinhasS - perdidas, std::nullopt}};
         }},
        {"a leaf of S zeroed", [](std::string& b) { Zera(b, PrimeiroFilho(b, Raiz("S"))); },
         [](const std::string& b) {
             const std::uint64_t perdidas = Celulas(b, PrimeiroFilho(b, Raiz("S")));
             return std::vector<Database::ShortTable>{{"S", kLinhasS - perdidas, std::nullopt}};
         }},
    };
}

} // namespace

TEST(NumerosDoReparo, CadaTabelaCurtaTemSuasLinhasEAsQueTinhaNoRelatorioENoRelatorioGuardado) {
    // Made in folders of the test's name, gone before the cases' own.
    const auto base = Base();
    Raiz("C");
    for (const auto& caso : Casos()) {
        SCOPED_TRACE(caso.nome);
        teste::PastaTeste pasta;
        const auto arquivo = pasta / "d.db";
        auto bytes = base;
        caso.danifica(bytes);
        teste::GravaBytes(arquivo, bytes);
        Database::RepairReport relatorio;
        ASSERT_TRUE(Database::Repair(arquivo, kEsquema, &relatorio));
        const auto esperado = caso.esperado(base);
        EXPECT_EQ(relatorio.incompleteTables, esperado);
        EXPECT_EQ(relatorio.strayRecords, 0u);
        auto d = Database::Open(arquivo);
        for (const auto& curta : esperado) EXPECT_EQ(static_cast<std::uint64_t>(d->Count(curta.name)), curta.rows.value());
        const auto guardado = d->PendingRepairReport(kEsquema);
        ASSERT_TRUE(guardado.has_value());
        EXPECT_EQ(guardado->incompleteTables, esperado);
    }
}

// The detail of a short table (its index's entries with no row, their keys, the ids another version
// of which stayed in the original) comes back from the carried report as the repair wrote it, each on
// its own table, whatever the texts of the keys hold.
TEST(NumerosDoReparo, OsCodigosQueFaltamEOsQueFicaramNoOriginalVoltamDoRelatorioGuardado) {
    teste::PastaTeste pasta;
    const auto arquivo = pasta / "d.db";
    teste::CriaComEsquema(arquivo, kEsquema, 1024);
    Database::RepairReport escrito;
    escrito.keptOriginal = "d.db.bak";
    escrito.incompleteTables = {
        {"C", 284, 300, {{129, {"Galpão; A", "Obra\x1f" "1"}}, {130, {}}, {144, {"", "x"}}}, {7, 9}},
        {"S", 10, std::nullopt, {}, {}},
        {"T", std::nullopt, std::nullopt, {{-3, {"um"}}}, {}},
    };
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(arquivo.c_str(), &h), SQLITE_OK);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> dono(h, sqlite3_close_v2);
        ASSERT_EQ(WriteRepairReport(h, "Relatorio", escrito), SQLITE_OK);
    }
    auto d = Database::Open(arquivo);
    const auto lido = d->PendingRepairReport(kEsquema);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->incompleteTables, escrito.incompleteTables);
}
