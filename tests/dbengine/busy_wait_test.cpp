// A statement that meets the file held by another connection: the connection's wait runs between two
// tries, once SQLite has returned (never inside its busy handler or commit hook), the statement starts
// over and gets through when the other lets go; what cannot start over does not wait.
#include "base/erro.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace vendrix;
using namespace vendrix::db;
namespace fs = std::filesystem;

namespace {

struct Arquivo {
    fs::path p = fs::temp_directory_path() / ("vendrix_espera_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".mdb");
    Arquivo() {
        fs::remove(p);
        auto d = Database::Create(p.string());
        d->Execute("CREATE TABLE T (a INTEGER)");
        d->Execute("INSERT INTO T VALUES (1)");
    }
    ~Arquivo() {
        for (const char* lado : {"", "-journal"}) fs::remove(p.string() + lado);
    }
};

// Whether a statement of the connection is part way through a step, as it is while SQLite runs one
// of its callbacks (or after it handed over a row).
bool DentroDoSqlite(sqlite3* db) {
    for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
        if (sqlite3_stmt_busy(st)) return true;
    return false;
}

void TerminaTransacao(Database& d) {
    if (!sqlite3_get_autocommit(d.Handle())) sqlite3_exec(d.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

struct Caso {
    const char* nome;
    std::function<void(Database&)> antes;  // what this connection did before the other took the file
    std::function<void(Database&)> segura; // how the other connection holds the file
    std::function<void(Database&)> comando;
    bool espera; // false: fails at once with 3045
    bool grava;  // the command commits a write
};

const Caso kCasos[] = {
    {"a read while another writes", {}, [](Database& o) { o.Execute("BEGIN EXCLUSIVE"); },
     [](Database& d) { EXPECT_EQ(d.Count("T"), 1); }, true, false},
    {"a write while another reads", {},
     [](Database& o) {
         o.Execute("BEGIN");
         o.Execute("SELECT count(*) FROM T");
     },
     [](Database& d) { d.Execute("UPDATE T SET a = a + 1"); }, true, true},
    {"the commit of a transaction while another reads",
     [](Database& d) {
         d.Execute("BEGIN IMMEDIATE");
         d.Execute("UPDATE T SET a = a + 1");
     },
     [](Database& o) {
         o.Execute("BEGIN");
         o.Execute("SELECT count(*) FROM T");
     },
     [](Database& d) { d.Execute("COMMIT"); }, true, true},
    {"a transaction's start while another writes", {}, [](Database& o) { o.Execute("BEGIN IMMEDIATE"); },
     [](Database& d) { d.Execute("BEGIN IMMEDIATE"); }, true, false},
    {"the schema read anew while another changes it", {},
     [](Database& o) {
         o.Execute("BEGIN EXCLUSIVE");
         o.Execute("CREATE INDEX IA ON T (a)");
     },
     [](Database& d) { EXPECT_TRUE(d.TableExists("T")); }, true, false},
    // Waiting here could only end when one side gave up: the other writer waits for this read.
    {"a write in a transaction that has read, while another writes",
     [](Database& d) {
         d.Execute("BEGIN");
         d.Execute("SELECT count(*) FROM T");
     },
     [](Database& o) { o.Execute("BEGIN IMMEDIATE"); }, [](Database& d) { d.Execute("UPDATE T SET a = a + 1"); },
     false, false},
};

TEST(EsperaOcupado, TheWaitRunsBetweenTriesOutsideSqliteAndTheStatementGetsThrough) {
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        Arquivo arquivo;
        auto d = Database::Open(arquivo.p.string());
        auto outro = Database::Open(arquivo.p.string());
        int esperas = 0, esperou = 0, gravou = 0, dentro = 0;
        d->SetBusyWait(
            [&](int tentativas) {
                EXPECT_EQ(tentativas, esperas);
                if (DentroDoSqlite(d->Handle())) ++dentro;
                // The other lets go on the third wait.
                if (++esperas == 3) outro->Execute("ROLLBACK");
                return true;
            },
            [&] {
                if (DentroDoSqlite(d->Handle())) ++dentro;
                ++gravou;
            },
            [&] { ++esperou; });
        if (c.antes) c.antes(*d);
        c.segura(*outro);
        int erro = 0;
        try {
            c.comando(*d);
        } catch (const ErroExecucao& e) {
            erro = e.Numero;
        }
        EXPECT_EQ(dentro, 0) << "a wait or a notice ran inside SQLite";
        if (c.espera) {
            EXPECT_EQ(erro, 0);
            EXPECT_EQ(esperas, 3);
            EXPECT_EQ(esperou, 1);
            EXPECT_EQ(gravou, c.grava ? 1 : 0);
        } else {
            EXPECT_EQ(erro, ErrFileInUse);
            EXPECT_EQ(esperas, 0);
            EXPECT_EQ(esperou, 0);
            outro->Execute("ROLLBACK");
        }
        TerminaTransacao(*d);
        if (c.grava) {
            EXPECT_EQ(outro->OpenSnapshot("SELECT a FROM T")->Field("a").AsInteger(), 2);
        }
    }
}

// A wait that gives up ends the statement with 3045 and is told it is over; the connection is as
// usable as before once the file is free.
TEST(EsperaOcupado, AWaitThatGivesUpEndsTheStatementInUse) {
    Arquivo arquivo;
    auto d = Database::Open(arquivo.p.string());
    auto outro = Database::Open(arquivo.p.string());
    int esperas = 0, esperou = 0;
    d->SetBusyWait([&](int) { return ++esperas < 2; }, {}, [&] { ++esperou; });
    outro->Execute("BEGIN EXCLUSIVE");
    try {
        d->Execute("UPDATE T SET a = 5");
        ADD_FAILURE() << "written while the other held the file";
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, ErrFileInUse);
    }
    EXPECT_EQ(esperas, 2);
    EXPECT_EQ(esperou, 1);
    outro->Execute("ROLLBACK");
    d->Execute("UPDATE T SET a = 5");
    EXPECT_EQ(esperas, 2);
    EXPECT_EQ(d->OpenSnapshot("SELECT a FROM T")->Field("a").AsInteger(), 5);
}

} // namespace
