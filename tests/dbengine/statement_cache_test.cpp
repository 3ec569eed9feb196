// Statements a connection keeps for reuse: compiled once, reused with fresh bindings, each use
// apart from the others, recompiled after a schema change, finalized by the close.
#include "dbengine/database.h"
#include "dbengine/recordset.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

using namespace vendrix::db;
namespace fs = std::filesystem;

namespace {

// Tests that a connection compiles each statement text once and reuses it, checked through
// SQLite's own list of the connection's prepared statements. Each test gets a fresh file named
// after the process id and the test, holding table T (a, b). Runs walks that list for the
// statement whose text matches exactly and returns its run counter, so three Executes of kInsere
// counting 3 shows one statement served all three.
class StatementCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path keeps each test's file apart from the others run by the same
        // process.
        path_ = (fs::temp_directory_path() / ("vendrix_st_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                    .string();
        // Drops a file left by an earlier run so Create starts from an empty database.
        fs::remove(path_);
        db_ = Database::Create(path_);
        db_->Execute("CREATE TABLE T (a INTEGER, b TEXT)");
    }
    void TearDown() override {
        // The connection goes before the file it has open is removed.
        db_.reset();
        fs::remove(path_);
    }
    // How many times the connection's statement for the text has run since it was compiled; 0 when
    // the connection holds no statement for it.
    int Runs(const char* sql) const {
        // The match is on the exact text, so a text differing only in spacing counts as another
        // statement and gives 0.
        for (auto* st = sqlite3_next_stmt(db_->Handle(), nullptr); st; st = sqlite3_next_stmt(db_->Handle(), st))
            if (std::strcmp(sqlite3_sql(st), sql) == 0) return sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0);
        return 0;
    }
    std::string path_;
    std::unique_ptr<Database> db_;
};

const char* const kInsere = "INSERT INTO T VALUES (?, ?)";

} // namespace

TEST_F(StatementCacheTest, TextoRepetidoCompiladoUmaVez) {
    for (int i = 0; i < 3; ++i) db_->Execute(kInsere, {Value(i), Value(std::string("x"))});
    EXPECT_EQ(Runs(kInsere), 3);
    EXPECT_EQ(db_->Count("T"), 3);
}

TEST_F(StatementCacheTest, ReusoNaoHerdaValoresDoUsoAnterior) {
    db_->Execute(kInsere, {Value(1), Value(std::string("velho"))});
    // Only the first placeholder is bound here; b must read as NULL, not "velho" from the previous
    // use.
    db_->Execute(kInsere, {Value(2)});
    auto rs = db_->OpenSnapshot("SELECT b FROM T WHERE a = ?", {Value(2)});
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_TRUE(rs->Field("b").IsNull());
}

TEST_F(StatementCacheTest, UsosSimultaneosDoMesmoTexto) {
    for (int i = 0; i < 4; ++i) db_->Execute(kInsere, {Value(i), Value(std::string(1, static_cast<char>('a' + i)))});
    const char* const sql = "SELECT b FROM T WHERE a >= ? ORDER BY a";
    auto um = db_->OpenSnapshot(sql, {Value(1)});
    // Same text, open at once with other bindings: a >= 1 keeps b, c, d and a >= 3 keeps only d,
    // neither disturbing the other.
    auto outro = db_->OpenSnapshot(sql, {Value(3)});
    EXPECT_EQ(um->RecordCount(), 3);
    EXPECT_EQ(outro->RecordCount(), 1);
    EXPECT_EQ(outro->Text("b"), "d");
    um->MoveFirst();
    EXPECT_EQ(um->Text("b"), "b");
}

TEST_F(StatementCacheTest, MudancaDeEsquemaRecompila) {
    db_->Execute(kInsere, {Value(1), Value(std::string("x"))});
    const char* const sql = "SELECT * FROM T";
    EXPECT_EQ(db_->OpenSnapshot(sql)->FieldNames().size(), 2u);
    EXPECT_EQ(db_->OpenTable("T")->FieldNames().size(), 2u);
    // After this schema change both the kept SELECT and OpenTable must show three columns, the
    // existing row reading c as 7.
    db_->Execute("ALTER TABLE T ADD COLUMN c INTEGER DEFAULT 7");
    auto rs = db_->OpenSnapshot(sql);
    ASSERT_EQ(rs->FieldNames().size(), 3u);
    EXPECT_EQ(rs->Long("c"), 7);
    auto tabela = db_->OpenTable("T");
    ASSERT_EQ(tabela->FieldNames().size(), 3u);
    tabela->MoveFirst();
    EXPECT_EQ(tabela->Long("c"), 7);
}

TEST_F(StatementCacheTest, FechamentoFinalizaOsGuardadosESoltaOArquivo) {
    db_->Execute(kInsere, {Value(1), Value(std::string("x"))});
    db_->BeginTransaction();
    db_->Execute(kInsere, {Value(2), Value(std::string("y"))});
    db_->Commit();
    db_->Close();
    // Another connection can take the file's exclusive lock at once: nothing of the first one is left.
    sqlite3* outra = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &outra), SQLITE_OK);
    // BEGIN EXCLUSIVE succeeds only if the closed connection left no lock or open statement on the
    // file.
    EXPECT_EQ(sqlite3_exec(outra, "BEGIN EXCLUSIVE; DELETE FROM T; COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_close(outra), SQLITE_OK);
}
