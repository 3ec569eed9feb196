// A statement of the program's connection after another program changed the file's schema: the
// engine reads the schema again before it runs, and takes a read the disk refuses while it looks
// whether the schema changed for a schema unchanged. Each read of that statement refused in turn
// either is the disk's error with its cause or leaves the rows whole; never fewer rows, nor a table
// not found.
#include "base/erro.h"
#include "base/erro_disco.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "support/falha_leitura.h"
#include "support/outro_programa_sql.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace vendrix::db {
namespace {

namespace fs = std::filesystem;

using Linhas = std::vector<std::vector<Value>>;

struct EsquemaMudado : ::testing::Test {
    fs::path pasta = fs::temp_directory_path() / ("vendrix_esquema_" + std::to_string(::getpid()));
    std::string arquivo = (pasta / "d.db").string();

    void SetUp() override {
        fs::remove_all(pasta);
        fs::create_directories(pasta);
        auto d = Database::Create(arquivo);
        d->BeginTransaction();
        // Enough tables that the schema spans several pages, and enough rows that T does.
        for (int t = 0; t < 30; ++t) {
            std::string colunas;
            for (int c = 0; c < 12; ++c) colunas += ", coluna_de_nome_longo_" + std::to_string(c) + " TEXT";
            d->Execute("CREATE TABLE Tabela" + std::to_string(t) + " (id INTEGER PRIMARY KEY" + colunas + ")");
        }
        d->Execute("CREATE TABLE T (a INTEGER, b TEXT)");
        for (int i = 0; i < 60; ++i) d->Execute("INSERT INTO T VALUES (?, ?)", {Value(i), Value(std::string(200, 'x'))});
        d->Commit();
    }
    void TearDown() override { fs::remove_all(pasta); }

    // What another program does to the file: `antes` before the program's connection opens it,
    // `mudanca` once that connection has read T; and what the connection reads then.
    struct Caso {
        const char* nome;
        const char* antes;
        const char* mudanca;
        const char* leitura;
    };

    // The program's connection, which has read T, after the other program's change.
    std::unique_ptr<Database> AbreEMuda(const Caso& c) {
        if (*c.antes) teste::ExecutaComoOutroPrograma(arquivo, c.antes);
        auto d = Database::Open(arquivo);
        EXPECT_EQ(Le(*d, "SELECT a, b FROM T ORDER BY a"), Todas());
        teste::ExecutaComoOutroPrograma(arquivo, c.mudanca);
        return d;
    }

    static Linhas Le(Database& d, const std::string& sql) {
        Linhas linhas;
        for (auto rs = d.OpenSnapshot(sql); !rs->Eof(); rs->MoveNext()) linhas.push_back(rs->Values());
        return linhas;
    }
    static Linhas Todas() {
        Linhas linhas;
        for (int i = 0; i < 60; ++i) linhas.push_back({Value(i), Value(std::string(200, 'x'))});
        return linhas;
    }
};

TEST_F(EsquemaMudado, EachReadRefusedAfterAnotherProgramsSchemaChangeIsTheDisksErrorOrLeavesTheRowsWhole) {
    const Caso casos[] = {
        // The statement the connection kept is compiled anew as it runs.
        {"a table added and dropped", "", "CREATE TABLE Outra (x); DROP TABLE Outra", "SELECT a, b FROM T ORDER BY a"},
        // The connection's schema does not name the table: the engine reads the file's anew to learn
        // whether it does now.
        {"a table added", "DROP TABLE IF EXISTS Nova", "CREATE TABLE Nova AS SELECT a, b FROM T", "SELECT a, b FROM Nova ORDER BY a"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        int leituras = 0;
        {
            auto d = AbreEMuda(c);
            teste::FalhaNaLeitura contagem("d.db");
            EXPECT_EQ(Le(*d, c.leitura), Todas());
            leituras = contagem.Lidas();
        }
        ASSERT_GT(leituras, 2); // the schema is read again
        for (const int causa : {EIO, ENOMEM})
            for (int n = 0; n < leituras; ++n) {
                SCOPED_TRACE(std::string(std::strerror(causa)) + ", read " + std::to_string(n));
                auto d = AbreEMuda(c);
                {
                    teste::FalhaNaLeitura falha("d.db", {n}, causa);
                    try {
                        EXPECT_EQ(Le(*d, c.leitura), Todas());
                    } catch (const ErroExecucao& e) {
                        EXPECT_EQ(e.Numero, NumeroErro::ErroDisco);
                        EXPECT_EQ(e.Descricao, ErroDoDisco(causa).Descricao);
                    }
                    EXPECT_EQ(falha.Recusadas(), 1);
                }
                // The file is whole: read again, every row is there.
                EXPECT_EQ(Le(*d, c.leitura), Todas());
            }
    }
}

} // namespace
} // namespace vendrix::db
