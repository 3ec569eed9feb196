// A look at the database's path that the disk refuses, at start-up: the disk's error with its cause,
// whether the file itself or the data folder it is in cannot be looked at. The file is not taken for
// a missing one: no blank database is offered or made, and the file stays as it was.
#include "base/erro_disco.h"
#include "data/banco_dados.h"
#include "support/falha_exame.h"
#include "support/olhares_banco.h"
#include "support/programa_temporario.h"

#include <gtest/gtest.h>

#include <cstring>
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

// Every look of the start-up at the data folder, at the database or the engine's look for a journal
// beside it, refused in turn with each cause: the disk's box with the cause, once; no blank database
// offered, no unfit file told, and the file as it was.
TEST(ExameBanco, EveryRefusedLookAtTheDataFolderOrTheDatabaseIsTheDisksErrorWithItsCauseAtStartUp) {
    teste::ProgramaTemporario p("olhares_banco");
    FechaBancoDados(p.ctx);
    const std::string original = Conteudo(p.arquivo);
    for (const auto& olhar : teste::OlharesAoBanco())
        for (const int causa : teste::CausasDeOlharRecusado()) {
            SCOPED_TRACE(std::string(olhar.nome) + ", " + std::strerror(causa));
            bool aberto = false;
            const int vezes = teste::VarreOlhares(
                olhar, causa,
                [&](teste::FalhaArmada& falha) {
                    std::ofstream(p.arquivo, std::ios::binary | std::ios::trunc) << original;
                    p.dialogos.Mostradas.clear();
                    p.dialogos.Respostas = {RespostaSim, RespostaSim};
                    aberto = AbreBancoDados(p.ctx);
                    falha.Solta();
                    FechaBancoDados(p.ctx);
                    fs::current_path(fs::temp_directory_path());
                },
                [&](int) {
                    EXPECT_FALSE(aberto);
                    ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
                    EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, TituloErroDisco);
                    EXPECT_EQ(p.dialogos.Mostradas[0].Texto, TextoErroDisco(ErroDoDisco(causa).Descricao));
                    EXPECT_EQ(p.dialogos.Respostas.size(), 2u) << "a blank database was offered";
                    EXPECT_TRUE(Conteudo(p.arquivo) == original);
                });
            EXPECT_GT(vezes, 0);
        }
}

// A look told "no such name" is a folder or a database that is not there: the start-up's own words
// for each, never the disk's.
TEST(ExameBanco, ALookThatFindsNothingIsNoDatabaseAtStartUp) {
    struct Caso {
        const char* recusado;
        const char* titulo;
    };
    for (const Caso& c : {Caso{"Dados", "Arquivo não existe ou impróprio"}, Caso{"Dezavaza.mdb", "Banco de Dados Inexistente"}}) {
        SCOPED_TRACE(c.recusado);
        teste::ProgramaTemporario p("olhar_ausente");
        FechaBancoDados(p.ctx);
        p.dialogos.Respostas = {RespostaNao};
        {
            teste::ExameRecusado exame({c.recusado}, ENOENT, teste::ExameRecusado::Por::Caminho);
            EXPECT_FALSE(AbreBancoDados(p.ctx));
            EXPECT_GT(exame.Recusados(), 0);
        }
        fs::current_path(fs::temp_directory_path());
        ASSERT_FALSE(p.dialogos.Mostradas.empty());
        EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, c.titulo);
    }
}

} // namespace
} // namespace vendrix
