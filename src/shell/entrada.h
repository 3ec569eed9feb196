// The start-up: program folder, database, options, the update check when asked for, the splash, the
// main window and the tip of the day. A failed database open or a main window that cannot load ends
// the program after a critical message, never with a half-started window.
#pragma once

#include "shell/atualizacao.h"
#include "shell/servicos.h"

#include <QString>

#include <functional>
#include <memory>

class QSplashScreen;
class QWidget;

namespace vendrix {
struct Programa;
}

namespace vendrix::shell {

class Configuracoes;
class Principal;
struct EstadoShell;

class Entrada {
public:
    Entrada(Programa& ctx, EstadoShell& estado, Configuracoes& cfg);
    ~Entrada();

    // Called with the main window just built, before it loads: the screens of the other libraries
    // register themselves here.
    std::function<void(Principal&)> PreparaPrincipal;
    // Called the moment the main window is on screen, before the tip of the day.
    std::function<void(Principal&)> AoExibirPrincipal;
    LimitesBusca LimitesAtualizacao;
    // Opens the help pages, from the update notice at start-up on and then in the main window.
    AbridorUrl Abridor = AbridorSistema();
    bool MostraSplash = true;

    // Runs the start-up with the program folder already in the context. False when the program must
    // end; the reason was shown to the user.
    bool Form_Load();

    Principal* JanelaPrincipal() const { return principal_.get(); }
    QSplashScreen* Splash() const { return splash_.get(); }

private:
    void Testando();

    Programa& ctx_;
    EstadoShell& estado_;
    Configuracoes& cfg_;
    std::unique_ptr<QSplashScreen> splash_;
    std::unique_ptr<Principal> principal_;
};

// Brings a window to the front, restored when it was minimized.
void TrazParaFrente(QWidget* janela);

} // namespace vendrix::shell
