// Opening files: missing, damaged, foreign, read-only, locked; the repair keeps the original aside.
#include "base/erro.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vendrix;
using namespace vendrix::db;
namespace fs = std::filesystem;

namespace {
int NumeroAoAbrir(const std::string& p) {
    try {
        auto d = Database::Open(p);
        d->CheckIntegrity();
    } catch (const ErroExecucao& e) {
        return e.Numero;
    }
    return 0;
}

struct Pasta {
    fs::path p;
    Pasta() {
        p = fs::temp_directory_path() / ("vendrix_db_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(p);
        fs::create_directories(p);
    }
    ~Pasta() {
        fs::permissions(p, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(p);
    }
    std::string operator/(const char* n) const { return (p / n).string(); }
};

void CriaComLinhas(const std::string& caminho, int linhas) {
    auto d = Database::Create(caminho);
    d->Execute("CREATE TABLE T (a INTEGER, b TEXT)");
    d->BeginTransaction();
    for (int i = 0; i < linhas; ++i) d->Execute("INSERT INTO T VALUES (?, ?)", {Value(i), Value(std::string(200, 'x'))});
    d->Commit();
}
} // namespace

TEST(Database, NumerosDeErroAoAbrir) {
    Pasta pasta;
    EXPECT_EQ(NumeroAoAbrir(pasta / "falta.mdb"), 3024);
    EXPECT_FALSE(fs::exists(pasta / "falta.mdb")) << "opening never creates a file";
    {
        std::ofstream f(pasta / "texto.mdb");
        f << "isto não é um banco de dados, apenas texto qualquer com mais de cem bytes para o cabeçalho ......";
    }
    EXPECT_EQ(NumeroAoAbrir(pasta / "texto.mdb"), 3049);
    fs::create_directories(pasta / "pasta.mdb");
    EXPECT_EQ(NumeroAoAbrir(pasta / "pasta.mdb"), 3043);
    CriaComLinhas(pasta / "bom.mdb", 3);
    EXPECT_EQ(NumeroAoAbrir(pasta / "bom.mdb"), 0);
}

TEST(Database, SomenteLeituraEBloqueado) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    Pasta pasta;
    CriaComLinhas(pasta / "ro.mdb", 1);
    fs::permissions(pasta / "ro.mdb", fs::perms::owner_read, fs::perm_options::replace);
    EXPECT_EQ(NumeroAoAbrir(pasta / "ro.mdb"), ErrFileReadOnly);
}

TEST(Database, ArquivoBloqueadoPorOutroPrograma) {
    Pasta pasta;
    CriaComLinhas(pasta / "lock.mdb", 1);
    auto outro = Database::Open(pasta / "lock.mdb");
    outro->Execute("BEGIN EXCLUSIVE");
    EXPECT_EQ(NumeroAoAbrir(pasta / "lock.mdb"), ErrFileInUse);
    outro->Execute("COMMIT");
    EXPECT_EQ(NumeroAoAbrir(pasta / "lock.mdb"), 0);
}

TEST(Database, ReparoDeArquivoDanificadoGuardaOOriginal) {
    Pasta pasta;
    const auto arq = pasta / "dano.mdb";
    CriaComLinhas(arq, 400);
    {
        // Overwrite some pages in the middle of the table.
        std::fstream f(arq, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 * 6);
        std::string lixo(4096 * 3, '\xAB');
        f.write(lixo.data(), static_cast<std::streamsize>(lixo.size()));
    }
    EXPECT_EQ(NumeroAoAbrir(arq), 3049);
    ASSERT_TRUE(Database::Repair(arq));
    EXPECT_TRUE(fs::exists(arq + ".bak"));
    EXPECT_EQ(NumeroAoAbrir(arq), 0);
    auto d = Database::Open(arq);
    EXPECT_GT(d->Count("T"), 0);
}

TEST(Database, ReparoNaoReutilizaNumerosDeContador) {
    Pasta pasta;
    const auto arq = pasta / "contador.mdb";
    {
        auto d = Database::Create(arq);
        d->Execute("CREATE TABLE C ([Codigo] INTEGER PRIMARY KEY AUTOINCREMENT, [Nome] TEXT)");
        for (int i = 0; i < 3; ++i) d->Execute("INSERT INTO C (Nome) VALUES ('x')");
        d->Execute("DELETE FROM C WHERE Codigo = 3");
    }
    ASSERT_TRUE(Database::Repair(arq));
    auto d = Database::Open(arq);
    auto rs = d->OpenTable("C");
    rs->AddNew();
    EXPECT_EQ(rs->Long("Codigo"), 4) << "the number of a deleted row is not given again after a repair";
}

TEST(Database, ReparoSemNadaLegivelDeixaOArquivo) {
    Pasta pasta;
    const auto arq = pasta / "lixo.mdb";
    {
        std::ofstream f(arq, std::ios::binary);
        f << std::string(8192, '\x11');
    }
    EXPECT_FALSE(Database::Repair(arq));
    EXPECT_TRUE(fs::exists(arq));
    EXPECT_FALSE(fs::exists(arq + ".bak"));
}
