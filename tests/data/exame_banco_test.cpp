// A look at the database's path that the disk refuses, at start-up: the disk's error with its cause,
// whether the file itself or the data folder it is in cannot be looked at. The file is not taken for
// a missing one: no blank database is offered or made, and the file stays as it was.
#include "base/erro_disco.h"
#include "data/banco_dados.h"
#include "support/falha_exame.h"
#include "support/programa_temporario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vendrix {
namespace {

namespace fs = std::filesystem;

std::string Conteudo(const std::string& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ExameBanco, APathTheDiskWillNotLookAtIsTheDisksErrorAtStartUp) {
    struct Caso {
        const char* nome;
        const char* recusado;
    };
    const Caso casos[] = {{"the database file", "Dezavaza.mdb"}, {"the data folder", "Dados"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        teste::ProgramaTemporario p("exame_banco");
        FechaBancoDados(p.ctx);
        const std::string antes = Conteudo(p.arquivo);
        p.dialogos.Respostas = {RespostaSim, RespostaSim};
        {
            teste::ExameRecusado exame({c.recusado}, EIO);
            EXPECT_FALSE(AbreBancoDados(p.ctx));
            EXPECT_GT(exame.Recusados(), 0);
        }
        fs::current_path(fs::temp_directory_path());
        ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, TituloErroDisco);
        EXPECT_EQ(p.dialogos.Mostradas[0].Texto,
                  TextoErroDisco("Erro de leitura ou gravação no disco (erro 5 do sistema)."));
        EXPECT_EQ(p.dialogos.Respostas.size(), 2u) << "a blank database was offered";
        EXPECT_TRUE(Conteudo(p.arquivo) == antes);
        EXPECT_FALSE(p.ctx.BancoDados);
    }
}

} // namespace
} // namespace vendrix
