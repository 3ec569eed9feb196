// Before a write the engine looks at the file's path to learn whether the file was replaced or
// removed under the connection. A look the disk refuses is the disk's error, with its cause: not a
// file replaced by another program, and nothing is written; once the disk answers again, the same
// connection writes as before.
#include "base/erro.h"
#include "dbengine/database.h"
#include "support/falha_exame.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace vendrix::db {
namespace {

namespace fs = std::filesystem;

TEST(MovedCheck, ALookAtThePathTheDiskRefusesIsTheDisksError) {
    const fs::path pasta = fs::temp_directory_path() / ("vendrix_movido_" + std::to_string(::getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    const std::string arquivo = (pasta / "movido.mdb").string();
    {
        auto d = Database::Create(arquivo);
        d->Execute("CREATE TABLE T (a INTEGER)");
        d->Execute("INSERT INTO T VALUES (1)");
    }
    auto d = Database::Open(arquivo);
    ASSERT_EQ(d->Count("T"), 1);
    for (const int codigo : {EIO, EACCES}) {
        SCOPED_TRACE(codigo);
        try {
            teste::ExameRecusado exame({"movido.mdb"}, codigo, teste::ExameRecusado::Por::Caminho);
            d->Execute("INSERT INTO T VALUES (2)");
            ADD_FAILURE() << "written while the disk would not look at the file";
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, NumeroErro::ErroDisco) << e.Descricao;
            EXPECT_EQ(e.Descricao, codigo == EIO ? "Erro de leitura ou gravação no disco (erro 5 do sistema)."
                                                 : "Não há permissão para gravar nesta pasta.");
        }
        EXPECT_EQ(d->Count("T"), 1);
    }
    d->Execute("INSERT INTO T VALUES (2)");
    EXPECT_EQ(d->Count("T"), 2);
    d.reset();
    fs::remove_all(pasta);
}

} // namespace
} // namespace vendrix::db
