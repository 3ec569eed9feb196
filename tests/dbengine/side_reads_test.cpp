// The reads of the database file made beside the engine's connection: its header, at the open and
// at the check, and the records of each table's first and last rows at the check. A read the disk
// refuses there is the disk's error with its cause, never a check that passes over bytes it did not
// read, nor a file taken as closed in good order whose mark was never read.
#include "base/erro.h"
#include "base/erro_disco.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "support/recusa_arquivos.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

namespace vendrix::db {
namespace {

namespace fs = std::filesystem;

std::string Conteudo(const std::string& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each read beside the engine refused in turn, with each cause, while a file marked as closed in good
// order (three tables, one of them empty, and an index) is opened and checked.
TEST(SideReads, EachReadBesideTheEngineRefusedIsTheDisksErrorWithItsCause) {
    const fs::path pasta = fs::temp_directory_path() / ("vendrix_ao_lado_" + std::to_string(::getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    const std::string arquivo = (pasta / "d.db").string();
    {
        auto d = Database::Create(arquivo);
        d->Execute("CREATE TABLE T (a INTEGER, b TEXT)");
        d->Execute("CREATE TABLE U (x INTEGER)");
        d->Execute("CREATE TABLE V (y TEXT, z REAL)");
        d->BeginTransaction();
        for (int i = 0; i < 400; ++i) d->Execute("INSERT INTO T VALUES (?, ?)", {Value(i), Value(std::string(200, 'x'))});
        d->Execute("INSERT INTO V VALUES ('v', 1.5)");
        d->Commit();
        d->Execute("CREATE INDEX TPorB ON T (b, a)");
        d->CheckOnOpen();
        d->MarkClosedCleanly();
    }
    ASSERT_TRUE(Database::Open(arquivo)->OpenedClean());
    const std::string marcado = Conteudo(arquivo);
    for (const int causa : {EIO, ENOMEM}) {
        int vez = 1;
        for (;; ++vez) {
            SCOPED_TRACE(std::string(std::strerror(causa)) + ", read " + std::to_string(vez));
            std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << marcado;
            std::unique_ptr<Database> d;
            std::optional<ErroExecucao> erro;
            int recusados = 0;
            {
                teste::RecusaArquivos recusa({"d.db"}, causa, teste::RecusaArquivos::Sempre,
                                             teste::RecusaArquivos::Operacao::Leitura, vez);
                try {
                    d = Database::Open(arquivo);
                    d->CheckOnOpen();
                } catch (const ErroExecucao& e) {
                    erro = e;
                }
                recusados = recusa.Recusados();
            }
            d.reset();
            if (recusados == 0) {
                EXPECT_FALSE(erro) << erro->Descricao;
                break;
            }
            if (!erro) {
                ADD_FAILURE() << "opened and checked with a read the disk refused";
                continue;
            }
            EXPECT_EQ(erro->Numero, NumeroErro::ErroDisco) << erro->Descricao;
            EXPECT_EQ(erro->Descricao, ErroDoDisco(causa).Descricao);
            EXPECT_TRUE(Conteudo(arquivo) == marcado);
        }
        // The header at the open and at the check, and both ends of the two tables with rows.
        EXPECT_GE(vez - 1, 6) << std::strerror(causa);
    }
    EXPECT_TRUE(Database::Open(arquivo)->OpenedClean());
    fs::remove_all(pasta);
}

} // namespace
} // namespace vendrix::db
