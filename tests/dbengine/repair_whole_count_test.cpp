// Every record the walk of a table's tree reads whole counts, on overflow pages too: the repair
// brings every row back, or names the table with the file as it was; and a walk that met a damaged
// page never tells a copy whole.
#include "dbengine/database.h"
#include "dbengine/paginas_hostis.h"
#include "dbengine/recordset.h"
#include "support/arquivos_pasta.h"
#include "support/outro_programa_sql.h"
#include "support/paginas_banco.h"
#include "support/pasta_teste.h"

#include <gtest/gtest.h>

#include <string>

using namespace vendrix;
using namespace vendrix::db;

namespace {

using Pasta = teste::PastaTeste;

const char* const kCriaCalculos = "CREATE TABLE Calculos (CodigoCalculo INTEGER PRIMARY KEY, Nome TEXT, Obra TEXT)";

// Twelve calculations; with `longas` the first six with works of 3,000 to 8,000 characters, which
// run on overflow pages.
void CriaCalculos(const std::string& arquivo, const char* codificacao, bool longas) {
    auto d = Database::Create(arquivo);
    d->Execute(std::string("PRAGMA encoding = '") + codificacao + "'");
    d->Execute(kCriaCalculos);
    d->BeginTransaction();
    for (int i = 1; i <= 12; ++i) {
        const std::string obra = longas && i <= 6 ? std::string(3000 + 1000 * (i - 1), static_cast<char>('a' + i)) : "obra ç " + std::to_string(i);
        d->Execute("INSERT INTO Calculos VALUES (?, ?, ?)", {Value(i), Value("cálculo " + std::to_string(i)), Value(obra)});
    }
    d->Commit();
}

std::string LinhasDeCalculos(const std::string& arquivo) {
    return Database::Open(arquivo)
        ->OpenSnapshot("SELECT group_concat(CodigoCalculo || '|' || Nome || '|' || Obra, char(10)) AS r FROM "
                       "(SELECT * FROM Calculos ORDER BY CodigoCalculo)")
        ->Text("r");
}

} // namespace

// Calculos defined in the file in words the engine loads, but that do not say the program's table:
// WITHOUT ROWID (the engine then misreads the tree of row ids), a key added, other columns; in each
// encoding of texts, the records in their cells or on overflow pages. Every row comes back, or the
// repair names Calculos and the file stays as it was.
TEST(ContagemDeLidasInteiras, CadaDefinicaoCarregavelTrazTodasAsLinhasOuNomeiaATabela) {
    const char* const definicoes[] = {
        "CREATE TABLE Calculos (CodigoCalculo INTEGER, Nome TEXT, Obra TEXT, PRIMARY KEY (CodigoCalculo)) WITHOUT ROWID",
        "CREATE TABLE Calculos (CodigoCalculo INTEGER PRIMARY KEY, Nome TEXT, Obra TEXT, UNIQUE (Nome))",
        "CREATE TABLE Calculos (CodigoCalculo INTEGER PRIMARY KEY, Nome, Obra)",
        "CREATE TABLE Calculos (CodigoCalculo INTEGER PRIMARY KEY, Nome TEXT, Obra TEXT, Extra TEXT)",
        "CREATE TABLE Calculos (CodigoCalculo INTEGER PRIMARY KEY, Nome TEXT)",
    };
    for (const char* codificacao : {"UTF-8", "UTF-16le", "UTF-16be"}) {
        for (const bool longas : {false, true}) {
            for (const char* definicao : definicoes) {
                SCOPED_TRACE(std::string(codificacao) + (longas ? ", overflow, " : ", in cells, ") + definicao);
                Pasta pasta;
                const auto arquivo = pasta / "d.db";
                CriaCalculos(arquivo, codificacao, longas);
                const auto linhas = LinhasDeCalculos(arquivo);
                teste::ReescreveEsquema(arquivo, "Calculos", definicao);
                const auto antes = teste::ArquivosDaPasta(pasta.p);
                try {
                    Database::RepairReport relatorio;
                    ASSERT_TRUE(Database::Repair(arquivo, {{{"Calculos", kCriaCalculos}}, {}}, &relatorio));
                    EXPECT_EQ(LinhasDeCalculos(arquivo), linhas);
                    EXPECT_TRUE(relatorio.incompleteTables.empty());
                } catch (const Database::RepairRefused& e) {
                    EXPECT_EQ(e.table, "Calculos");
                    EXPECT_TRUE(teste::ArquivosDaPasta(pasta.p) == antes);
                }
            }
        }
    }
}

// Calculos' definition cut short and one leaf of its tree zeroed: the rows of the other leaves come
// back, read from the pages, and the table is named, for the walk met a page out of place.
TEST(ContagemDeLidasInteiras, FolhaZeradaSobDefinicaoCortadaNomeiaATabela) {
    Pasta pasta;
    const auto arquivo = pasta / "d.db";
    {
        auto d = Database::Create(arquivo);
        d->Execute("PRAGMA page_size = 1024");
        d->Execute(kCriaCalculos);
        d->BeginTransaction();
        for (int i = 1; i <= 300; ++i)
            d->Execute("INSERT INTO Calculos VALUES (?, ?, ?)", {Value(i), Value("cálculo " + std::to_string(i)), Value("obra")});
        d->Commit();
    }
    long long tamanho = 0;
    const auto folhas = teste::FolhasDaTabela(arquivo, "Calculos", tamanho);
    ASSERT_GE(folhas.size(), 3u);
    teste::ReescreveEsquema(arquivo, "Calculos", "CREATE TABLE Calculos (CodigoCalculo INTEGER");
    auto bytes = teste::ConteudoArquivo(arquivo);
    const auto zerada = static_cast<std::size_t>((folhas[1].first - 1) * tamanho);
    bytes.replace(zerada, static_cast<std::size_t>(tamanho), static_cast<std::size_t>(tamanho), '\0');
    teste::GravaBytes(arquivo, bytes);
    const long long perdidas = folhas[2].second - folhas[1].second;
    Database::RepairReport relatorio;
    ASSERT_TRUE(Database::Repair(arquivo, {{{"Calculos", kCriaCalculos}}, {}}, &relatorio));
    EXPECT_EQ(Database::Open(arquivo)->Count("Calculos"), 300 - perdidas);
    EXPECT_EQ(relatorio.IncompleteNames(), std::vector<std::string>{"Calculos"});
}
