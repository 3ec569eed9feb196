// Three start-ups at once on one damaged database (users of a shared program folder starting
// together): one repairs it, held at each of its renames or at the commit that follows the repair,
// or stopped for good between its renames; the others open the file before or while it is held, or
// find no database at all. Whatever the order, the original kept is the file found damaged, byte for
// byte, no blank database is offered or made, and every start-up still alive opens the repaired file.
#include "base/progresso.h"
#include "support/arquivos_pasta.h"
#include "data/banco_dados.h"
#include "support/falha_sistema.h"
#include "support/outro_programa_sql.h"
#include "support/programa_temporario.h"
#include "support/raizes_trocadas.h"
#include "support/recusa_arquivos.h"
#include "partidas_simultaneas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace vendrix;
using namespace vendrix::teste;
namespace fs = std::filesystem;

namespace {

// Rows in every table but the vouched result files, then the roots of Calculos and Padrao exchanged
// by another program: the check finds the file damaged, and the repair gives Padrao the blank
// database's row in a commit of its own, after the rebuilt file is in place.
void DanificaRaizes(const std::string& arquivo) {
    PreencheTabelas(*db::Database::Open(arquivo));
    for (const auto& c : CasosRaizesTrocadas()) {
        if (c.nome == "Calculos and Padrao exchanged") {
            ExecutaComoOutroPrograma(arquivo, "PRAGMA writable_schema = ON; " + c.sql);
            return;
        }
    }
    ADD_FAILURE() << "no exchange of Calculos and Padrao";
}

// Where the repairing start-up is held: before it sets the original aside, between its renames, or
// at the commit after the repair, its journal whole at the database's path.
enum class Parada { AntesDeGuardar, EntreAsRenomeacoes, NaConfirmacao };

// Holds the process at `parada` until let go: `segura` tells the test, `solta` lets it go on, and
// with `morre` the process is killed there instead, as a power cut would stop it.
void ParaEm(Parada parada, Sinal& segura, Sinal& solta, bool morre) {
    auto para = [&segura, &solta, morre] {
        segura.Envia();
        solta.Recebe();
        if (morre) ::kill(::getpid(), SIGKILL);
    };
    if (parada == Parada::NaConfirmacao) {
        auto descargas = std::make_shared<int>(0);
        // The journal's second flush: its header, which makes it one to play back, is written.
        AoDescarregar([para, descargas](const std::string& arquivo) {
            if (fs::path(arquivo).filename() == "Dezavaza.mdb-journal" && ++*descargas == 2) para();
        });
        return;
    }
    const char* alvo = parada == Parada::AntesDeGuardar ? "Dezavaza.mdb.bak" : "Dezavaza.mdb";
    AoRenomear([para, alvo](const std::string& destino) {
        if (fs::path(destino).filename() == alvo) para();
    });
}

// A start-up in a process of its own: its boxes go to `caixas`, and it ends 0 when it opened the
// database. A blank database is accepted when offered, so an offer shows as a blank database made.
// It tells `espera` when it first waits; the signals of the others it closes.
pid_t Partida(ProgramaTemporario& p, const std::string& caixas, Sinal& espera, const std::vector<Sinal*>& alheios,
              const std::function<void()>& antes) {
    const pid_t filho = ::fork();
    if (filho != 0) {
        espera.SoRecebe();
        return filho;
    }
    for (Sinal* s : alheios) s->Fecha();
    espera.SoEnvia();
    antes();
    SoltaNaEspera progresso(espera);
    p.ctx.progresso = &progresso;
    p.ctx.Calculo.EsperaTrava = std::chrono::minutes(10);
    p.dialogos.Respostas = {RespostaSim, RespostaSim};
    const bool aberto = AbreBancoDados(p.ctx);
    GravaCaixas(caixas, p.dialogos.Mostradas);
    std::_Exit(aberto ? 0 : 1);
}

bool TerminouBem(pid_t filho) {
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

struct Caso {
    const char* nome;
    Parada parada;
    bool morre;           // the repairing start-up is killed where it is held
    bool abertaAntes;     // the second start-up opened the file before the repair began
};

} // namespace

// The repairing start-up (A) is held; the second (B) opened the file before A's repair began and
// reads it only once A is held (or starts then), the third (C) starts while A is held. B and C go on
// until each waits (for the data folder or the busy file) or ends; then A is let go, or killed.
TEST(TresPartidas, OOriginalGuardadoEOArquivoDanificadoENenhumBancoEmBranco) {
    const Caso casos[] = {
        {"held before setting the original aside, the second open before", Parada::AntesDeGuardar, false, true},
        {"held between its renames, the second open before", Parada::EntreAsRenomeacoes, false, true},
        {"held at the commit after the repair, the second open before", Parada::NaConfirmacao, false, true},
        {"held before setting the original aside", Parada::AntesDeGuardar, false, false},
        {"held between its renames", Parada::EntreAsRenomeacoes, false, false},
        {"held at the commit after the repair", Parada::NaConfirmacao, false, false},
        {"killed between its renames once the others wait, the second open before", Parada::EntreAsRenomeacoes, true, true},
        {"killed between its renames once the others wait", Parada::EntreAsRenomeacoes, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ProgramaTemporario p("tres_partidas");
        FechaBancoDados(p.ctx);
        DanificaRaizes(p.arquivo);
        const std::string danificado = ConteudoArquivo(p.arquivo);
        const std::string caixas[] = {(p.pasta / "caixas_a").string(), (p.pasta / "caixas_b").string(),
                                      (p.pasta / "caixas_c").string()};
        Sinal seguraB, soltaB, esperaB, seguraA, soltaA, esperaA, esperaC;
        pid_t b = 0;
        if (c.abertaAntes) {
            // B is started first, and held before it asks for the data folder: no start-up opens the
            // file without holding the folder, so none can have it open when a repair begins.
            b = Partida(p, caixas[1], esperaB, {&seguraA, &soltaA, &esperaA, &esperaC}, [&] {
                seguraB.SoEnvia();
                soltaB.SoRecebe();
                seguraB.Envia();
                soltaB.Recebe();
            });
            seguraB.SoRecebe();
            soltaB.SoEnvia();
            ASSERT_TRUE(seguraB.Recebe());
        }
        const pid_t a = Partida(p, caixas[0], esperaA, {&seguraB, &soltaB, &esperaB, &esperaC}, [&] {
            seguraA.SoEnvia();
            soltaA.SoRecebe();
            ParaEm(c.parada, seguraA, soltaA, c.morre);
        });
        seguraA.SoRecebe();
        soltaA.SoEnvia();
        EXPECT_TRUE(seguraA.Recebe()) << "the repairing start-up was not held";
        if (c.abertaAntes) soltaB.Envia();
        else b = Partida(p, caixas[1], esperaB, {&seguraA, &soltaA, &esperaA, &esperaC}, [] {});
        const pid_t cc = Partida(p, caixas[2], esperaC, {&seguraA, &soltaA, &esperaA, &seguraB, &soltaB, &esperaB}, [] {});
        // B and C each wait for A, or end.
        esperaB.Recebe();
        esperaC.Recebe();
        soltaA.Envia();
        const bool aOk = TerminouBem(a), bOk = TerminouBem(b), cOk = TerminouBem(cc);
        fs::current_path(fs::temp_directory_path());

        EXPECT_TRUE(ConteudoArquivo(p.arquivo + ".bak") == danificado) << "the original kept is not the file found damaged";
        EXPECT_FALSE(fs::exists(p.arquivo + ".bak2"));
        EXPECT_FALSE(fs::exists(p.arquivo + ".reparo"));
        EXPECT_TRUE(c.morre || aOk);
        EXPECT_TRUE(bOk);
        EXPECT_TRUE(cOk);
        std::vector<std::string> textos;
        for (const auto& arquivo : caixas) {
            const auto t = TextosDasCaixas(arquivo);
            textos.insert(textos.end(), t.begin(), t.end());
        }
        EXPECT_EQ(Ocorrencias(textos, "Quer criar um Banco de Dados em Branco?"), 0);
        EXPECT_EQ(Ocorrencias(textos, "criado com sucesso"), 0);
        EXPECT_EQ(Ocorrencias(textos, "foi interrompido antes do fim e foi concluído agora"), c.morre ? 1 : 0);
        EXPECT_EQ(Ocorrencias(textos, "estava danificado e foi reparado"), c.morre ? 0 : 1);
        // Padrao gets its row from the repair, or from its finishing, while the folder is held.
        EXPECT_EQ(Ocorrencias(textos, TextoPadraoVazio), 0);
        for (const auto& t : textos) EXPECT_EQ(t.find("erro 2 do sistema"), std::string::npos) << t;
        auto banco = db::Database::Open(p.arquivo);
        EXPECT_EQ(banco->Count("Elementos"), 1) << "not the repaired file";
        EXPECT_EQ(banco->Count("Secoes"), 2);
        EXPECT_EQ(banco->Count("Padrao"), 1);
    }
}

// The creation of a blank database asked for while another start-up's repair is between its renames:
// what stands at the path is looked at once the folder is held, so the repaired file is found there
// and not replaced unasked.
TEST(TresPartidas, BancoEmBrancoPedidoDuranteUmReparoNaoSubstituiOReparado) {
    ProgramaTemporario p("em_branco_durante_reparo");
    FechaBancoDados(p.ctx);
    DanificaRaizes(p.arquivo);
    const std::string danificado = ConteudoArquivo(p.arquivo);
    Sinal seguraA, soltaA, esperaA;
    const pid_t a = Partida(p, (p.pasta / "caixas_a").string(), esperaA, {}, [&] {
        seguraA.SoEnvia();
        soltaA.SoRecebe();
        ParaEm(Parada::EntreAsRenomeacoes, seguraA, soltaA, false);
    });
    seguraA.SoRecebe();
    soltaA.SoEnvia();
    ASSERT_TRUE(seguraA.Recebe());
    ASSERT_FALSE(fs::exists(p.arquivo));
    SoltaNaEspera progresso(soltaA);
    p.ctx.progresso = &progresso;
    p.dialogos.Respostas = {RespostaNao};
    EXPECT_FALSE(CriaBancoDados(p.ctx, p.arquivo, std::chrono::minutes(10)));
    soltaA.Envia();
    EXPECT_TRUE(TerminouBem(a));
    fs::current_path(fs::temp_directory_path());
    EXPECT_EQ(progresso.Esperas, std::vector<std::string>{TextoEsperaPasta});
    ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, "Apaga Arquivo");
    EXPECT_TRUE(ConteudoArquivo(p.arquivo + ".bak") == danificado);
    EXPECT_EQ(db::Database::Open(p.arquivo)->Count("Elementos"), 1);
}

// Another start-up that would move the database away right after one of the check's opens of its
// path, another sound one put in its place (a repair's renames), at each open in turn (the header read
// before the engine, the engine's own open, ...): a start-up moves files only holding the data folder,
// and the folder is held through the whole check, so it cannot; the connection handed over is of the
// file that stands at the path.
TEST(TresPartidas, UmArquivoMovidoSobAVerificacaoNaoEOEntregue) {
    for (int vez = 1;; ++vez) {
        SCOPED_TRACE("a move tried at open " + std::to_string(vez));
        ProgramaTemporario p("movido_na_verificacao");
        FechaBancoDados(p.ctx);
        const std::string outro = (p.pasta / "outro.mdb").string();
        fs::copy_file(p.arquivo, outro);
        db::Database::Open(outro)->Execute("INSERT INTO Calculos (Nome, Obra, Vao) VALUES ('no lugar', 'obra', 20)");
        // The other start-up, in a process of its own started before this one takes the folder: told
        // to move, it takes the folder without waiting, moves the files if it took it, and answers.
        Sinal pedido, resposta;
        const pid_t outra = ::fork();
        ASSERT_GE(outra, 0);
        if (outra == 0) {
            pedido.SoRecebe();
            resposta.SoEnvia();
            while (pedido.Recebe()) {
                try {
                    TravaDados trava(p.ctx.PastaDados(), ModoTrava::Exclusiva, AvisoEspera(std::chrono::milliseconds(0)));
                    fs::rename(p.arquivo, p.arquivo + ".velho");
                    fs::rename(outro, p.arquivo);
                } catch (const ErroExecucao&) {
                    // Refused the folder: nothing moved.
                }
                resposta.Envia();
            }
            std::_Exit(0);
        }
        pedido.SoEnvia();
        resposta.SoRecebe();
        int aberturas = 0;
        AoAbrir([&](const std::string& caminho) {
            if (fs::path(caminho).filename() != "Dezavaza.mdb" || ++aberturas != vez) return;
            pedido.Envia();
            EXPECT_TRUE(resposta.Recebe());
        });
        std::unique_ptr<db::Database> aberto;
        const auto r = TestaBancoDados(p.ctx, p.arquivo, std::chrono::minutes(1), &aberto);
        AoAbrir({});
        pedido.Fecha();
        ::waitpid(outra, nullptr, 0);
        const bool movido = fs::exists(p.arquivo + ".velho");
        // Every open of the path was a place to try the move.
        if (aberturas < vez) {
            EXPECT_GT(vez, 2);
            break;
        }
        EXPECT_FALSE(movido) << "another start-up moved the file under the check";
        EXPECT_EQ(r, 0);
        ASSERT_TRUE(aberto);
        EXPECT_EQ(aberto->Count("Calculos"), 0) << "the connection handed over is not of the file at the path";
        EXPECT_TRUE(fs::exists(outro));
        EXPECT_TRUE(p.dialogos.Mostradas.empty());
    }
}
