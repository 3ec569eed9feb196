// A file read through a write-ahead log another program left beside it, a table's definition in the
// log the engine cannot load: the repair and the look for an unloadable table read the file with its
// log through a copy of their own, and the file, its log and the log's index stay as they were until
// the repair puts its copy in place; they then go together under the kept name.
#include "base/erro.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "support/arquivos_pasta.h"
#include "support/outro_programa_sql.h"
#include "support/pasta_teste.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace vendrix;
using namespace vendrix::db;
namespace fs = std::filesystem;

namespace {

const Database::RepairSchema kEsquema{{{"T", "CREATE TABLE T (id INTEGER PRIMARY KEY, a TEXT, b DOUBLE)"}}, {}};

// 50 rows of T in the file, 10 more committed in the log alone, with T's definition cut short.
void ArquivoComLog(const std::string& arquivo) {
    {
        auto d = Database::Create(arquivo);
        d->Execute(kEsquema.tables[0].create);
        d->BeginTransaction();
        for (int i = 0; i < 50; ++i) d->Execute("INSERT INTO T (a, b) VALUES ('no arquivo', ?)", {Value(i * 0.5)});
        d->Commit();
    }
    std::string mais;
    for (int i = 0; i < 10; ++i) mais += "INSERT INTO T (a, b) VALUES ('no log', " + std::to_string(i) + "); ";
    teste::ExecutaComoOutroPrograma(arquivo, mais + "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                                                    "'CREATE TABLE T (id INTEGER PRIMARY' WHERE name = 'T'",
                                    teste::Diario::AindaNoLog);
}

} // namespace

// The look for an unloadable table and the open for work leave the file, its log and the log's index
// as they were; the repair brings back every row, those of the log too, and keeps the original with
// its log beside it.
TEST(ReparoComLog, TheFileAndItsLogStayAsTheyWereUntilTheRepairKeepsThemTogether) {
    teste::PastaTeste pasta;
    const auto arquivo = pasta / "d.db";
    ArquivoComLog(arquivo);
    const auto antes = teste::ArquivosDaPasta(pasta.p);
    ASSERT_EQ(antes.size(), 3u);
    EXPECT_EQ(Database::UnloadableTable(arquivo, kEsquema), std::optional<std::string>("T"));
    const auto erro = teste::ErroDe([&] { Database::Open(arquivo); });
    EXPECT_TRUE(erro && erro->Numero == NumeroErro::ArquivoDanificado);
    EXPECT_TRUE(teste::ArquivosDaPasta(pasta.p) == antes);

    Database::RepairReport relatorio;
    ASSERT_TRUE(Database::Repair(arquivo, kEsquema, &relatorio));
    EXPECT_TRUE(relatorio.incompleteTables.empty());
    auto d = Database::Open(arquivo);
    EXPECT_EQ(d->Count("T"), 60);
    EXPECT_EQ(d->Count("T", Criteria::Equal("a", "no log")), 10);
    for (const char* lado : {"-wal", "-shm"}) EXPECT_FALSE(fs::exists(arquivo + lado)) << lado;
    for (const char* lado : {"", "-wal", "-shm"})
        EXPECT_TRUE(teste::ConteudoArquivo(arquivo + ".bak" + lado) == antes.at(std::string("d.db") + lado)) << lado;
}

// A stop between the repair's renames, its original's log still at the database's name: the finish
// takes the log along with the original before it puts the copy in place, and no log is read into
// the rebuilt file.
TEST(ReparoComLog, TheFinishOfAnInterruptedRepairTakesTheLogAlongWithTheOriginal) {
    teste::PastaTeste pasta;
    const auto arquivo = pasta / "d.db";
    ArquivoComLog(arquivo);
    const auto antes = teste::ArquivosDaPasta(pasta.p);
    ASSERT_TRUE(Database::Repair(arquivo, kEsquema, nullptr));
    fs::rename(arquivo, arquivo + ".reparo");
    for (const char* lado : {"-wal", "-shm"}) fs::rename(arquivo + ".bak" + lado, arquivo + lado);
    const auto concluido = Database::FinishInterruptedRepair(arquivo, kEsquema);
    ASSERT_TRUE(concluido && concluido->finished);
    EXPECT_TRUE(concluido->report.incompleteTables.empty());
    for (const char* lado : {"-wal", "-shm"}) EXPECT_FALSE(fs::exists(arquivo + lado)) << lado;
    for (const char* lado : {"", "-wal", "-shm"})
        EXPECT_TRUE(teste::ConteudoArquivo(arquivo + ".bak" + lado) == antes.at(std::string("d.db") + lado)) << lado;
    EXPECT_EQ(Database::Open(arquivo)->Count("T"), 60);
}
