#include "results/desenho.h"

#include "results/capa.h"
#include "results/eventos_janela_desenho.h"

#include "cadengine/cad_api.h"
#include "data/programa.h"
#include "shell/ferramentas.h"
#include "shell/principal.h"
#include "shell/servicos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSplitter>
#include <QToolButton>

#include <algorithm>

namespace vendrix {

Desenho::Desenho(Capa& capa, QWidget* pai) : QWidget(pai), capa_(capa), ctx_(capa.Principal().Contexto()) {
    setObjectName(QStringLiteral("Desenho"));
    setProperty("encaixe", QStringLiteral("preenche"));
    setFocusPolicy(Qt::StrongFocus);
    Eventos = EventosJanelaDesenho(capa);
    // The window comes to the front when the focus comes into it after the program's focus was
    // elsewhere: another window or control of the program, a dialog just closed. The zoom buttons
    // are the window's own toolbar: a click into the drawing after using them is work in the
    // window, so the view keeps its zoom and the click reaches what is under the pointer. Focus
    // that only comes back with the whole program (another application) leaves the zoom alone too.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        if (!agora) return;
        if (!DaJanela(agora)) {
            naFrente_ = false;
            return;
        }
        if (!naFrente_) Form_Activate();
    });
}

// Gone with the panel at exit: the drawing is released, the windows around are left alone.
Desenho::~Desenho() { Libera(); }

void Desenho::Form_Load() {
    auto& d = ctx_.Desenho;
    auto& principal = capa_.Principal();
    d.ModoMudaBitola = Verdadeiro;
    principal.MostraStatus(QStringLiteral("Se deseja mudar bitola, basta clicar nela"));
    // First placement: the size of the panel's second pane, beside the strip.
    if (QWidget* painel = capa_.Sep ? capa_.Sep->widget(1) : nullptr) resize(painel->size());
    d.TelaDesenho = Verdadeiro;
    CadSetShowCross(0);
    d.DesenhoPrincipal = CadCreate();
    d.JanelaDesenho = CadWndCreate(d.DesenhoPrincipal, this, 3, 0, 0, width(), height());
    CadSetColor(0, CadRGB(255, 255, 255));
    CadSetColor(7, CadRGB(0, 0, 0));
    CadPutPaintMark(d.DesenhoPrincipal, 0);
    CadWndResize(d.JanelaDesenho, 0, 0, width(), height());
    CadUpdate(d.DesenhoPrincipal);
    CadSnapPutMode(d.DesenhoPrincipal, 99);
    CadSnapPutOn(d.DesenhoPrincipal, 1);
    capa_.MostraBotoes(true);
    d.DesenhoSelecionado = d.DesenhoPrincipal;
    // The drawing's events reach this window's handlers, whatever they are when the event comes.
    RoteadorDoPrograma().Registra(
        d.DesenhoPrincipal,
        {[this](CadHandle h, int b, int t, int x, int y, double X, double Y, double Z) {
             if (Eventos.AoMoverMouse) Eventos.AoMoverMouse(h, b, t, x, y, X, Y, Z);
         },
         [this](CadHandle h, int b, int t, int x, int y, double X, double Y, double Z) {
             if (Eventos.AoClicarDesenho) Eventos.AoClicarDesenho(h, b, t, x, y, X, Y, Z);
         },
         [this](CadHandle h, int k, int a, int b2, int c) {
             if (Eventos.AoTeclar) Eventos.AoTeclar(h, k, a, b2, c);
         },
         [this](CadHandle h, int codigo) {
             if (Eventos.AoMudarVista) Eventos.AoMudarVista(h, codigo);
         }});
    carregado_ = true;
}

void Desenho::Form_Activate() {
    auto& d = ctx_.Desenho;
    if (!carregado_) return;
    naFrente_ = true;
    CadExecute(d.DesenhoPrincipal, d.JanelaDesenho, 102);
    d.MostrandoDesenho = Verdadeiro;
    auto& estado = capa_.Principal().Estado();
    estado.MostrandoTabela = Falso;
    estado.MostrandoFolha = Falso;
    capa_.Principal().Ferramentas().DefineFlagA(QStringLiteral("ID_Imprimir"), EhVerdadeiro(d.MostrandoDesenho));
}

void Desenho::Form_QueryUnload() {
    if (!Libera()) return;
    auto& d = ctx_.Desenho;
    auto& principal = capa_.Principal();
    principal.Ferramentas().DefineFlagA(QStringLiteral("ID_Imprimir"), EhVerdadeiro(d.MostrandoDesenho));
    capa_.MostraBotoes(false);
    d.ModoMudaBitola = Falso;
    principal.MostraStatus({});
}

bool Desenho::DaJanela(const QWidget* w) const {
    // A click on a zoom button gives the focus to the panel around them, which takes clicks.
    if (w == this || isAncestorOf(w) || w == &capa_) return true;
    return std::any_of(capa_.BotaoZoom.begin(), capa_.BotaoZoom.end(), [w](const QWidget* b) { return b == w; });
}

bool Desenho::Libera() {
    if (!carregado_) return false;
    carregado_ = false;
    auto& d = ctx_.Desenho;
    d.TelaDesenho = Falso;
    RoteadorDoPrograma().Remove(d.DesenhoPrincipal);
    const CadHandle apagado = d.DesenhoPrincipal;
    CadPurge(d.DesenhoPrincipal, 0);
    CadDelete(d.DesenhoPrincipal);
    d.DesenhoPrincipal = 0;
    d.JanelaDesenho = 0;
    d.MostrandoDesenho = Falso;
    d.ModoMudaBitola = Falso;
    if (d.DesenhoSelecionado == apagado) d.DesenhoSelecionado = 0;
    return true;
}

void Desenho::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The engine window follows the window, so the drawing keeps filling the pane.
    if (carregado_) CadWndResize(ctx_.Desenho.JanelaDesenho, 0, 0, width(), height());
}

void Desenho::keyPressEvent(QKeyEvent* e) {
    // The window has no control of its own: F1 opens the help of the result panel.
    if (e->key() == Qt::Key_F1) capa_.Principal().MostraAjuda(shell::AjudaConteudo);
    else QWidget::keyPressEvent(e);
}

} // namespace vendrix
