// Before a write the engine looks at the file's path to learn whether the file was replaced or
// removed under the connection. A look the disk refuses is the disk's error, with its cause: not a
// file replaced by another program, and nothing is written; once the disk answers again, the same
// connection writes as before.
#include "base/erro.h"
#include "dbengine/database.h"
#include "support/arquivos_pasta.h"
#include "support/falha_exame.h"
#include "support/recusa_arquivos.h"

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

// Another file put at the path while the open is under way, between the system's open of the file
// and the look at it, at each open of the path in turn: the connection knows the file it opened, never
// the one the path names after, so its writes never go silently into the file moved away.
TEST(MovedCheck, AFileMovedBetweenTheOpenAndItsLookIsTheOneTheConnectionKnows) {
    const fs::path pasta = fs::temp_directory_path() / ("vendrix_movido_aberto_" + std::to_string(::getpid()));
    for (int vez = 1;; ++vez) {
        SCOPED_TRACE("moved at open " + std::to_string(vez));
        fs::remove_all(pasta);
        fs::create_directories(pasta);
        const std::string arquivo = (pasta / "movido.mdb").string(), outro = (pasta / "outro.mdb").string();
        for (const auto& a : {arquivo, outro}) {
            auto d = Database::Create(a);
            d->Execute("CREATE TABLE T (a INTEGER)");
        }
        int aberturas = 0;
        teste::AoAbrir([&](const std::string& caminho) {
            if (fs::path(caminho).filename() != "movido.mdb" || ++aberturas != vez) return;
            fs::rename(arquivo, arquivo + ".velho");
            fs::rename(outro, arquivo);
        });
        std::unique_ptr<Database> d;
        try {
            d = Database::Open(arquivo);
        } catch (const ErroExecucao&) {
        }
        teste::AoAbrir({});
        if (aberturas < vez) break;
        const std::string movido = teste::ConteudoArquivo(arquivo + ".velho");
        bool gravado = false;
        try {
            if (d) d->Execute("INSERT INTO T VALUES (1)");
            gravado = d != nullptr;
        } catch (const ErroExecucao&) {
        }
        d.reset();
        EXPECT_EQ(teste::ConteudoArquivo(arquivo + ".velho"), movido) << "written into the file moved away";
        if (gravado) {
            EXPECT_EQ(Database::Open(arquivo)->Count("T"), 1) << "a write that went nowhere";
        }
    }
    fs::remove_all(pasta);
}

} // namespace
} // namespace vendrix::db
