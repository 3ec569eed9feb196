// One calculation at a time on a data folder: a run that finds the folder held past its wait, a
// database held during the run's final write, and two vendrix-calc processes started together
// round after round, each of which must end as it ends alone.
#include "engine/calculo_sem_janela.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"

#include "base/caminhos.h"
#include "base/erro.h"
#include "base/espera.h"
#include "data/banco_dados.h"
#include "data/programa.h"
#include "data/trava_dados.h"
#include "support/arquivos_pasta.h"
#include "support/fixture_programa.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vendrix {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// The result files of a data folder, name to bytes.
std::map<std::string, std::string> ResultadosDe(const fs::path& pastaDados) {
    std::map<std::string, std::string> r;
    for (const auto& e : fs::directory_iterator(pastaDados))
        if (e.path().extension() == ".dad") r[e.path().filename().string()] = teste::ConteudoArquivo(e.path());
    return r;
}

struct TravaCalculo : ::testing::Test {
    teste::ProgramaFixture f{"trava"};
    teste::CatalogoFixture cat = teste::PreencheCatalogo(f);
    Programa& p = f.ctx;

    bool PadraoEfetuado() { return p.BancoDados->OpenTable("Padrao")->Bool("CalculoEfetuado"); }
    long long PadraoUltimo() { return p.BancoDados->OpenTable("Padrao")->Long("UltimoCalculo"); }
    std::map<std::string, std::string> Resultados() { return ResultadosDe(p.PastaDados()); }
};

TEST_F(TravaCalculo, ARunThatFindsTheFolderHeldEndsWithItsMessageAndTouchesNothing) {
    teste::TornaCorrente(f, cat.Calculos.at("0"));
    ASSERT_TRUE(ExecutaCalculo(p, EtapasDoProjeto()));
    const auto antes = Resultados();
    ASSERT_FALSE(antes.empty());
    // A reader of another process holds it shared, then a run of another process holds it whole.
    for (int operacao : {LOCK_SH, LOCK_EX}) {
        const int outro = ::open((p.PastaDados() + ArquivoTrava).c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(outro, 0);
        ASSERT_EQ(::flock(outro, operacao), 0);
        p.CalculoEfetuado = Falso;
        p.Calculo.EsperaTrava = milliseconds(100);
        try {
            ExecutaCalculo(p, EtapasDoProjeto());
            ADD_FAILURE() << "the run went on";
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, ErroPastaEmUso);
            EXPECT_EQ(e.Descricao, TextoPastaEmUso(p.PastaDados()));
        }
        EXPECT_EQ(Resultados(), antes);
        EXPECT_FALSE(p.Calculo.EmAndamento);

        std::ostringstream saida, erros;
        const std::vector<std::string> args = {"--pasta", f.pasta.string(), "--codigo",
                                               std::to_string(cat.Calculos.at("1"))};
        FechaBancoDados(p);
        EXPECT_EQ(ExecutaCalculoSemJanela(args, "/", saida, erros, EtapasDoProjeto(), milliseconds(100)),
                  SaidaPastaEmUso);
        EXPECT_EQ(erros.str(), "vendrix-calc: " + TextoPastaEmUso(p.PastaDados()) + " (erro 3260)\n");
        EXPECT_EQ(Resultados(), antes);
        ::close(outro);
        p.BancoDados = db::Database::Open(f.arquivo);
        AbreTabelas(p);
        teste::TornaCorrente(f, cat.Calculos.at("0"));
    }
}

TEST_F(TravaCalculo, ADatabaseHeldDuringTheFinalWriteFailsTheRunAndNothingSaysItsResultsAreValid) {
    teste::TornaCorrente(f, cat.Calculos.at("2"));
    ASSERT_TRUE(ExecutaCalculo(p, EtapasDoProjeto()));
    ASSERT_TRUE(PadraoEfetuado());
    ASSERT_EQ(PadraoUltimo(), cat.Calculos.at("2"));

    teste::TornaCorrente(f, cat.Calculos.at("3"));
    sqlite3* outro = nullptr;
    ASSERT_EQ(sqlite3_open(f.arquivo.c_str(), &outro), SQLITE_OK);
    auto etapas = EtapasDoProjeto();
    const auto detalhar = etapas.Detalhar;
    // Another program takes the database for writing while the bar layout runs, and keeps it.
    etapas.Detalhar = [&](Programa& q) {
        EXPECT_EQ(sqlite3_exec(outro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        return detalhar(q);
    };
    EXPECT_THROW(ExecutaCalculo(p, etapas), ErroExecucao);
    EXPECT_FALSE(EhVerdadeiro(p.CalculoEfetuado));
    sqlite3_exec(outro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(outro);
    // The start of the run had already withdrawn the old validity; neither field took this run.
    EXPECT_FALSE(PadraoEfetuado());
    EXPECT_EQ(PadraoUltimo(), cat.Calculos.at("2"));

    // Released, the same run stores both together.
    ASSERT_TRUE(ExecutaCalculo(p, EtapasDoProjeto()));
    EXPECT_TRUE(PadraoEfetuado());
    EXPECT_EQ(PadraoUltimo(), cat.Calculos.at("3"));
}

// Another program writing the database while a run checks it: the run waits for it as for the
// folder, and only a wait that runs out ends it, with the busy exit, never "unfit".
TEST_F(TravaCalculo, ADatabaseBeingWrittenDuringTheCheckIsWaitedForNotCalledUnfit) {
    struct Caso {
        const char* nome;
        milliseconds espera;   // the run's wait
        milliseconds liberada; // when the other program commits; 0 never during the run
        int saida;
    };
    const Caso casos[] = {{"released during the wait", milliseconds(30000), milliseconds(1500), SaidaSemErro},
                          {"held past the wait", milliseconds(300), milliseconds(0), SaidaPastaEmUso}};
    const std::vector<std::string> args = {"--pasta", f.pasta.string(), "--codigo", std::to_string(cat.Calculos.at("0"))};
    FechaBancoDados(p);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto outro = db::Database::Open(f.arquivo);
        outro->Execute("BEGIN EXCLUSIVE");
        outro->Execute("UPDATE Padrao SET Marca = Marca");
        std::thread libera;
        if (c.liberada.count() > 0)
            libera = std::thread([&] {
                std::this_thread::sleep_for(c.liberada);
                outro->Execute("COMMIT");
            });
        std::ostringstream saida, erros;
        const int fim = ExecutaCalculoSemJanela(args, "/", saida, erros, EtapasDoProjeto(), c.espera);
        if (libera.joinable()) libera.join();
        else outro->Execute("ROLLBACK");
        EXPECT_EQ(fim, c.saida) << erros.str();
        // The holder is another program, not a calculation: the text names the database.
        if (c.saida == SaidaPastaEmUso)
            EXPECT_EQ(erros.str(), "vendrix-calc: " + TextoBancoEmUso(ArquivoBancoDados(p.CaminhoPrograma)) + " (erro 3045)\n");
        else
            EXPECT_EQ(erros.str(), "");
    }
}

// vendrix-calc as a process, its output gathered in files.
struct Processo {
    pid_t pid = 0;
    fs::path saida;
};

// Started with the test's environment and `ambiente` set in it (in place of the test's own value of a
// variable it names), and each descriptor of the test
// in `descritores` given to it under the number paired with it.
Processo Inicia(const fs::path& programa, const std::vector<std::string>& args, const fs::path& saida,
                const std::vector<std::string>& ambiente = {},
                const std::vector<std::pair<int, int>>& descritores = {}) {
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&acoes, 1, 2);
    for (const auto& [daqui, dele] : descritores) posix_spawn_file_actions_adddup2(&acoes, daqui, dele);
    std::vector<std::string> todos = {programa.string()};
    todos.insert(todos.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : todos) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> variaveis = ambiente;
    std::vector<char*> envp;
    const auto posta = [&](const char* v) {
        const std::string_view nome(v, std::strcspn(v, "="));
        return std::any_of(variaveis.begin(), variaveis.end(), [&](const std::string& a) {
            return a.size() > nome.size() && a.compare(0, nome.size(), nome) == 0 && a[nome.size()] == '=';
        });
    };
    for (char** v = environ; *v; ++v)
        if (!posta(*v)) envp.push_back(*v);
    for (auto& v : variaveis) envp.push_back(v.data());
    envp.push_back(nullptr);
    Processo pr{0, saida};
    EXPECT_EQ(posix_spawn(&pr.pid, programa.c_str(), &acoes, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&acoes);
    return pr;
}

struct Fim {
    int codigo = -1;
    std::string saida;
};

Fim Espera(const Processo& pr) {
    int estado = 0;
    ::waitpid(pr.pid, &estado, 0);
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, teste::ConteudoArquivo(pr.saida)};
}

// vendrix-calc held at its first flush to the disk, half way through its run with the data folder
// held, until Solta lets it go on to its end. Whether it was caught so is known once it flushed or
// ended, however long it took to get there.
class ProcessoRetido {
public:
    ProcessoRetido(const fs::path& programa, const std::vector<std::string>& args, const fs::path& saida) {
        int avisa[2], solta[2];
        if (::pipe2(avisa, O_CLOEXEC) != 0 || ::pipe2(solta, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe: " << std::strerror(errno);
            return;
        }
        // A program built with the address sanitizer wants its runtime first among the libraries
        // loaded; the module loaded before it is the test's own and is left unchecked.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string opcoesAsan =
            std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0";
        processo_ = Inicia(programa, args, saida,
                           {std::string("LD_PRELOAD=") + VENDRIX_PAUSA_DESCARGA, "VENDRIX_PAUSA_DESCARGA=100,101",
                            opcoesAsan},
                           {{avisa[1], 100}, {solta[0], 101}});
        ::close(avisa[1]);
        ::close(solta[0]);
        solta_ = solta[1];
        char byte = 0;
        ssize_t n = 0;
        while ((n = ::read(avisa[0], &byte, 1)) < 0 && errno == EINTR) {
        }
        ::close(avisa[0]);
        retido_ = n == 1;
    }
    ~ProcessoRetido() { Solta(); }
    ProcessoRetido(const ProcessoRetido&) = delete;
    ProcessoRetido& operator=(const ProcessoRetido&) = delete;

    bool Retido() const { return retido_; }
    Fim Solta() {
        if (solta_ < 0) return fim_;
        ::close(solta_);
        solta_ = -1;
        if (processo_.pid > 0) fim_ = Espera(processo_);
        return fim_;
    }

private:
    Processo processo_;
    int solta_ = -1;
    bool retido_ = false;
    Fim fim_;
};

TEST_F(TravaCalculo, TwoRunsAtOnceEachEndAsAloneAndLeaveTheLastRunsFiles) {
    const auto programa = fs::read_symlink("/proc/self/exe").parent_path() / "vendrix-calc";
    if (!fs::exists(programa)) GTEST_SKIP() << "vendrix-calc not built";
    // One run passes; the other fails on its deflection (about 12,6 cm against a limit of 3,2 cm, with
    // the strictest limit and the softest concrete the screen takes).
    const auto passa = cat.Calculos.at("0"), falha = cat.Calculos.at("1R");
    p.BancoDados->Execute("UPDATE Calculos SET Flecha = 500, OpcaoFck = 0, ModuloEc = 10000 WHERE CodigoCalculo = " +
                          std::to_string(falha));
    FechaBancoDados(p);
    auto args = [&](std::int32_t codigo) {
        return std::vector<std::string>{"--pasta", f.pasta.string(), "--codigo", std::to_string(codigo)};
    };
    const fs::path saidas = f.pasta / "saidas";
    fs::create_directories(saidas);

    std::map<std::int32_t, Fim> sozinho;
    std::map<std::int32_t, std::map<std::string, std::string>> arquivosSozinho;
    for (auto codigo : {passa, falha}) {
        sozinho[codigo] = Espera(Inicia(programa, args(codigo), saidas / "sozinho.txt"));
        arquivosSozinho[codigo] = Resultados();
    }
    ASSERT_EQ(sozinho[passa].codigo, SaidaSemErro) << sozinho[passa].saida;
    ASSERT_EQ(sozinho[falha].codigo, SaidaErroCalculo) << sozinho[falha].saida;
    ASSERT_NE(sozinho[falha].saida.find("Resultado: erro 3"), std::string::npos) << sozinho[falha].saida;
    ASSERT_NE(arquivosSozinho[passa], arquivosSozinho[falha]);

    int ultimoPassa = 0, ultimoFalha = 0;
    for (int rodada = 0; rodada < 50; ++rodada) {
        SCOPED_TRACE("round " + std::to_string(rodada));
        const bool inverte = rodada % 2 == 1;
        const auto primeiro = inverte ? falha : passa, segundo = inverte ? passa : falha;
        const auto a = Inicia(programa, args(primeiro), saidas / "a.txt");
        const auto b = Inicia(programa, args(segundo), saidas / "b.txt");
        const auto fimA = Espera(a), fimB = Espera(b);
        EXPECT_EQ(fimA.codigo, sozinho[primeiro].codigo) << fimA.saida;
        EXPECT_EQ(fimA.saida, sozinho[primeiro].saida);
        EXPECT_EQ(fimB.codigo, sozinho[segundo].codigo) << fimB.saida;
        EXPECT_EQ(fimB.saida, sozinho[segundo].saida);
        // The run that stored its code last is the one whose files stand, whole.
        auto banco = db::Database::Open(f.arquivo);
        const auto ultimo = static_cast<std::int32_t>(banco->OpenTable("Padrao")->Long("UltimoCalculo"));
        banco.reset();
        ASSERT_TRUE(ultimo == passa || ultimo == falha) << ultimo;
        (ultimo == passa ? ultimoPassa : ultimoFalha)++;
        EXPECT_EQ(Resultados(), arquivosSozinho[ultimo]);
    }
    // Both orders of ending were met.
    RecordProperty("LastWasPassing", ultimoPassa);
    RecordProperty("LastWasFailing", ultimoFalha);
}

// The program folder "T/real/W" named as "T/lnk/../W", with the link "T/lnk" leading to "T/real/sub":
// the system takes it for "T/real/W", while the text alone names "T/W". A run of another process
// holds the folder, caught half way at its first flush: a run through the other name finds the folder
// busy, ends with the busy exit and its words and writes nothing, whether a folder "T/W/Dados" stands
// or not; the first run then ends as it ends alone, its files its own. Alone, the run through the
// other name takes the folder the system takes and runs on it.
TEST_F(TravaCalculo, AFolderNamedThroughALinkIsHeldByTheRunOfAnotherProcess) {
    const auto programa = fs::read_symlink("/proc/self/exe").parent_path() / "vendrix-calc";
    if (!fs::exists(programa)) GTEST_SKIP() << "vendrix-calc not built";
    FechaBancoDados(p);
    const fs::path t = fs::temp_directory_path() / ("vendrix_trava_ligacao_" + std::to_string(::getpid()));
    struct Remove {
        fs::path pasta;
        ~Remove() {
            std::error_code ec;
            fs::remove_all(pasta, ec);
        }
    } remove{t};
    fs::create_directories(t / "real" / "sub");
    fs::create_directories(t / "saidas");
    fs::copy(f.pasta, t / "real" / "W", fs::copy_options::recursive);
    fs::create_directory_symlink(t / "real" / "sub", t / "lnk");
    const std::string w = (t / "real" / "W").string(), pelaLigacao = (t / "lnk" / ".." / "W").string();
    const fs::path dados = t / "real" / "W" / "Dados", homonima = t / "W" / "Dados";
    auto args = [](const std::string& pasta, std::int32_t codigo) {
        return std::vector<std::string>{"--pasta", pasta, "--codigo", std::to_string(codigo)};
    };
    const auto primeiro = cat.Calculos.at("0"), segundo = cat.Calculos.at("1");

    const Fim sozinho = Espera(Inicia(programa, args(w, primeiro), t / "saidas" / "sozinho.txt"));
    ASSERT_EQ(sozinho.codigo, SaidaSemErro) << sozinho.saida;
    const auto arquivosPrimeiro = ResultadosDe(dados);

    for (const bool comHomonima : {true, false}) {
        SCOPED_TRACE(comHomonima ? "T/W/Dados stands" : "no T/W");
        if (comHomonima) fs::create_directories(homonima);
        else fs::remove_all(t / "W");
        {
            ProcessoRetido outro(programa, args(w, primeiro), t / "saidas" / "retido.txt");
            ASSERT_TRUE(outro.Retido()) << "the run ended before its first flush: " << outro.Solta().saida;
            const int trava = ::open((dados / ArquivoTrava).c_str(), O_RDWR | O_CLOEXEC);
            EXPECT_NE(::flock(trava, LOCK_SH | LOCK_NB), 0) << "the run held does not hold the folder";
            ::close(trava);
            const auto antes = ResultadosDe(dados);

            std::ostringstream saida, erros;
            EXPECT_EQ(ExecutaCalculoSemJanela(args(pelaLigacao, segundo), "/", saida, erros, EtapasDoProjeto(),
                                              milliseconds(100)),
                      SaidaPastaEmUso)
                << saida.str();
            EXPECT_EQ(erros.str(), "vendrix-calc: " + TextoPastaEmUso(pelaLigacao + "/Dados/") + " (erro 3260)\n");
            EXPECT_EQ(ResultadosDe(dados), antes) << "written beside the run that holds the folder";

            const Fim fim = outro.Solta();
            EXPECT_EQ(fim.codigo, SaidaSemErro) << fim.saida;
            EXPECT_EQ(fim.saida, sozinho.saida);
            EXPECT_EQ(ResultadosDe(dados), arquivosPrimeiro);
        }
        const Fim fim = Espera(Inicia(programa, args(pelaLigacao, segundo), t / "saidas" / "ligacao.txt"));
        EXPECT_EQ(fim.codigo, SaidaSemErro) << fim.saida;
        EXPECT_NE(fim.saida.find("Resultado: cálculo concluído sem erros"), std::string::npos) << fim.saida;
        EXPECT_NE(ResultadosDe(dados), arquivosPrimeiro) << "the run did not write into the folder it names";
        EXPECT_EQ(fs::exists(homonima), comHomonima);
        EXPECT_FALSE(fs::exists(homonima / ArquivoTrava)) << "a lock taken in another folder";
    }
}

// A run of another process holds the folder, caught half way at its first flush, and the folder's lock
// file is removed (a clean-up, a user after a busy exit) or replaced by another file: a run started
// then, which finds at the name a file nobody holds, finds the folder busy all the same, ends with the
// busy exit and its words and writes nothing; the first run then ends as it ends alone, its files its
// own.
TEST_F(TravaCalculo, ALockFileRemovedOrReplacedUnderARunKeepsTheFolderHeld) {
    const auto programa = fs::read_symlink("/proc/self/exe").parent_path() / "vendrix-calc";
    if (!fs::exists(programa)) GTEST_SKIP() << "vendrix-calc not built";
    FechaBancoDados(p);
    const fs::path saidas = f.pasta / "saidas", trava = fs::path(p.PastaDados()) / ArquivoTrava;
    fs::create_directories(saidas);
    auto args = [&](std::int32_t codigo) {
        return std::vector<std::string>{"--pasta", f.pasta.string(), "--codigo", std::to_string(codigo)};
    };
    const auto primeiro = cat.Calculos.at("0"), segundo = cat.Calculos.at("1");
    const Fim sozinho = Espera(Inicia(programa, args(primeiro), saidas / "sozinho.txt"));
    ASSERT_EQ(sozinho.codigo, SaidaSemErro) << sozinho.saida;
    const auto arquivosPrimeiro = Resultados();

    struct Caso {
        const char* nome;
        std::function<void()> troca;
    };
    const Caso casos[] = {
        {"removed", [&] { fs::remove(trava); }},
        {"replaced by another file",
         [&] {
             const fs::path novo = trava.string() + ".novo";
             std::ofstream(novo) << "outro";
             ASSERT_EQ(std::rename(novo.c_str(), trava.c_str()), 0);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EsqueceEsperasEsgotadas();
        ProcessoRetido outro(programa, args(primeiro), saidas / "retido.txt");
        ASSERT_TRUE(outro.Retido()) << "the run ended before its first flush: " << outro.Solta().saida;
        c.troca();
        const int naoTomada = ::open(trava.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_EQ(::flock(naoTomada, LOCK_EX | LOCK_NB), 0) << "the file now at the name is held";
        ::close(naoTomada);
        const auto antes = Resultados();
        try {
            TravaDados t(p.PastaDados(), ModoTrava::Exclusiva, milliseconds(0));
            ADD_FAILURE() << "the folder was taken beside the run that holds it";
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, ErroPastaEmUso) << e.Descricao;
        }
        EsqueceEsperasEsgotadas();

        std::ostringstream saida, erros;
        EXPECT_EQ(ExecutaCalculoSemJanela(args(segundo), "/", saida, erros, EtapasDoProjeto(), milliseconds(100)),
                  SaidaPastaEmUso)
            << saida.str();
        // The folder's words: the run waited for the folder, not only for the database the first run
        // holds at that point.
        EXPECT_EQ(erros.str(), "vendrix-calc: " + TextoPastaEmUso(p.PastaDados()) + " (erro 3260)\n");
        EXPECT_EQ(Resultados(), antes) << "written beside the run that holds the folder";

        const Fim fim = outro.Solta();
        EXPECT_EQ(fim.codigo, SaidaSemErro) << fim.saida;
        EXPECT_EQ(fim.saida, sozinho.saida);
        EXPECT_EQ(Resultados(), arquivosPrimeiro);
    }
    EsqueceEsperasEsgotadas();
}

// A file system that keeps no locks on folders (some network ones): every lock the run asks for after
// its lock file's is refused as such a file system refuses it (strace injects the refusal). The run
// holds the folder by its lock file alone and ends as it ends alone, never with a disk error.
TEST_F(TravaCalculo, AFolderWithoutLocksOfItsOwnIsHeldByItsLockFileAlone) {
    const auto programa = fs::read_symlink("/proc/self/exe").parent_path() / "vendrix-calc";
    const fs::path strace = "/usr/bin/strace";
    if (!fs::exists(programa) || !fs::exists(strace)) GTEST_SKIP() << "vendrix-calc or strace missing";
    FechaBancoDados(p);
    const fs::path saidas = f.pasta / "saidas";
    fs::create_directories(saidas);
    const std::vector<std::string> args = {"--pasta", f.pasta.string(), "--codigo", std::to_string(cat.Calculos.at("0"))};
    const Fim sozinho = Espera(Inicia(programa, args, saidas / "sozinho.txt"));
    ASSERT_EQ(sozinho.codigo, SaidaSemErro) << sozinho.saida;

    std::vector<std::string> comStrace = {"-f", "-qq", "-o", (saidas / "strace.txt").string(), "-e", "trace=flock",
                                          "-e", "inject=flock:error=ENOLCK:when=2+", programa.string()};
    comStrace.insert(comStrace.end(), args.begin(), args.end());
    // A program built with the leak checker cannot check under a tracer.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const Fim fim = Espera(Inicia(strace, comStrace, saidas / "sem_travas.txt",
                                  {std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
                                   "detect_leaks=0"}));
    EXPECT_EQ(fim.codigo, SaidaSemErro) << fim.saida;
    EXPECT_EQ(fim.saida, sozinho.saida);
    const std::string rastro = teste::ConteudoArquivo(saidas / "strace.txt");
    EXPECT_NE(rastro.find("ENOLCK"), std::string::npos) << "no lock was refused:\n" << rastro;
}

} // namespace
} // namespace vendrix
