// The repair reads a table's records from the file's own pages where the file's definition of the
// table cannot say where its columns lie, and never puts in place a copy short of the rows it read
// whole: a record the walk read whole comes back, or its table is named.
#include "base/erro.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "support/arquivos_pasta.h"
#include "support/outro_programa_sql.h"
#include "support/pasta_teste.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace vendrix;
using namespace vendrix::db;
namespace fs = std::filesystem;

namespace {

using Pasta = teste::PastaTeste;
using teste::ErroDe;

// A table whose row id is a column of its own, with a column of each kind of value.
const char* const kCriaT = "CREATE TABLE T (id INTEGER PRIMARY KEY AUTOINCREMENT, a INTEGER, b TEXT, c DOUBLE, d BLOB)";
const char* const kCriaU = "CREATE TABLE U (x, y, z)";

// 300 rows of T, some deleted (the ids keep their gaps), of every kind of value: negative and wide
// integers, reals, empty and accented texts, texts long enough to go on overflow pages, blobs, nulls.
void CriaT(const std::string& arquivo, const char* codificacao) {
    auto d = Database::Create(arquivo);
    d->Execute(std::string("PRAGMA encoding = '") + codificacao + "'");
    d->Execute(kCriaT);
    d->Execute(kCriaU);
    d->BeginTransaction();
    for (int i = 0; i < 300; ++i) {
        const std::string texto = i % 50 == 7 ? std::string(9000 + i, 'q') : i % 3 ? "ação " + std::to_string(i) : "";
        d->Execute("INSERT INTO T (a, b, c, d) VALUES (?, ?, ?, ?)",
                   {i % 4 ? Value(i * (1LL << 33) - 5) : Value(), Value(texto), Value(i * 0.25 - 3), Value()});
        d->Execute("INSERT INTO U VALUES (?, 'u', 'u')", {Value(i)});
    }
    d->Execute("UPDATE T SET d = x'00ff10' WHERE id % 5 = 0");
    d->Execute("UPDATE T SET d = x'' WHERE id % 5 = 1");
    d->Execute("DELETE FROM T WHERE id % 17 = 0");
    d->Commit();
}

// Every row of T, each value with its type, in the order of the ids.
std::string LinhasDeT(const std::string& arquivo) {
    auto d = Database::Open(arquivo);
    return d
        ->OpenSnapshot("SELECT group_concat(r, char(10)) AS r FROM (SELECT typeof(id) || quote(id) || '|' || "
                       "typeof(a) || quote(a) || '|' || typeof(b) || quote(b) || '|' || typeof(c) || quote(c) || "
                       "'|' || typeof(d) || quote(d) AS r FROM T ORDER BY id)")
        ->Text("r");
}

} // namespace

// T's definition in the file cut short, made unparsable, or naming other columns (as many, fewer,
// more) than the program's: every row comes back, each value as it was stored, the ids kept, in a
// file of texts in UTF-8 and in one of texts in UTF-16.
TEST(ReparoPorRegistros, DefinicaoQueNaoDizAsColunasTrazTodasAsLinhas) {
    const std::string criaT = kCriaT;
    const struct {
        const char* nome;
        std::string sql;
    } casos[] = {
        {"cut short", criaT.substr(0, 40)},
        {"unparsable", "CREATE TABLE T (id INTEGER PRIMARY KEY, a INTEGER CHECK (" + std::string(2000, '(') + "a" +
                           std::string(2000, ')') + "), b, c, d)"},
        {"other names, as many", "CREATE TABLE T (p INTEGER PRIMARY KEY, q, r, s, t)"},
        {"other names, fewer", "CREATE TABLE T (p, q)"},
        {"other names, more", "CREATE TABLE T (p, q, r, s, t, u, v)"},
    };
    for (const char* codificacao : {"UTF-8", "UTF-16be"}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(codificacao) + ", " + c.nome);
            Pasta pasta;
            const auto arquivo = pasta / "d.db";
            CriaT(arquivo, codificacao);
            const auto antes = LinhasDeT(arquivo);
            ASSERT_NE(antes, "");
            ASSERT_EQ(Database::Open(arquivo)->OpenSnapshot("SELECT encoding FROM pragma_encoding")->Text("encoding"),
                      codificacao);
            teste::ReescreveEsquema(arquivo, "T", c.sql);
            Database::RepairReport relatorio;
            ASSERT_TRUE(Database::Repair(arquivo, {{{"T", kCriaT}, {"U", kCriaU}}, {}}, &relatorio));
            EXPECT_TRUE(relatorio.incompleteTables.empty());
            EXPECT_EQ(LinhasDeT(arquivo), antes);
            auto d = Database::Open(arquivo);
            EXPECT_EQ(d->Count("U"), 300);
            d->CheckIntegrity();
            // The counter goes on from where the file left it.
            d->Execute("INSERT INTO T (a) VALUES (1)");
            EXPECT_EQ(d->OpenSnapshot("SELECT max(id) AS m FROM T")->Long("m"), 301);
        }
    }
}

// T's definition cut short, and its root pointed at U's tree: the records under it are not as wide
// as the program's T. Its rows cannot be read; the repair says which table, and the file stays as
// it was.
TEST(ReparoPorRegistros, DefinicaoIlegivelSobRegistrosDeOutraLarguraNomeiaATabelaENadaMuda) {
    Pasta pasta;
    const auto arquivo = pasta / "d.db";
    CriaT(arquivo, "UTF-8");
    teste::ExecutaComoOutroPrograma(arquivo, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE "
                                             "TABLE T (id INTEGER', rootpage = (SELECT rootpage FROM sqlite_master "
                                             "WHERE name = 'U') WHERE name = 'T'");
    const auto antes = teste::ArquivosDaPasta(pasta.p);
    try {
        Database::Repair(arquivo, {{{"T", kCriaT}, {"U", kCriaU}}, {}});
        ADD_FAILURE() << "repaired";
    } catch (const Database::RepairRefused& e) {
        EXPECT_EQ(e.Numero, NumeroErro::ArquivoDanificado);
        EXPECT_EQ(e.table, "T");
        EXPECT_EQ(e.Descricao, "a definição da tabela T não pôde ser lida; nada foi alterado");
    }
    EXPECT_TRUE(teste::ArquivosDaPasta(pasta.p) == antes);
}

// Rows read whole that the rebuilt table will not take (a column the program's definition holds
// never empty, empty in them): each costs its own row alone, the others come over, and the table is
// named.
TEST(ReparoPorRegistros, LinhaQueATabelaDoProgramaRecusaCustaSoAPropriaENomeiaATabela) {
    Pasta pasta;
    const auto arquivo = pasta / "d.db";
    {
        auto d = Database::Create(arquivo);
        d->Execute("CREATE TABLE V (a INTEGER, b TEXT)");
        for (int i = 0; i < 20; ++i) d->Execute("INSERT INTO V VALUES (?, ?)", {Value(i), i % 2 ? Value("b") : Value()});
    }
    Database::RepairReport relatorio;
    ASSERT_TRUE(Database::Repair(arquivo, {{{"V", "CREATE TABLE V (a INTEGER, b TEXT NOT NULL)"}}, {}}, &relatorio));
    EXPECT_EQ(relatorio.IncompleteNames(), std::vector<std::string>{"V"});
    auto d = Database::Open(arquivo);
    EXPECT_EQ(d->Count("V"), 10);
    EXPECT_EQ(d->OpenSnapshot("SELECT count(*) AS n FROM V WHERE a % 2 = 1 AND b = 'b'")->Long("n"), 10);
}

namespace {
// The first 4-byte word of page `pagina` (1 the first) of a file of pages of `tamanho` bytes.
void EscrevePalavra(const std::string& arquivo, long long pagina, long long tamanho, std::uint32_t palavra) {
    std::fstream f(arquivo, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp((pagina - 1) * tamanho);
    const char bytes[4] = {static_cast<char>(palavra >> 24), static_cast<char>(palavra >> 16),
                           static_cast<char>(palavra >> 8), static_cast<char>(palavra)};
    f.write(bytes, 4);
}
} // namespace

// A row whose text goes on overflow pages, its chain broken past the file's end: that row alone is
// lost, the rows after it come over too, and the table is named.
TEST(ReparoPorRegistros, CadeiaDeTransbordoQuebradaNaoContaComoLidaInteira) {
    Pasta pasta;
    const auto arquivo = pasta / "d.db";
    {
        auto d = Database::Create(arquivo);
        d->Execute("CREATE TABLE V (a INTEGER, b TEXT)");
        d->BeginTransaction();
        for (int i = 0; i < 200; ++i)
            d->Execute("INSERT INTO V VALUES (?, ?)", {Value(i), Value(i == 100 ? std::string(20000, 'q') : "v")});
        d->Commit();
    }
    const long long tamanho = 4096;
    std::string conteudo;
    {
        std::ifstream in(arquivo, std::ios::binary);
        conteudo.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The overflow pages hold the text from their fifth byte on; the first of them is broken.
    long long transbordo = 0;
    for (long long p = 1; p * tamanho < static_cast<long long>(conteudo.size()) && !transbordo; ++p)
        if (conteudo.compare(static_cast<std::size_t>(p * tamanho + 4), 64, std::string(64, 'q')) == 0) transbordo = p + 1;
    ASSERT_GT(transbordo, 0);
    EscrevePalavra(arquivo, transbordo, tamanho, 0x7FFFFFF0);
    Database::RepairReport relatorio;
    ASSERT_TRUE(Database::Repair(arquivo, {{{"V", "CREATE TABLE V (a INTEGER, b TEXT)"}}, {}}, &relatorio));
    EXPECT_EQ(relatorio.IncompleteNames(), std::vector<std::string>{"V"});
    EXPECT_EQ(Database::Open(arquivo)->Count("V"), 199);
}

// A's root pointed at the tree of a table of the file's own as wide as A, B's at A's tree: the
// records whole in the tree A's root names, and fitting A's columns, are A's rows; no record of
// another tree replaces them. A's records under B's root, of the same ids and other values, say A
// is short; B comes back empty. Both are named.
TEST(ReparoPorRegistros, ArvoreDeOutraTabelaNaoContaLinhasLidasInteiras) {
    Pasta pasta;
    const auto arquivo = pasta / "d.db";
    const Database::RepairSchema esquema{{{"A", "CREATE TABLE A (a, b, c, d, e)"}, {"B", "CREATE TABLE B (x, y)"}}, {}};
    {
        auto d = Database::Create(arquivo);
        for (const auto& t : esquema.tables) d->Execute(t.create);
        d->Execute("CREATE TABLE Propria (p, q, r, s, t)");
        for (int i = 0; i < 5; ++i) {
            d->Execute("INSERT INTO A VALUES (?, 'a', 'a', 'a', 'a')", {Value(i)});
            d->Execute("INSERT INTO Propria VALUES (?, 'p', 'p', 'p', 'p')", {Value(i)});
        }
    }
    teste::ExecutaComoOutroPrograma(arquivo,
                                    "PRAGMA writable_schema = ON; "
                                    "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = 'A') "
                                    "WHERE name = 'B'; "
                                    "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = "
                                    "'Propria') WHERE name = 'A'");
    Database::RepairReport relatorio;
    ASSERT_TRUE(Database::Repair(arquivo, esquema, &relatorio));
    EXPECT_EQ(relatorio.IncompleteNames(), (std::vector<std::string>{"A", "B"}));
    auto d = Database::Open(arquivo);
    EXPECT_EQ(d->Count("A"), 5);
    EXPECT_EQ(d->Count("A", Criteria::Equal("b", Value("p"))), 5);
    EXPECT_EQ(d->Count("B"), 0);
}
