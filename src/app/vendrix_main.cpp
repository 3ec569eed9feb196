// The desktop program: one copy per user, then the start-up of the shell and the event loop.
// "--tempo-inicio" reports the time from the process start to the main window on screen, then ends.
#include "shell/configuracoes.h"
#include "shell/dialogos_qt.h"
#include "shell/entrada.h"
#include "shell/estado_shell.h"
#include "shell/instancia_unica.h"
#include "shell/principal.h"
#include "shell/progresso_qt.h"
#include "shell/sons_programa.h"
#include "shell/traducao_qt.h"

#include "base/caminhos.h"
#include "data/programa.h"

#ifdef VENDRIX_TELA_CARGAS
#include "input/ligacao_principal.h"
#endif
#ifdef VENDRIX_CATALOGO
#include "catalogue/ligacao_catalogo.h"
#endif
#ifdef VENDRIX_PAINEL
#include "results/armadura_painel.h"
#include "results/diagramas_painel.h"
#include "results/ligacao_bitola.h"
#include "results/ligacao_painel.h"
#include "results/portico_painel.h"
#endif

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <clocale>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <unistd.h>

using namespace vendrix;
using namespace vendrix::shell;

namespace {

// Milliseconds since this process started, from the kernel's own record of its start.
double MilissegundosDesdeInicio() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly)) return -1;
    const QByteArray linha = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 20) return -1;
    const double inicio = campos[19].toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
    const double agora = uptime.readAll().split(' ').value(0).toDouble();
    return (agora - inicio) * 1000.0;
}

// The program from the check for another copy to the end of the event loop.
int Executa(QApplication& app) {
    // The application took the desktop's locale for the C library; the program's numbers follow
    // rules of their own in every locale, and the C library's numeric rules go back to "C" as a
    // second guard for any conversion that would still read them.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setOrganizationName(QStringLiteral("Vendrix"));
    QApplication::setApplicationName(QStringLiteral("Vendrix"));
    const bool tempoInicio = QApplication::arguments().contains(QStringLiteral("--tempo-inicio"));
    const std::unique_ptr<QTranslator> traducao = TraducaoQt();
    if (traducao) QApplication::installTranslator(traducao.get());

    InstanciaUnica instancia;
    {
        DialogosQt aviso;
        if (OutraCopiaAberta(instancia, aviso)) return 0;
    }

    Programa ctx;
    EstadoShell estado;
    Configuracoes cfg;
    ctx.CaminhoPrograma = PastaDoExecutavel();
    DialogosQt dialogos;
    ProgressoQt progresso;
    auto reprodutor = CriaReprodutorSistema();
    SonsPrograma sons(estado.SomLigado, ctx.CaminhoPrograma, *reprodutor);
    ctx.dialogos = &dialogos;
    ctx.progresso = &progresso;
    ctx.sons = &sons;

    Entrada entrada(ctx, estado, cfg);
    // The screens register themselves on the main window before it loads.
    entrada.PreparaPrincipal = [&](Principal& principal) {
        progresso.DefinePai(&principal);
#ifdef VENDRIX_TELA_CARGAS
        auto* cargas = LigaTelaCargas(principal);
#ifdef VENDRIX_CATALOGO
        LigaCatalogo(principal, cargas);
#endif
#ifdef VENDRIX_PAINEL
        auto* capa = LigaPainel(principal, cargas);
        LigaDiagramas(*capa, ctx);
        LigaArmadura(*capa, ctx);
        LigaPortico(*capa, ctx);
        LigaMudancaBitola(*capa, ctx);
#endif
#endif
    };
    QObject::connect(&instancia, &InstanciaUnica::AtivacaoPedida,
                     [&entrada] { TrazParaFrente(entrada.JanelaPrincipal()); });
    if (tempoInicio) {
        entrada.AoExibirPrincipal = [](Principal& principal) {
            QElapsedTimer espera;
            espera.start();
            while (principal.windowHandle() && !principal.windowHandle()->isExposed() && espera.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::printf("inicio_ms=%.0f\n", MilissegundosDesdeInicio());
            std::fflush(stdout);
            // The tip of the day that may follow is closed at once.
            QTimer::singleShot(0, [] {
                if (auto* modal = QApplication::activeModalWidget()) modal->close();
            });
        };
    }
    if (!entrada.Form_Load()) return 1;
    if (tempoInicio) {
        entrada.JanelaPrincipal()->close();
        return 0;
    }
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // No failure ends the program unsaid: an allocation that fails is told in words, as any other
    // failure the start-up meets, and the program ends as it does on a refusal.
    try {
        return Executa(app);
    } catch (const std::bad_alloc&) {
        DialogosQt().Critica("Memória insuficiente", "Memória insuficiente para continuar o programa; ele será fechado.");
    } catch (const std::exception& e) {
        DialogosQt().Critica("Erro inesperado", std::string("O programa será fechado: ") + e.what());
    }
    return 1;
}
