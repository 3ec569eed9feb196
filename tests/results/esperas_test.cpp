// Waits on what another process holds, from each caller: the data folder held by another
// calculation, the database locked for writing by another program. Each shows one wait with its
// text and keeps the window painting, never from inside a statement of the database, and ends in the
// plain message of what is in use (said once, with the folder free), never the unexpected-error box
// nor the design step's; vendrix-calc ends with the busy exit and the same words.
#include "dialogos_pasta.h"

#include "results/mudanca_bitola.h"

#include "base/erro.h"
#include "data/arquivos_resultado.h"
#include "data/banco_dados.h"
#include "data/trava_dados.h"
#include "engine/calculo_sem_janela.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "support/fixture_programa.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

using std::chrono::milliseconds;

enum class Retido { Pasta, Banco };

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

            int outraTrava = -1;
            std::unique_ptr<db::Database> outroPrograma;
            if (pasta) {
                outraTrava = ::open((p.ctx.PastaDados() + ArquivoTrava).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
                ASSERT_EQ(::flock(outraTrava, LOCK_EX), 0);
            } else {
                if (!c.janela) FechaBancoDados(p.ctx);
                outroPrograma = db::Database::Open(p.arquivo);
                outroPrograma->Execute(c.janela ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
                outroPrograma->Execute("UPDATE Padrao SET Marca = Marca");
            }
            const Fim fim = c.chama(p, cat);
            p.ctx.dialogos = &p.dialogos;
            if (outraTrava >= 0) ::close(outraTrava);
            if (outroPrograma) outroPrograma->Execute("ROLLBACK");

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

} // namespace
