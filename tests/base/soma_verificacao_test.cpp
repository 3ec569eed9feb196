// The length and sum a commit records of a file, and the batch that brings written files to the disk.
#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/soma_verificacao.h"
#include "base/substituicao_arquivo.h"
#include "support/falha_exame.h"
#include "support/recusa_arquivos.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vendrix;
namespace fs = std::filesystem;

namespace {

struct Pasta {
    fs::path p = fs::temp_directory_path() / ("vendrix_soma_" + std::to_string(::getpid()));
    Pasta() {
        fs::remove_all(p);
        fs::create_directories(p);
    }
    ~Pasta() { fs::remove_all(p); }
    std::string Escreve(const std::string& nome, const std::string& bytes) const {
        const auto caminho = (p / nome).string();
        std::ofstream(caminho, std::ios::binary) << bytes;
        return caminho;
    }
};

TEST(SomaVerificacao, TheCrc32OfTheZipFormatInOnePieceOrMany) {
    const std::string nove = "123456789";
    EXPECT_EQ(Crc32(nove.data(), nove.size()), 0xCBF43926u);
    EXPECT_EQ(Crc32(nove.data(), 0), 0u);
    EXPECT_EQ(Crc32(nove.data() + 4, 5, Crc32(nove.data(), 4)), 0xCBF43926u);
    const std::string zeros(32, '\0');
    EXPECT_EQ(Crc32(zeros.data(), zeros.size()), 0x190A55ADu);
}

TEST(SomaVerificacao, AFileIsSignedWholeAndNothingElseIs) {
    Pasta pasta;
    const std::string bytes(200000, '\x5A');
    const auto arquivo = pasta.Escreve("a.dad", bytes);
    const auto a = AssinaArquivo(arquivo);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Tamanho, bytes.size());
    EXPECT_EQ(a->Soma, Crc32(bytes.data(), bytes.size()));
    EXPECT_EQ(AssinaArquivo(pasta.Escreve("vazio.dad", "")), (AssinaturaArquivo{0, 0}));
    EXPECT_FALSE(AssinaArquivo((pasta.p / "falta.dad").string()));
    EXPECT_FALSE(AssinaArquivo(pasta.p.string())); // a folder
    const auto fila = (pasta.p / "fila.dad").string();
    ASSERT_EQ(::mkfifo(fila.c_str(), 0600), 0);
    EXPECT_FALSE(AssinaArquivo(fila)); // a pipe in a file's place is not waited on
}

// Why there is no signature: nothing there, something else in the file's place, or a file the
// system would not open or read, with the system's code.
TEST(SomaVerificacao, AMissingFileIsToldFromOneTheDiskCannotRead) {
    Pasta pasta;
    const auto arquivo = pasta.Escreve("a.dad", "conteudo");
    const auto fila = (pasta.p / "fila.dad").string();
    ASSERT_EQ(::mkfifo(fila.c_str(), 0600), 0);
    using Operacao = teste::RecusaArquivos::Operacao;
    struct Caso {
        const char* nome;
        std::string caminho;
        std::optional<Operacao> recusa;
        int codigo;
        MotivoSemAssinatura motivo;
        int sistema;
    };
    const Caso casos[] = {
        {"missing", (pasta.p / "falta.dad").string(), {}, 0, MotivoSemAssinatura::Ausente, 0},
        {"under a file", (pasta.p / "a.dad" / "b.dad").string(), {}, 0, MotivoSemAssinatura::Ausente, 0},
        {"a folder", pasta.p.string(), {}, 0, MotivoSemAssinatura::NaoRegular, 0},
        {"a pipe", fila, {}, 0, MotivoSemAssinatura::NaoRegular, 0},
        {"open refused", arquivo, Operacao::Abertura, EIO, MotivoSemAssinatura::ErroLeitura, EIO},
        {"read refused", arquivo, Operacao::Leitura, EIO, MotivoSemAssinatura::ErroLeitura, EIO},
        {"open out of descriptors", arquivo, Operacao::Abertura, EMFILE, MotivoSemAssinatura::ErroLeitura, EMFILE},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::optional<teste::RecusaArquivos> recusa;
        if (c.recusa)
            recusa.emplace(std::vector<std::string>{fs::path(c.caminho).filename().string()}, c.codigo,
                           teste::RecusaArquivos::Sempre, *c.recusa);
        SemAssinatura porque{MotivoSemAssinatura::Ausente, -1};
        EXPECT_FALSE(AssinaArquivo(c.caminho, &porque));
        EXPECT_EQ(porque.Motivo, c.motivo);
        EXPECT_EQ(porque.CodigoSistema, c.sistema);
        if (recusa) {
            EXPECT_EQ(recusa->Recusados(), 1);
        }
    }
    SemAssinatura porque{MotivoSemAssinatura::ErroLeitura, 5};
    EXPECT_TRUE(AssinaArquivo(arquivo, &porque));
    EXPECT_EQ(porque.CodigoSistema, 5) << "a file signed leaves the reason untouched";
}

// Files signed for a commit are summed from the descriptor that brings them to the disk, and are
// still the ones read just before the commit, or the first that is not is named.
TEST(ArquivosAssinados, TheFilesSignedAreTheOnesThereAtTheCommitOrOneIsNamed) {
    Pasta pasta;
    struct Caso {
        const char* nome;
        std::function<void(const std::string&)> troca; // b.dad, after the signing
    };
    const Caso casos[] = {
        {"nothing changed", [](const std::string&) {}},
        {"removed", [](const std::string& c) { fs::remove(c); }},
        {"a folder in its place",
         [](const std::string& c) {
             fs::remove(c);
             fs::create_directory(c);
         }},
        {"another file of the same length in its place",
         [&](const std::string& c) { fs::rename(pasta.Escreve("outro", "DOIS"), c); }},
        {"written over in place",
         [](const std::string& c) {
             std::fstream(c, std::ios::binary | std::ios::in | std::ios::out) << "dois!";
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto a = pasta.Escreve("a.dad", "um"), b = pasta.Escreve("b.dad", "dois");
        const auto falta = (pasta.p / "falta.dad").string();
        const ArquivosAssinados assinados({a, falta, b});
        EXPECT_EQ(assinados.Assinatura(a), AssinaArquivo(a));
        EXPECT_EQ(assinados.Assinatura(b), AssinaArquivo(b));
        EXPECT_FALSE(assinados.Assinatura(falta));
        c.troca(b);
        if (std::string(c.nome) == "nothing changed") {
            EXPECT_NO_THROW(assinados.Confere());
        } else {
            try {
                assinados.Confere();
                ADD_FAILURE() << "a file vouched for that is not the one signed";
            } catch (const ErroExecucao& e) {
                EXPECT_EQ(e.Numero, NumeroErro::ArquivoNaoEncontradoSo);
                EXPECT_EQ(e.Descricao, "o arquivo de resultado b.dad não é mais o que foi gravado");
            }
        }
        fs::remove_all(b);
    }
}

bool Igual(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The same number of bytes written over a signed file in place, the file never replaced: its time of
// writing tells it, and so does its time of change of state, which no program can set back: a copy or
// a sync that puts the time of writing back (touch -r, cp -p, rsync -t) is seen by it, and a file
// system that keeps no time of change still shows the writing.
TEST(ArquivosAssinados, ARewriteInPlaceOfTheSameLengthIsSeenByTheFilesTimes) {
    Pasta pasta;
    auto reescreve = [](const std::string& c) {
        std::fstream(c, std::ios::binary | std::ios::in | std::ios::out) << "DOIS";
    };
    auto tempos = [](const std::string& c) {
        struct stat st {};
        EXPECT_EQ(::stat(c.c_str(), &st), 0);
        return st;
    };
    struct Caso {
        const char* nome;
        bool semTempoDeMudanca; // the file system keeps none
        bool poeDeVolta;        // the time of writing set back as it was when signed
    };
    for (const Caso& c : {Caso{"its time of writing put back", false, true},
                          Caso{"on a file system that keeps no time of change", true, false}}) {
        SCOPED_TRACE(c.nome);
        const auto b = pasta.Escreve("b.dad", "dois");
        std::optional<teste::SemTempoDeMudanca> semMudanca;
        if (c.semTempoDeMudanca) semMudanca.emplace(std::vector<std::string>{"b.dad"});
        const ArquivosAssinados assinados({b});
        const struct stat assinado = tempos(b);
        // Written until the clock the file system stamps it with has moved on from the signing.
        for (;;) {
            reescreve(b);
            if (c.poeDeVolta) {
                const timespec antes[2] = {assinado.st_atim, assinado.st_mtim};
                ASSERT_EQ(::utimensat(AT_FDCWD, b.c_str(), antes, 0), 0);
            }
            const struct stat agora = tempos(b);
            if (!Igual(agora.st_mtim, assinado.st_mtim) || !Igual(agora.st_ctim, assinado.st_ctim)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(AssinaArquivo(b)->Tamanho, 4u);
        ASSERT_NE(AssinaArquivo(b), assinados.Assinatura(b));
        try {
            assinados.Confere();
            ADD_FAILURE() << "a file written over vouched for as the one signed";
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, NumeroErro::ArquivoNaoEncontradoSo);
            EXPECT_EQ(e.Descricao, "o arquivo de resultado b.dad não é mais o que foi gravado");
        }
        fs::remove(b);
    }
}

// A file the disk will not read back stops the signing as the disk's error, and the files already
// opened for it are closed again.
TEST(ArquivosAssinados, AReadTheDiskRefusesIsTheDisksErrorAndLeavesNothingOpen) {
    Pasta pasta;
    const auto a = pasta.Escreve("a.dad", "um"), b = pasta.Escreve("b.dad", "dois");
    auto abertos = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    const auto antes = abertos();
    const teste::RecusaArquivos recusa({"b.dad"}, EIO, teste::RecusaArquivos::Sempre,
                                       teste::RecusaArquivos::Operacao::Leitura);
    try {
        const ArquivosAssinados assinados({a, b});
        ADD_FAILURE() << "a file the disk would not read was signed";
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, NumeroErro::ErroDisco);
    }
    EXPECT_EQ(recusa.Recusados(), 1);
    EXPECT_EQ(abertos(), antes);
}

// The one rule for "not there", at the signing's open and at the look before the commit: only "no
// such name" and a path through a non-folder are a file gone (no signature; error 53 at the look);
// any other refusal is the disk's error with its cause, never a file taken for missing.
TEST(ArquivosAssinados, ARefusedOpenOrLookIsTheDisksWithItsCauseAndOnlyNothingThereIsAFileGone) {
    Pasta pasta;
    using Operacao = teste::RecusaArquivos::Operacao;
    for (const int causa : {ENOENT, ENOTDIR, EIO, ENOMEM, EACCES, EOVERFLOW, ELOOP, ENAMETOOLONG}) {
        SCOPED_TRACE(std::strerror(causa));
        const bool nada = causa == ENOENT || causa == ENOTDIR;
        const auto a = pasta.Escreve("a.dad", "um"), b = pasta.Escreve("b.dad", "dois");
        {
            SCOPED_TRACE("the signing's open");
            const teste::RecusaArquivos recusa({"b.dad"}, causa, teste::RecusaArquivos::Sempre, Operacao::Abertura);
            SemAssinatura porque;
            EXPECT_FALSE(AssinaArquivo(b, &porque));
            EXPECT_EQ(porque.Motivo, nada ? MotivoSemAssinatura::Ausente : MotivoSemAssinatura::ErroLeitura);
            EXPECT_EQ(porque.CodigoSistema, nada ? 0 : causa);
            try {
                const ArquivosAssinados assinados({a, b});
                EXPECT_TRUE(nada) << "a file the disk would not open signed as missing";
                EXPECT_FALSE(assinados.Assinatura(b));
            } catch (const ErroExecucao& e) {
                EXPECT_FALSE(nada) << e.Descricao;
                EXPECT_EQ(e.Descricao, ErroDoDisco(causa).Descricao);
            }
            EXPECT_EQ(recusa.Recusados(), 2);
        }
        {
            SCOPED_TRACE("the look before the commit");
            const ArquivosAssinados assinados({a, b});
            const teste::ExameRecusado exame({"b.dad"}, causa, teste::ExameRecusado::Por::Caminho);
            try {
                assinados.Confere();
                ADD_FAILURE() << "a file the disk would not show vouched for";
            } catch (const ErroExecucao& e) {
                const auto esperado = nada ? ErroExecucao(NumeroErro::ArquivoNaoEncontradoSo, "o arquivo de resultado b.dad não é mais o que foi gravado")
                                           : ErroDoDisco(causa);
                EXPECT_EQ(e.Numero, esperado.Numero);
                EXPECT_EQ(e.Descricao, esperado.Descricao);
            }
            EXPECT_EQ(exame.Recusados(), 1);
        }
    }
}

TEST(SincronizaArquivos, WrittenFilesGoToTheDiskOrTheDiskErrorIsRaised) {
    Pasta pasta;
    const auto a = pasta.Escreve("a.dad", "um"), b = pasta.Escreve("b.dad", "dois");
    EXPECT_NO_THROW(SincronizaArquivos({a, b}));
    EXPECT_NO_THROW(SincronizaArquivos({}));
    try {
        SincronizaArquivos({a, (pasta.p / "falta.dad").string()});
        ADD_FAILURE() << "a missing file brought to the disk";
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, NumeroErro::ErroDisco);
    }
}

} // namespace
