// Replacing a file whole: the old file or the new one, never a part, and nothing left beside it.
#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/substituicao_arquivo.h"
#include "support/disco_cheio.h"
#include "support/falha_exame.h"
#include "support/falha_sistema.h"
#include "support/salvamento_outro_processo.h"
#include "support/sem_privilegio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vendrix;
namespace fs = std::filesystem;

namespace {

class SubstituicaoArquivo : public ::testing::Test {
protected:
    fs::path pasta = fs::temp_directory_path() / ("vendrix_subst_" + std::to_string(::getpid()));
    fs::path arquivo = pasta / "desenho.vec";
    const std::string antigo = std::string(300, 'a') + "fim do antigo";
    const std::string novo = std::string(5000, 'n') + "fim do novo";

    void SetUp() override {
        fs::remove_all(pasta);
        fs::create_directories(pasta);
    }
    void TearDown() override {
        fs::permissions(pasta, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(pasta);
    }
    static void Escreve(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    static std::string Le(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    // The files of the folder other than `arquivo`.
    std::vector<std::string> Sobras() const {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(pasta))
            if (e.path() != arquivo) v.push_back(e.path().filename().string());
        return v;
    }
};

TEST_F(SubstituicaoArquivo, ReplacesOrCreatesWithNothingBesideAndThePermissionsKept) {
    for (Sincronia s : {Sincronia::Nenhuma, Sincronia::Disco}) {
        fs::remove(arquivo);
        SubstituiArquivo(arquivo.string(), antigo, s);
        EXPECT_EQ(Le(arquivo), antigo);
        ::chmod(arquivo.c_str(), 0640);
        SubstituiArquivo(arquivo.string(), novo, s);
        EXPECT_EQ(Le(arquivo), novo);
        struct stat st {};
        ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_TRUE(Sobras().empty());
    }
}

TEST_F(SubstituicaoArquivo, ThroughALinkTheLinkStaysAndItsFileIsReplaced) {
    const fs::path real = pasta / "real.vec";
    Escreve(real, antigo);
    fs::create_symlink(real, arquivo);
    SubstituiArquivo(arquivo.string(), novo, Sincronia::Disco);
    EXPECT_TRUE(fs::is_symlink(arquivo));
    EXPECT_EQ(Le(real), novo);

    // A relative link named through a folder that is itself a link: its ".." is taken from where that
    // folder leads, as the system takes it, not from the text of the path.
    fs::create_directories(pasta / "dentro" / "sub");
    fs::create_directory_symlink("dentro/sub", pasta / "atalho");
    Escreve(pasta / "dentro" / "alvo.vec", antigo);
    Escreve(pasta / "alvo.vec", antigo);
    fs::create_symlink("../alvo.vec", pasta / "dentro" / "sub" / "ligado.vec");
    SubstituiArquivo((pasta / "atalho" / "ligado.vec").string(), novo, Sincronia::Disco);
    EXPECT_TRUE(fs::is_symlink(pasta / "dentro" / "sub" / "ligado.vec"));
    EXPECT_EQ(Le(pasta / "dentro" / "alvo.vec"), novo);
    EXPECT_EQ(Le(pasta / "alvo.vec"), antigo);
}

// A failed write leaves the old file byte for byte, and no new file beside it.
// A look the disk refuses at the name or at the file a link leads to, at every look the save makes
// before it writes: the disk's error with its cause, the old file and the link as they were. A save
// that took the refusal for "no link" would write over the link, and for "no old file" would drop
// its permissions.
TEST_F(SubstituicaoArquivo, ALookTheDiskRefusesIsTheDisksErrorAndNothingIsWritten) {
    const fs::path alvo = pasta / "alvo.vec";
    for (const bool ligacao : {false, true})
        for (const int causa : {EIO, ENOMEM, EACCES, EOVERFLOW}) {
            for (int vez = 1;; ++vez) {
                SCOPED_TRACE(std::string(ligacao ? "through a link" : "a plain file") + ", errno " +
                             std::to_string(causa) + ", look " + std::to_string(vez));
                fs::remove(arquivo);
                fs::remove(alvo);
                Escreve(ligacao ? alvo : arquivo, antigo);
                ::chmod((ligacao ? alvo : arquivo).c_str(), 0640);
                if (ligacao) fs::create_symlink(alvo.filename(), arquivo);
                std::optional<ErroExecucao> erro;
                int recusados = 0;
                {
                    teste::ExameRecusado recusa({arquivo.filename().string(), alvo.filename().string()}, causa,
                                                teste::ExameRecusado::Por::Caminho, vez);
                    try {
                        SubstituiArquivo(arquivo.string(), novo, Sincronia::Disco);
                    } catch (const ErroExecucao& e) {
                        erro = e;
                    }
                    recusados = recusa.Recusados();
                }
                if (recusados == 0) {
                    // Past the last look: the save went through.
                    ASSERT_FALSE(erro) << erro->Descricao;
                    EXPECT_EQ(Le(arquivo), novo);
                    EXPECT_EQ(fs::is_symlink(arquivo), ligacao);
                    ASSERT_GT(vez, 1);
                    break;
                }
                ASSERT_TRUE(erro);
                EXPECT_EQ(erro->Descricao, ErroDoDisco(causa).Descricao);
                EXPECT_EQ(fs::is_symlink(arquivo), ligacao);
                EXPECT_EQ(Le(ligacao ? alvo : arquivo), antigo);
                struct stat st {};
                ASSERT_EQ(::stat((ligacao ? alvo : arquivo).c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, 0640u);
                EXPECT_EQ(Sobras().size(), ligacao ? 1u : 0u);
            }
        }
}

TEST_F(SubstituicaoArquivo, AFailedWriteLeavesTheOldFileAsItWas) {
    enum class Falha { DiscoCheio, PastaSemEscrita, ArquivoSoLeitura };
    struct Caso {
        const char* nome;
        Falha falha;
    };
    const Caso casos[] = {{"full disk", Falha::DiscoCheio},
                          {"folder that cannot be written", Falha::PastaSemEscrita},
                          {"file made read-only", Falha::ArquivoSoLeitura}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        teste::SemPrivilegio comoUsuario;
        if (c.falha != Falha::DiscoCheio && !comoUsuario.PermissoesValem()) {
            std::cout << "skipped for root whose rights cannot be set aside: " << c.nome << "\n";
            continue;
        }
        Escreve(arquivo, antigo);
        const fs::perms escrita = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        if (c.falha == Falha::PastaSemEscrita) fs::permissions(pasta, escrita, fs::perm_options::remove);
        if (c.falha == Falha::ArquivoSoLeitura) fs::permissions(arquivo, escrita, fs::perm_options::remove);
        int numero = 0;
        try {
            std::optional<teste::DiscoCheio> disco;
            if (c.falha == Falha::DiscoCheio) disco.emplace(novo.size() / 2);
            SubstituiArquivo(arquivo.string(), novo, Sincronia::Disco);
        } catch (const ErroExecucao& e) {
            numero = e.Numero;
        }
        fs::permissions(pasta, fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(arquivo, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(numero, NumeroErro::ErroDisco);
        EXPECT_EQ(Le(arquivo), antigo);
        EXPECT_TRUE(Sobras().empty());
    }
}

// The new file of a save killed half way is removed by the next save of the same name, with the
// journal a new database built in it left; the new files of saves still writing, in another process
// or in this one, stay, and so do those of other names and what only looks like one (a link).
TEST_F(SubstituicaoArquivo, TheNextSaveRemovesTheNewFilesOfSavesThatNeverEnded) {
    // Each save made here first removes those left before it: the one killed is made last.
    ArquivoTemporario desteProcesso(arquivo);
    teste::SalvamentoOutroProcesso vivo(arquivo), outroNome(pasta / "outro.vec"), morto(arquivo);
    ASSERT_FALSE(morto.Caminho().empty());
    morto.Mata();
    outroNome.Mata();
    const fs::path diario = morto.Caminho().string() + "-journal";
    Escreve(diario, "diário");
    const fs::path link = pasta / ".desenho.vec.Abc123.novo";
    fs::create_symlink(pasta / "alvo", link);
    Escreve(pasta / "alvo", "alvo do link");
    ASSERT_TRUE(fs::exists(morto.Caminho()));

    SubstituiArquivo(arquivo.string(), novo, Sincronia::Nenhuma);
    EXPECT_EQ(Le(arquivo), novo);
    EXPECT_FALSE(fs::exists(morto.Caminho()));
    EXPECT_FALSE(fs::exists(diario));
    EXPECT_EQ(Le(vivo.Caminho()), "metade do salvamento");
    EXPECT_TRUE(fs::exists(desteProcesso.Caminho()));
    EXPECT_TRUE(fs::exists(outroNome.Caminho()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Le(pasta / "alvo"), "alvo do link");

    // Once its process is gone, the save that was still writing left its new file behind too.
    vivo.Mata();
    ArquivoTemporario seguinte(arquivo);
    EXPECT_FALSE(fs::exists(vivo.Caminho()));
    EXPECT_TRUE(fs::exists(desteProcesso.Caminho()));
    RemoveTemporariosAbandonados(pasta / "outro.vec");
    EXPECT_FALSE(fs::exists(outroNome.Caminho()));
}

} // namespace

namespace {

// The new file of a save: beside the target, hidden, ending in ".novo" (no drawing's or result
// file's extension), its own for each save, and gone unless it was handed over.
TEST_F(SubstituicaoArquivo, TheNewFileOfASaveIsHiddenItsOwnAndGoneWhenNotHandedOver) {
    {
        ArquivoTemporario a(arquivo), b(arquivo);
        EXPECT_NE(a.Caminho(), b.Caminho());
        for (const auto* t : {&a, &b}) {
            EXPECT_EQ(t->Caminho().parent_path(), pasta);
            EXPECT_TRUE(std::regex_match(t->Caminho().filename().string(),
                                         std::regex(R"(\.desenho\.vec\.[A-Za-z0-9]{6}\.novo)")))
                << t->Caminho();
            EXPECT_TRUE(fs::is_regular_file(t->Caminho()));
        }
    }
    EXPECT_TRUE(Sobras().empty());
    EXPECT_FALSE(fs::exists(arquivo));
}

// A second save to the same name, while the first is still writing, neither takes nor spoils the
// first one's new file; saves from two threads at once leave one whole content and nothing beside.
TEST_F(SubstituicaoArquivo, TwoSavesToOneNameNeverShareTheirNewFile) {
    {
        ArquivoTemporario primeira(arquivo);
        const std::string metade = "metade da primeira";
        ASSERT_EQ(::write(primeira.Descritor(), metade.data(), metade.size()), static_cast<ssize_t>(metade.size()));
        SubstituiArquivo(arquivo.string(), novo, Sincronia::Nenhuma);
        EXPECT_EQ(Le(arquivo), novo);
        EXPECT_EQ(Le(primeira.Caminho()), metade);
    }
    EXPECT_TRUE(Sobras().empty());

    const std::string conteudos[2] = {std::string(20000, 'a'), std::string(30000, 'b')};
    std::atomic<int> falhas{0};
    std::vector<std::thread> threads;
    for (const std::string& conteudo : conteudos)
        threads.emplace_back([&, conteudo] {
            for (int i = 0; i < 100; ++i)
                if (!IgnoraFalha([&] { SubstituiArquivo(arquivo.string(), conteudo, Sincronia::Nenhuma); })) ++falhas;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(falhas, 0);
    const std::string final = Le(arquivo);
    EXPECT_TRUE(final == conteudos[0] || final == conteudos[1]);
    EXPECT_TRUE(Sobras().empty());
}

} // namespace

namespace {

// The cleaning of a save's next new file, run by another process, now.
void LimpezaEmOutroProcesso(const fs::path& destino) {
    const pid_t filho = ::fork();
    if (filho == 0) {
        RemoveTemporariosAbandonados(destino);
        ::_exit(0);
    }
    ::waitpid(filho, nullptr, 0);
}

const std::regex NomeDoNovo(R"(\.desenho\.vec\.[A-Za-z0-9]{6}\.novo)");

// Where the file system makes no unnamed files, the new file still has its lock before any cleaning
// can take it for one left behind: one run by another process just as the lock is asked for, or
// while the save writes, removes nothing of it.
TEST_F(SubstituicaoArquivo, WithoutUnnamedFilesNoCleaningTakesTheNewFileOfALivingSave) {
    teste::SemArquivosSemNome semNome;
    Escreve(arquivo, antigo);
    {
        std::vector<std::string> vistos;
        teste::AntesDaTrava naHora([&] {
            vistos = Sobras();
            LimpezaEmOutroProcesso(arquivo);
        });
        ArquivoTemporario novoArquivo(arquivo);
        ASSERT_TRUE(naHora.Executado());
        ASSERT_EQ(vistos.size(), 1u);
        EXPECT_FALSE(std::regex_match(vistos[0], NomeDoNovo)) << vistos[0]; // no cleaning's name yet
        EXPECT_TRUE(std::regex_match(novoArquivo.Caminho().filename().string(), NomeDoNovo)) << novoArquivo.Caminho();
        EXPECT_EQ(Sobras(), std::vector<std::string>{novoArquivo.Caminho().filename().string()});
        LimpezaEmOutroProcesso(arquivo);
        EXPECT_TRUE(fs::is_regular_file(novoArquivo.Caminho()));
    }
    EXPECT_TRUE(Sobras().empty());

    {
        teste::AntesDaTrava naHora([&] { LimpezaEmOutroProcesso(arquivo); });
        EXPECT_NO_THROW(SubstituiArquivo(arquivo.string(), novo, Sincronia::Disco));
        EXPECT_TRUE(naHora.Executado());
    }
    EXPECT_EQ(Le(arquivo), novo);
    EXPECT_TRUE(Sobras().empty());
    EXPECT_GE(semNome.Recusados(), 2);
}

// Each call of a save that fails, with and without unnamed files: the save raises the disk error,
// nothing is left beside the file, and what the error says stands at the path.
TEST_F(SubstituicaoArquivo, EachFailingCallOfASaveIsSaidAndWhatStandsIsTold) {
    enum class Falha { Nenhuma, SemDescritor, SemTrava, PastaNaoSincroniza };
    struct Caso {
        const char* nome;
        Falha falha;
        Sincronia sincronia;
        bool raise;
        bool ficaNovo; // the new content stands at the path
    };
    const Caso casos[] = {
        {"nothing fails", Falha::Nenhuma, Sincronia::Disco, false, true},
        {"no descriptor to keep the lock", Falha::SemDescritor, Sincronia::Disco, true, false},
        {"no descriptor to keep the lock, quick save", Falha::SemDescritor, Sincronia::Nenhuma, true, false},
        {"no lock to mark the new file", Falha::SemTrava, Sincronia::Disco, true, false},
        {"folder not flushed", Falha::PastaNaoSincroniza, Sincronia::Disco, true, true},
        {"folder not flushed, quick save (it flushes none)", Falha::PastaNaoSincroniza, Sincronia::Nenhuma, false, true},
    };
    for (const bool semNome : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (semNome ? ", no unnamed files" : ""));
            Escreve(arquivo, antigo);
            std::optional<teste::SemArquivosSemNome> sistema;
            if (semNome) sistema.emplace();
            std::optional<teste::SemDescritores> semDescritor;
            std::optional<teste::TravaRecusada> semTrava;
            std::optional<teste::PastaNaoSincroniza> pastaSemSincronia;
            if (c.falha == Falha::SemDescritor) semDescritor.emplace();
            if (c.falha == Falha::SemTrava) semTrava.emplace(ENOLCK);
            if (c.falha == Falha::PastaNaoSincroniza) pastaSemSincronia.emplace(EIO);
            std::optional<ErroExecucao> erro;
            try {
                SubstituiArquivo(arquivo.string(), novo, c.sincronia);
            } catch (const ErroExecucao& e) {
                erro = e;
            }
            const int recusados = semDescritor        ? semDescritor->Recusados()
                                  : semTrava          ? semTrava->Recusados()
                                  : pastaSemSincronia ? pastaSemSincronia->Recusados()
                                                      : 0;
            semDescritor.reset();
            semTrava.reset();
            pastaSemSincronia.reset();
            ASSERT_EQ(erro.has_value(), c.raise) << (erro ? erro->Descricao : "");
            EXPECT_EQ(Le(arquivo), c.ficaNovo ? novo : antigo);
            EXPECT_TRUE(Sobras().empty());
            if (!erro) continue;
            EXPECT_EQ(erro->Numero, NumeroErro::ErroDisco);
            EXPECT_EQ(recusados, 1);
            const std::string texto = TextoErroDisco(erro->Descricao);
            if (c.ficaNovo) {
                EXPECT_EQ(texto, ErroDoDisco(EIO).Descricao + "\r" + TextoSubstituidoSemSincronia);
            } else {
                const int codigo = c.falha == Falha::SemTrava ? ENOLCK : EMFILE;
                EXPECT_EQ(texto, ErroDoDisco(codigo).Descricao + "\rNada foi gravado.");
            }
        }
    }
}

} // namespace
