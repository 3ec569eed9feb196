// Waits on what another process holds, from each caller: the data folder held by another
// calculation, the database locked for writing by another program. Each shows one wait with its
// text and keeps the window painting, never from inside a statement of the database, and ends in the
// plain message of what is in use (said once, with the folder free), never the unexpected-error box
// nor the design step's; vendrix-calc ends with the busy exit and the same words.
#include "aplicacao_apoio.h"
#include "support/dialogos_pasta.h"

#include "results/mudanca_bitola.h"

#include "base/erro.h"
#include "data/arquivos_resultado.h"
#include "data/banco_dados.h"
#include "data/trava_dados.h"
#include "engine/calculo_sem_janela.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "shell/progresso_qt.h"
#include "support/fixture_programa.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressDialog>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

using std::chrono::milliseconds;

enum class Retido { Pasta, Banco };

// Another program's hold on what a wait waits for: the data folder's lock, or a transaction begun on
// the database that has written; let go by Solta, or when it goes.
struct OutroSegura {
    int trava = -1;
    std::unique_ptr<db::Database> banco;

    void Pasta(const std::string& pastaDados) {
        trava = ::open((pastaDados + ArquivoTrava).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_EQ(::flock(trava, LOCK_EX), 0);
    }
    void Banco(const std::string& arquivo, const char* inicio) {
        banco = db::Database::Open(arquivo);
        banco->Execute(inicio);
        banco->Execute("UPDATE Padrao SET Marca = Marca");
    }
    void Solta() {
        if (trava >= 0) ::close(trava);
        trava = -1;
        if (banco) banco->Execute("ROLLBACK");
        banco.reset();
    }
    ~OutroSegura() { Solta(); }
};

// What a caller ended with: the error number it raised (0 none), or vendrix-calc's exit code and
// its error line.
struct Fim {
    int erro = 0;
    int saida = -1;
    std::string erros{};
};

struct Chamador {
    const char* nome;
    std::function<Fim(ProgramaFixture&, CatalogoFixture&)> chama;
    bool janela; // shows its wait and its message through the program's progress and dialogs
};

// The progress the tests record, and how often a wait was shown from inside a statement of the
// program's connection (from SQLite's busy handler), where SQLite lets nothing else run.
struct ProgressoVigiado : ProgressoRegistrado {
    sqlite3* banco = nullptr;
    int DentroDoBanco = 0;
    void Espera(const std::string& texto) override {
        for (sqlite3_stmt* st = banco ? sqlite3_next_stmt(banco, nullptr) : nullptr; st; st = sqlite3_next_stmt(banco, st))
            if (sqlite3_stmt_busy(st)) ++DentroDoBanco;
        ProgressoRegistrado::Espera(texto);
    }
};

Fim Capturado(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErroExecucao& e) {
        return {e.Numero};
    }
    return {};
}

const Chamador kChamadores[] = {
    {"calculation", [](ProgramaFixture& p, CatalogoFixture&) {
         p.ctx.CalculoEfetuado = Falso;
         return Capturado([&] { ExecutaCalculo(p.ctx, EtapasDoProjeto()); });
     }, true},
    // Diagrams, tables, the reinforcement drawing and printing read the result files through one
    // reading; a reading that finds them not current runs the calculation again.
    {"result reader, then its calculation", [](ProgramaFixture& p, CatalogoFixture&) {
         return Capturado([&] {
             if (!LeituraResultados(p.ctx).DoCalculoAtual()) ExecutaCalculo(p.ctx, EtapasDoProjeto());
         });
     }, true},
    {"gauge change", [](ProgramaFixture& p, CatalogoFixture&) {
         Fim f;
         f.erro = RefazComBitolas(p.ctx) ? 0 : -1;
         return f;
     }, true},
    {"vendrix-calc", [](ProgramaFixture& p, CatalogoFixture& cat) {
         std::ostringstream saida, erros;
         const std::vector<std::string> args = {"--pasta", p.pasta.string(), "--codigo",
                                                std::to_string(cat.Calculos.at("0"))};
         Fim f;
         f.saida = ExecutaCalculoSemJanela(args, "/", saida, erros, EtapasDoProjeto(), milliseconds(100));
         f.erros = erros.str();
         return f;
     }, false},
};

TEST(Esperas, EachCallerWaitsOnceVisiblyAndEndsInThePlainMessage) {
    for (const Retido retido : {Retido::Pasta, Retido::Banco}) {
        for (const auto& c : kChamadores) {
            const bool pasta = retido == Retido::Pasta;
            SCOPED_TRACE(std::string(pasta ? "folder held, " : "database held, ") + c.nome);
            ProgramaFixture p{"esperas"};
            CatalogoFixture cat = PreencheCatalogo(p);
            TornaCorrente(p, cat.Calculos.at("0"));
            ASSERT_TRUE(ExecutaCalculo(p.ctx, EtapasDoProjeto()));
            ASSERT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
            // The program's connection waits for a busy file as start-up makes it.
            EsperaBancoOcupado(*p.ctx.BancoDados, [&] { return AvisoDoContexto(p.ctx, p.ctx.Calculo.EsperaTrava); });
            ProgressoVigiado progresso;
            progresso.banco = p.ctx.BancoDados->Handle();
            p.ctx.progresso = &progresso;
            p.ctx.Calculo.EsperaTrava = milliseconds(100);
            DialogosComPasta dialogos(p.ctx.PastaDados());
            p.ctx.dialogos = &dialogos;

            OutroSegura outro;
            if (pasta) {
                outro.Pasta(p.ctx.PastaDados());
            } else {
                if (!c.janela) FechaBancoDados(p.ctx);
                outro.Banco(p.arquivo, c.janela ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
            }
            const Fim fim = c.chama(p, cat);
            p.ctx.dialogos = &p.dialogos;
            outro.Solta();

            if (!c.janela) {
                // No window: the busy exit, and a text that names what was in use.
                EXPECT_EQ(fim.saida, SaidaPastaEmUso);
                EXPECT_EQ(fim.erros, "vendrix-calc: " +
                                         (pasta ? TextoPastaEmUso(p.ctx.PastaDados()) + " (erro 3260)"
                                                : TextoBancoEmUso(p.arquivo) + " (erro 3045)") +
                                         "\n");
                continue;
            }
            EXPECT_EQ(progresso.Esperas, std::vector<std::string>{pasta ? TextoEsperaPasta : TextoEsperaBanco});
            EXPECT_EQ(progresso.EsperasTerminadas, 1);
            EXPECT_GT(progresso.EventosProcessados, 0); // the window kept painting
            EXPECT_EQ(progresso.DentroDoBanco, 0);
            EXPECT_NE(fim.erro, 0);
            std::vector<std::string> textos;
            for (const auto& m : dialogos.Mostradas) textos.push_back(m.Texto);
            if (pasta) {
                // The folder's wait says it as it runs out, once for the whole action.
                EXPECT_EQ(textos, std::vector<std::string>{TextoPastaEmUso(p.ctx.PastaDados())});
            } else if (std::string(c.nome) == "gauge change") {
                // The gauge change says it as the calculation's window does, once it let the folder go.
                EXPECT_EQ(textos, std::vector<std::string>{TextoBancoEmUso(p.arquivo)});
                EXPECT_EQ(dialogos.PastaLivre, std::vector<bool>{true});
            } else {
                // A statement cannot show a box while it waits: the 3045 reaches the window, whose
                // panel says it (AvisaAcaoDeOutroPrograma).
                EXPECT_EQ(fim.erro, NumeroErro::ArquivoEmUso);
                EXPECT_TRUE(textos.empty());
            }
            EXPECT_FALSE(std::filesystem::exists(p.ctx.PastaDados() + "Erros.txt"));
            p.ctx.progresso = &p.progresso;
        }
    }
}

// What a wait's window held as it came on the screen and as its text was first painted, and how
// often it changed size while up: a window resized on the screen shows first at its old size.
class VistaDaEspera : public QObject {
public:
    struct Vista {
        QSize tamanho;
        QString rotulo;
        bool inteiro = false; // the label is laid out wide enough for its whole text
    };
    std::optional<Vista> Mostrada, Pintada;
    int RedimensionadaNaTela = 0;

    void Vigia() {
        Mostrada.reset();
        Pintada.reset();
        RedimensionadaNaTela = 0;
        QCoreApplication::instance()->installEventFilter(this);
    }
    void Para() { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override {
        if (auto* janela = qobject_cast<QProgressDialog*>(alvo)) {
            if (e->type() == QEvent::Show && !Mostrada) Mostrada = De(*janela);
            if (e->type() == QEvent::Resize && janela->isVisible()) ++RedimensionadaNaTela;
        } else if (auto* rotulo = qobject_cast<QLabel*>(alvo); rotulo && e->type() == QEvent::Paint && !Pintada) {
            if (auto* janela = qobject_cast<QProgressDialog*>(rotulo->parentWidget())) Pintada = De(*janela);
        }
        return false;
    }

private:
    static Vista De(QProgressDialog& janela) {
        const QLabel* rotulo = janela.findChild<QLabel*>();
        const bool inteiro = rotulo && rotulo->contentsRect().width() >=
                                           rotulo->fontMetrics().horizontalAdvance(rotulo->text());
        return {janela.size(), janela.labelText(), inteiro};
    }
};

// The program's own progress window, each wait's first show and first paint noted, with the size
// the window has once the wait is on the screen.
struct ProgressoNaTela : shell::ProgressoQt {
    using ProgressoQt::ProgressoQt;
    struct Inicio {
        std::string texto;
        std::optional<VistaDaEspera::Vista> mostrada, pintada;
        int redimensionada = 0;
        QSize tamanho;
    };
    std::vector<Inicio> Inicios;
    VistaDaEspera vista;
    bool esperando = false;

    using ProgressoQt::Espera;
    // Every wait comes here, with its title or without (the one-argument form gives none).
    void Espera(const std::string& texto, const std::string& titulo) override {
        if (esperando) return ProgressoQt::Espera(texto, titulo);
        esperando = true;
        vista.Vigia();
        ProgressoQt::Espera(texto, titulo);
        vista.Para();
        QProgressDialog* janela = JanelaEspera() ? JanelaEspera() : Janela();
        Inicios.push_back({texto, vista.Mostrada, vista.Pintada, vista.RedimensionadaNaTela,
                           janela ? janela->size() : QSize()});
    }
    void EsperaTerminada() override {
        esperando = false;
        ProgressoQt::EsperaTerminada();
    }
};

enum class Retencao { Pasta, BancoImediato, BancoExclusivo };

// Every wait of the program's windows, whatever holds what it waits for, comes on the screen laid
// out at its size with its text, and is first painted so: never a window first shown at another
// size or without the text, then grown or filled in.
TEST(Esperas, EachWaitComesOnTheScreenWithItsTextAtItsSize) {
    GaranteAplicacao();
    struct Caso {
        const char* nome;
        std::function<void(ProgramaFixture&)> chama;
        bool outroCalculo = false; // the record names another calculation's results
    };
    const Caso chamadores[] = {
        // A table, a diagram or a drawing reading files that are not the calculation's runs it.
        {"reading, then its calculation", [](ProgramaFixture& p) {
             Capturado([&] {
                 if (!LeituraResultados(p.ctx).DoCalculoAtual()) ExecutaCalculo(p.ctx, EtapasDoProjeto());
             });
         }, true},
        {"calculation", [](ProgramaFixture& p) {
             p.ctx.CalculoEfetuado = Falso;
             Capturado([&] { ExecutaCalculo(p.ctx, EtapasDoProjeto()); });
         }},
        {"gauge change", [](ProgramaFixture& p) { RefazComBitolas(p.ctx); }},
    };
    const struct {
        const char* nome;
        Retencao retencao;
    } retencoes[] = {{"folder held", Retencao::Pasta},
                     {"database held with BEGIN IMMEDIATE", Retencao::BancoImediato},
                     {"database held with BEGIN EXCLUSIVE", Retencao::BancoExclusivo}};
    for (const auto& r : retencoes) {
        for (const Caso& c : chamadores) {
            SCOPED_TRACE(std::string(c.nome) + ", " + r.nome);
            ProgramaFixture p{"esperas_tela"};
            CatalogoFixture cat = PreencheCatalogo(p);
            TornaCorrente(p, cat.Calculos.at("0"));
            ASSERT_TRUE(ExecutaCalculo(p.ctx, EtapasDoProjeto()));
            if (c.outroCalculo) p.ctx.BancoDados->Execute("UPDATE Padrao SET UltimoCalculo = -1");
            EsperaBancoOcupado(*p.ctx.BancoDados, [&] { return AvisoDoContexto(p.ctx, p.ctx.Calculo.EsperaTrava); });
            QWidget principal;
            principal.resize(800, 600);
            principal.show();
            ProgressoNaTela progresso(&principal);
            p.ctx.progresso = &progresso;
            p.ctx.Calculo.EsperaTrava = milliseconds(100);
            DialogosComPasta dialogos(p.ctx.PastaDados());
            p.ctx.dialogos = &dialogos;

            OutroSegura outro;
            if (r.retencao == Retencao::Pasta) outro.Pasta(p.ctx.PastaDados());
            else outro.Banco(p.arquivo, r.retencao == Retencao::BancoImediato ? "BEGIN IMMEDIATE" : "BEGIN EXCLUSIVE");
            c.chama(p);
            p.ctx.dialogos = &p.dialogos;
            p.ctx.progresso = &p.progresso;
            outro.Solta();

            ASSERT_FALSE(progresso.Inicios.empty());
            for (const auto& inicio : progresso.Inicios) {
                SCOPED_TRACE(inicio.texto);
                const QString texto = QString::fromStdString(inicio.texto);
                ASSERT_TRUE(inicio.mostrada.has_value()) << "the wait's window was not put on the screen with it";
                EXPECT_EQ(inicio.mostrada->rotulo, texto);
                EXPECT_EQ(inicio.mostrada->tamanho, inicio.tamanho);
                EXPECT_TRUE(inicio.mostrada->inteiro);
                ASSERT_TRUE(inicio.pintada.has_value()) << "the wait's text was not painted before it went on";
                EXPECT_EQ(inicio.pintada->rotulo, texto);
                EXPECT_EQ(inicio.pintada->tamanho, inicio.tamanho);
                EXPECT_TRUE(inicio.pintada->inteiro);
                EXPECT_EQ(inicio.redimensionada, 0);
            }
        }
    }
}

} // namespace
