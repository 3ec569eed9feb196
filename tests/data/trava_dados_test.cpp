// The data folder's lock: exclusive against every other holder, shared among readers, nested within
// one process, and a bounded wait that ends with the folder-in-use error.
#include "data/trava_dados.h"

#include "base/dialogos.h"
#include "base/erro.h"
#include "base/espera.h"
#include "base/progresso.h"
#include "support/falha_exame.h"
#include "support/falha_sistema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vendrix {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Another holder of the lock: its own open of the lock file, as another process would have it
// (flock locks belong to the open file, so a second open in this process competes like one).
class OutroProcesso {
public:
    explicit OutroProcesso(const fs::path& pasta)
        : fd_(::open((pasta / ArquivoTrava).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
    ~OutroProcesso() { ::close(fd_); }
    bool Tenta(int operacao) { return ::flock(fd_, operacao | LOCK_NB) == 0; }
    void Solta() { ::flock(fd_, LOCK_UN); }

private:
    int fd_;
};

struct Trava : ::testing::Test {
    fs::path pasta = fs::temp_directory_path() / ("vendrix_trava_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(pasta); }
    void TearDown() override { fs::remove_all(pasta); }
    std::string Pasta() const { return pasta.string() + "/"; }
};

int NumeroDaFalha(const std::string& pasta, ModoTrava modo) {
    try {
        TravaDados t(pasta, modo, milliseconds(50));
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Descricao, TextoPastaEmUso(pasta));
        return e.Numero;
    }
    return 0;
}

TEST_F(Trava, ExclusiveShutsOutEveryOtherHolderAndSharedOnlyWriters) {
    OutroProcesso outro(pasta);
    {
        TravaDados calculo(Pasta(), ModoTrava::Exclusiva);
        EXPECT_FALSE(outro.Tenta(LOCK_SH));
        EXPECT_FALSE(outro.Tenta(LOCK_EX));
    }
    {
        TravaDados leitura(Pasta(), ModoTrava::Compartilhada);
        EXPECT_FALSE(outro.Tenta(LOCK_EX));
        EXPECT_TRUE(outro.Tenta(LOCK_SH));
        outro.Solta();
    }
    EXPECT_TRUE(outro.Tenta(LOCK_EX)); // released with the last holder
}

TEST_F(Trava, AWaitPastItsBoundEndsWithTheFolderInUse) {
    OutroProcesso outro(pasta);
    ASSERT_TRUE(outro.Tenta(LOCK_EX));
    EXPECT_EQ(NumeroDaFalha(Pasta(), ModoTrava::Exclusiva), ErroPastaEmUso);
    EXPECT_EQ(NumeroDaFalha(Pasta(), ModoTrava::Compartilhada), ErroPastaEmUso);
    outro.Solta();
    ASSERT_TRUE(outro.Tenta(LOCK_SH)); // a reader elsewhere holds off a run, not another reader
    EXPECT_EQ(NumeroDaFalha(Pasta(), ModoTrava::Exclusiva), ErroPastaEmUso);
    EXPECT_EQ(NumeroDaFalha(Pasta(), ModoTrava::Compartilhada), 0);
    outro.Solta();
    EXPECT_EQ(NumeroDaFalha(Pasta(), ModoTrava::Exclusiva), 0);
}

TEST_F(Trava, NestsWithinOneProcessAndKeepsTheLockUntilTheOutermostEnds) {
    OutroProcesso outro(pasta);
    {
        TravaDados calculo(Pasta(), ModoTrava::Exclusiva, milliseconds(0));
        {
            // The run's own reads and a run started inside the run take nothing more.
            TravaDados leitura(Pasta(), ModoTrava::Compartilhada, milliseconds(0));
            TravaDados interna(pasta.string(), ModoTrava::Exclusiva, milliseconds(0));
        }
        EXPECT_FALSE(outro.Tenta(LOCK_SH));
    }
    {
        TravaDados leitura(Pasta(), ModoTrava::Compartilhada, milliseconds(0));
        {
            TravaDados calculo(Pasta(), ModoTrava::Exclusiva, milliseconds(0)); // converts its own
            EXPECT_FALSE(outro.Tenta(LOCK_SH));
        }
        EXPECT_FALSE(outro.Tenta(LOCK_EX));
        EXPECT_TRUE(outro.Tenta(LOCK_SH)); // back to shared
        outro.Solta();
    }
    EXPECT_TRUE(outro.Tenta(LOCK_EX));
}

TEST_F(Trava, AFolderThatCannotBeWrittenIsReadWithoutTheLock) {
    const auto semPasta = (pasta / "nao_existe").string();
    EXPECT_NO_THROW(TravaDados(semPasta, ModoTrava::Compartilhada, milliseconds(0)));
    try {
        TravaDados t(semPasta, ModoTrava::Exclusiva, milliseconds(0));
        ADD_FAILURE() << "a run took a folder it cannot write";
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, NumeroErro::ErroDisco);
    }
}

// A lock file that is a link, dangling or leading to a file outside the folder, or that is no plain
// file, is refused in either mode with a message that names it: nothing is made or locked where it
// leads.
TEST_F(Trava, ALockFileThatIsALinkIsNeverFollowed) {
    const auto trava = pasta / ArquivoTrava;
    const auto fora = pasta / "fora";
    struct Caso {
        const char* nome;
        void (*poe)(const fs::path& trava, const fs::path& fora);
    };
    const Caso casos[] = {
        {"a dangling link", [](const fs::path& t, const fs::path& f) { fs::create_symlink(f / "trava", t); }},
        {"a link to a file outside",
         [](const fs::path& t, const fs::path& f) {
             std::ofstream(f / "trava") << "de fora";
             fs::create_symlink(f / "trava", t);
         }},
        {"a folder", [](const fs::path& t, const fs::path&) { fs::create_directory(t); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        fs::create_directories(fora);
        c.poe(trava, fora);
        for (ModoTrava modo : {ModoTrava::Exclusiva, ModoTrava::Compartilhada}) {
            try {
                TravaDados t(Pasta(), modo, milliseconds(0));
                ADD_FAILURE() << "the lock was taken";
            } catch (const ErroTravaImpropria& e) {
                EXPECT_EQ(e.Numero, NumeroErro::ArquivoDanificado) << "the folder's state, not a disk error";
                EXPECT_EQ(e.Descricao, "O arquivo de trava " + trava.string() +
                                           " não é um arquivo comum (é um link simbólico ou outro objeto), e o "
                                           "programa não o segue para fora da pasta de dados. Apague-o e tente "
                                           "novamente.");
            }
        }
        EXPECT_EQ(fs::exists(fora / "trava"), c.nome == std::string("a link to a file outside"));
        if (fs::exists(fora / "trava")) {
            std::ifstream in(fora / "trava");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "de fora");
        }
        fs::remove_all(trava);
        fs::remove_all(fora);
        EXPECT_NO_THROW(TravaDados(Pasta(), ModoTrava::Exclusiva, milliseconds(0)));
        fs::remove(trava);
    }
}

// A lock the file system cannot give while a run holds the folder: a lock file the disk would not let
// the program look at, or a file system that keeps no locks. Either is the disk's error with its
// cause, in either mode, at once (never waited for as another run, never "another calculation" for
// ever), and never advice to delete a lock file that may be held: the request fails, the holder
// keeps the folder, the file stays.
TEST_F(Trava, ALockTheFileSystemCannotGiveIsTheDisksErrorNeverAnotherRun) {
    const std::string trava = fs::weakly_canonical(pasta / ArquivoTrava).string();
    struct Caso {
        const char* nome;
        std::function<std::shared_ptr<void>()> falha;
        std::string descricao;
    };
    const Caso casos[] = {
        {"the lock file cannot be looked at",
         [] { return std::make_shared<teste::ExameRecusado>(std::vector<std::string>{ArquivoTrava}, EIO); },
         "Não foi possível ler " + trava + ": Erro de leitura ou gravação no disco (erro 5 do sistema)."},
        {"a file system without locks", [] { return std::make_shared<teste::TravaRecusada>(ENOLCK); },
         "Não foi possível travar " + trava + ": O sistema de arquivos desta pasta não permite travar arquivos."},
    };
    for (const auto& c : casos) {
        for (ModoTrava modo : {ModoTrava::Exclusiva, ModoTrava::Compartilhada}) {
            SCOPED_TRACE(std::string(c.nome) + (modo == ModoTrava::Exclusiva ? ", a run" : ", a reader"));
            OutroProcesso primeiro(pasta);
            ASSERT_TRUE(primeiro.Tenta(LOCK_EX));
            ProgressoRegistrado progresso;
            {
                const auto falha = c.falha();
                try {
                    TravaDados t(Pasta(), modo, AvisoEspera(milliseconds(60000), &progresso));
                    ADD_FAILURE() << "the lock was taken beside the first run";
                } catch (const ErroExecucao& e) {
                    EXPECT_EQ(e.Numero, NumeroErro::ErroDisco);
                    EXPECT_EQ(e.Descricao, c.descricao);
                }
            }
            EXPECT_TRUE(progresso.Esperas.empty()) << "waited for as another run";
            EXPECT_TRUE(fs::is_regular_file(pasta / ArquivoTrava));
            OutroProcesso terceiro(pasta);
            EXPECT_FALSE(terceiro.Tenta(LOCK_SH)) << "the first run keeps the folder";
            primeiro.Solta();
            // Once the file system gives the lock again, so does the program.
            EXPECT_NO_THROW(TravaDados(Pasta(), modo, milliseconds(0)));
        }
    }
}

// The folder is one whatever the look at it returned and however its path is written: a request made
// while the disk refuses to look at the folder and one made when it does not, or "Dados/" and "Dados",
// are this process's one lock. The later request nests in the earlier at once, never waiting for the
// program's own run, and the folder stays held against every other holder until both end.
TEST_F(Trava, OneFolderIsOneLockWhateverTheLookAtItReturned) {
    const std::string nome = pasta.filename().string();
    const std::vector<std::string> grafias = {Pasta(), pasta.string(), (pasta / "." / "").string(),
                                              (pasta / ".." / nome).string()};
    for (const bool recusadaAntes : {true, false}) {
        for (const auto& grafia : grafias) {
            for (ModoTrava modo : {ModoTrava::Exclusiva, ModoTrava::Compartilhada}) {
                SCOPED_TRACE(std::string(recusadaAntes ? "refused for the first, " : "refused for the second, ") + grafia +
                             (modo == ModoTrava::Exclusiva ? ", a run inside" : ", a reader inside"));
                OutroProcesso outro(pasta);
                ProgressoRegistrado progresso;
                std::optional<TravaDados> primeira;
                {
                    std::optional<teste::ExameRecusado> exame;
                    if (recusadaAntes) exame.emplace(std::vector<std::string>{nome}, EIO, teste::ExameRecusado::Por::Caminho);
                    primeira.emplace(Pasta(), ModoTrava::Exclusiva, milliseconds(0));
                }
                try {
                    std::optional<teste::ExameRecusado> exame;
                    if (!recusadaAntes) exame.emplace(std::vector<std::string>{nome}, EIO, teste::ExameRecusado::Por::Caminho);
                    TravaDados segunda(grafia, modo, AvisoEspera(milliseconds(100), &progresso));
                    exame.reset();
                    EXPECT_FALSE(outro.Tenta(LOCK_SH));
                } catch (const ErroExecucao& e) {
                    ADD_FAILURE() << e.Numero << ": " << e.Descricao;
                }
                EXPECT_TRUE(progresso.Esperas.empty()) << "waited for its own run";
                EXPECT_FALSE(outro.Tenta(LOCK_SH)) << "the first request still holds the folder";
                primeira.reset();
                EXPECT_TRUE(outro.Tenta(LOCK_EX));
                outro.Solta();
            }
        }
    }
}

// A folder reached through a link: with "lnk" leading to "real/sub", "lnk/../W" is "real/W" to the
// system, while its text alone names the "W" beside the link, another folder. Every way of reaching
// "real/W" (through that link, a link to the folder itself, "..", ".", a trailing "/") is this
// process's one lock with the folder's own path, held against every other holder until both end and
// waited for while another holds it; the folder the text names is never taken.
TEST_F(Trava, OneFolderReachedThroughALinkIsOneLock) {
    const fs::path real = pasta / "real" / "W", homonima = pasta / "W";
    fs::create_directories(real);
    fs::create_directories(pasta / "real" / "sub");
    fs::create_directories(homonima);
    fs::create_directory_symlink(pasta / "real" / "sub", pasta / "lnk");
    fs::create_directory_symlink(real, pasta / "ligacao");
    const std::vector<std::string> grafias = {(pasta / "lnk" / ".." / "W").string(),
                                              (pasta / "lnk" / ".." / "W" / "").string(),
                                              (pasta / "ligacao" / "").string(),
                                              (pasta / "ligacao" / ".." / "W").string(),
                                              (pasta / "real" / "." / "W" / "").string()};
    for (const auto& grafia : grafias) {
        for (ModoTrava modo : {ModoTrava::Exclusiva, ModoTrava::Compartilhada}) {
            SCOPED_TRACE(grafia + (modo == ModoTrava::Exclusiva ? ", a run inside" : ", a reader inside"));
            OutroProcesso naPasta(real), naHomonima(homonima);
            ProgressoRegistrado progresso;
            std::optional<TravaDados> primeira;
            primeira.emplace(real.string() + "/", ModoTrava::Exclusiva, milliseconds(0));
            try {
                TravaDados segunda(grafia, modo, AvisoEspera(milliseconds(100), &progresso));
                primeira.reset();
                EXPECT_FALSE(naPasta.Tenta(LOCK_EX)) << "the folder was let go with a holder left";
                EXPECT_TRUE(naHomonima.Tenta(LOCK_EX)) << "the folder the text names was taken";
                naHomonima.Solta();
            } catch (const ErroExecucao& e) {
                ADD_FAILURE() << e.Numero << ": " << e.Descricao;
            }
            primeira.reset();
            EXPECT_TRUE(progresso.Esperas.empty()) << "waited for its own run";
            ASSERT_TRUE(naPasta.Tenta(LOCK_EX));
            // Held by another process, the folder is busy under this spelling too.
            EXPECT_EQ(NumeroDaFalha(grafia, modo), ErroPastaEmUso);
            naPasta.Solta();
        }
    }
}

// A wait that runs a step of the test at each time it is shown (the step's number, from 1): what
// another process does while the request waits for it.
class ProgressoComPassos : public ProgressoRegistrado {
public:
    explicit ProgressoComPassos(std::function<void(int)> passo) : passo_(std::move(passo)) {}
    void Espera(const std::string& texto) override {
        passo_(++vezes_);
        ProgressoRegistrado::Espera(texto);
    }

private:
    std::function<void(int)> passo_;
    int vezes_ = 0;
};

// What becomes of the lock file's name while its holder holds it.
struct Troca {
    const char* nome;
    void (*troca)(const fs::path& trava);
};
const Troca Trocas[] = {
    {"the lock file removed", [](const fs::path& t) { fs::remove(t); }},
    {"the lock file replaced by another",
     [](const fs::path& t) {
         std::ofstream(t.string() + ".novo") << "outro";
         ASSERT_EQ(std::rename((t.string() + ".novo").c_str(), t.c_str()), 0);
     }},
};

// A request waiting on the holder of the lock file: meanwhile the file is removed or replaced, another
// holder takes the file now at the name, and the first lets go of the old one. The old file, free
// now, keeps nobody out: the request lets it go and waits for the holder of the file at the name,
// then holds that file, never the two beside each other.
TEST_F(Trava, ALockFileRemovedOrReplacedWhileWaitedForIsLetGoAndTheOneAtItsNameTaken) {
    const auto trava = pasta / ArquivoTrava;
    for (const auto& t : Trocas) {
        for (ModoTrava modo : {ModoTrava::Exclusiva, ModoTrava::Compartilhada}) {
            SCOPED_TRACE(std::string(t.nome) + (modo == ModoTrava::Exclusiva ? ", a run" : ", a reader"));
            std::optional<OutroProcesso> antigo(pasta), novo;
            ASSERT_TRUE(antigo->Tenta(LOCK_EX));
            bool soltoONovo = false;
            ProgressoComPassos progresso([&](int vez) {
                if (vez == 1) {
                    t.troca(trava);
                    novo.emplace(pasta);
                    ASSERT_TRUE(novo->Tenta(LOCK_EX));
                    antigo.reset();
                } else if (vez == 2) {
                    // The request met the new holder: it took the old file for nothing.
                    novo->Solta();
                    soltoONovo = true;
                }
            });
            {
                TravaDados pedido(Pasta(), modo, AvisoEspera(milliseconds(60000), &progresso));
                EXPECT_TRUE(soltoONovo) << "the lock was taken beside the holder of the file at its name";
                OutroProcesso depois(pasta);
                EXPECT_FALSE(depois.Tenta(LOCK_EX)) << "the file at the name is not held";
            }
            OutroProcesso depois(pasta);
            EXPECT_TRUE(depois.Tenta(LOCK_EX));
            fs::remove(trava);
        }
    }
}

// The wait that ran out is remembered for the folder, not for its spelling nor its lock file: a later
// request of the same action for the folder busy still, however it names the folder and whatever
// stands at the lock file's name meanwhile, gives up at once, without a second wait or message. Once
// the action ends, the folder is waited for again.
TEST_F(Trava, AWaitThatRanOutIsRememberedForTheFolderHoweverItIsReached) {
    const fs::path ligacao = pasta.string() + "_ligacao";
    fs::create_directory_symlink(pasta, ligacao);
    struct Caso {
        const char* nome;
        std::string grafia;
        bool trocaArquivo;
    };
    const Caso casos[] = {
        {"the same spelling", Pasta(), false},
        {"without the trailing slash", pasta.string(), false},
        {"through a link", ligacao.string() + "/", false},
        {"the lock file replaced", Pasta(), true},
    };
    for (const auto& c : casos) {
        for (ModoTrava modo : {ModoTrava::Exclusiva, ModoTrava::Compartilhada}) {
            SCOPED_TRACE(std::string(c.nome) + (modo == ModoTrava::Exclusiva ? ", a run" : ", a reader"));
            EsqueceEsperasEsgotadas();
            OutroProcesso outro(pasta);
            ASSERT_TRUE(outro.Tenta(LOCK_EX));
            ProgressoRegistrado progresso;
            DialogosRoteirizados dialogos;
            EXPECT_THROW(TravaDados(Pasta(), modo, AvisoEspera(milliseconds(1), &progresso, &dialogos)), ErroExecucao);
            ASSERT_EQ(progresso.Esperas.size(), 1u);
            ASSERT_EQ(dialogos.Mostradas.size(), 1u);
            // Another holder takes the file that now stands at the name: the folder is busy still.
            std::optional<OutroProcesso> novo;
            if (c.trocaArquivo) {
                Trocas[1].troca(pasta / ArquivoTrava);
                novo.emplace(pasta);
                ASSERT_TRUE(novo->Tenta(LOCK_EX));
            }
            try {
                TravaDados segunda(c.grafia, modo, AvisoEspera(milliseconds(100), &progresso, &dialogos));
                ADD_FAILURE() << "the lock was taken beside its holder";
            } catch (const ErroExecucao& e) {
                EXPECT_EQ(e.Numero, ErroPastaEmUso);
                EXPECT_EQ(e.Descricao, TextoPastaEmUso(c.grafia));
            }
            EXPECT_EQ(progresso.Esperas.size(), 1u) << "waited again";
            EXPECT_EQ(dialogos.Mostradas.size(), 1u) << "told again";
            outro.Solta();
            EsqueceEsperasEsgotadas();
        }
    }
    fs::remove(ligacao);
}

} // namespace
} // namespace vendrix
