// The calculation screen inside the main window.
#include "input/ligacao_principal.h"

#include "data/programa.h"
#include "input/tela_cargas.h"
#include "shell/principal.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vendrix {

namespace {

// The screen's requests, answered by the main window.
class AmbientePrincipal : public QObject, public AmbienteCargas {
public:
    // The object starts as a child of the sub-window and is moved under the screen by
    // LigaTelaCargas, so it is destroyed together with the screen.
    AmbientePrincipal(shell::Principal& principal, QObject* pai) : QObject(pai), principal_(principal) {}
    void DefineTela(QWidget* tela) { tela_ = tela; }
    void VerBarra(int barra) override { principal_.VerBarra(barra); }
    void MostraStatus(const std::string& texto) override { principal_.MostraStatus(QString::fromStdString(texto)); }
    void MostraPosicaoRegistro(const std::string& texto) override {
        principal_.MostraPosicaoRegistro(QString::fromStdString(texto));
    }
    // The section buttons belong to the result panel.
    void HabilitaSecoes(bool habilitadas) override {
        if (auto* painel = principal_.Painel()) painel->HabilitaSecoes(habilitadas);
    }
    // The pop-up menu is placed against the screen given by DefineTela; until that call tela_ is
    // null.
    void MostraMenuContexto(const std::string& id) override {
        principal_.MostraMenuFlutuante(QString::fromStdString(id), tela_);
    }
    void MostraAjuda(int contexto) override { principal_.MostraAjuda(contexto); }
    // The context argument is not used here: the click runs through the main window's command
    // runner under the routine's name.
    void Comando(ContextoBase&, const char* rotina, const std::function<void()>& clique) override {
        principal_.Comandos().Roda(QString::fromUtf8(rotina), clique);
    }

private:
    shell::Principal& principal_;
    QWidget* tela_ = nullptr;
};

} // namespace

TelaCargas* LigaTelaCargas(shell::Principal& principal) {
    auto* janela = new QMdiSubWindow;
    // Closing the sub-window does not delete it, so the screen registered with the main window
    // stays alive and can be shown again.
    janela->setAttribute(Qt::WA_DeleteOnClose, false);
    janela->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // The environment needs a parent before the screen exists; the screen needs the environment in
    // its constructor.
    auto* ambiente = new AmbientePrincipal(principal, janela);
    auto* tela = new TelaCargas(principal.Contexto(), ambiente);
    ambiente->DefineTela(tela);
    // Reparented to the screen once the screen exists, so it follows the screen into whatever
    // window later hosts it.
    ambiente->setParent(tela);
    tela->setProperty("encaixe", QStringLiteral("centraliza"));
    janela->setWidget(tela);
    principal.Area()->addSubWindow(janela);
    // The screen starts hidden; the main window opens it.
    janela->hide();
    principal.RegistraTela(shell::TipoTela::Cargas, tela);
    return tela;
}

} // namespace vendrix
