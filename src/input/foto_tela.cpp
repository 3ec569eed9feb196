/*
 * Records, when constructed, the state of every descendant widget of a screen in five lists. Each
 * entry holds a QPointer, so a widget destroyed in the meantime is skipped when the state is
 * restored. Repoe writes the lists back in a fixed order. Entry boxes, checkable buttons and tab
 * sets go first, with their signals blocked. Labels follow. Hidden and disabled flags go last, so
 * any visibility that the earlier steps change on the way ends as it was recorded.
 */
#include "input/foto_tela.h"

#include "input/caixa_entrada.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>

namespace vendrix {

FotoTela::FotoTela(QWidget* tela) {
    // isHidden reads the widget's own hide flag, not whether it is on screen, so a widget on a tab
    // page not currently shown is still recorded as not hidden.
    for (QWidget* w : tela->findChildren<QWidget*>())
        widgets_.push_back({w, w->isHidden(), w->testAttribute(Qt::WA_Disabled)});
    for (CaixaEntrada* c : tela->findChildren<CaixaEntrada*>()) caixas_.push_back({c, c->Texto(), c->Itens(), c->PermiteEdicao()});
    // Only checkable buttons are recorded; a plain push button has no ticked state to put back.
    for (QAbstractButton* b : tela->findChildren<QAbstractButton*>())
        if (b->isCheckable()) botoes_.push_back({b, b->isChecked()});
    for (QTabWidget* t : tela->findChildren<QTabWidget*>()) pastas_.push_back({t, t->currentIndex()});
    for (QLabel* l : tela->findChildren<QLabel*>()) rotulos_.push_back({l, l->text()});
}

void FotoTela::Repoe() const {
    for (const Caixa& c : caixas_) {
        if (!c.c) continue;
        const QSignalBlocker quieta(c.c);
        // The list is cleared and refilled only when its items differ from the recorded ones, so
        // an unchanged list keeps its items.
        if (c.c->Itens() != c.itens) {
            c.c->LimpaLista();
            for (const QString& item : c.itens) c.c->AdicionaItem(item);
        }
        c.c->DefineTexto(c.texto);
        c.c->DefinePermiteEdicao(c.permite);
    }
    for (const Botao& b : botoes_) {
        // A button already in the recorded state is not touched, so an exclusive group is only
        // altered where it changed.
        if (!b.b || b.b->isChecked() == b.marcado) continue;
        const QSignalBlocker quieto(b.b);
        // An option of a group is ticked again by ticking it; one unticked goes with another ticked.
        const bool exclusivo = b.b->autoExclusive();
        b.b->setAutoExclusive(false);
        b.b->setChecked(b.marcado);
        b.b->setAutoExclusive(exclusivo);
    }
    for (const Pasta& p : pastas_) {
        if (!p.t) continue;
        const QSignalBlocker quieta(p.t);
        p.t->setCurrentIndex(p.pagina);
    }
    for (const Rotulo& r : rotulos_)
        if (r.l) r.l->setText(r.texto);
    for (const Widget& w : widgets_) {
        if (!w.w) continue;
        // Each flag is written only when it differs from the recorded one.
        if (w.w->isHidden() != w.escondido) w.w->setHidden(w.escondido);
        if (w.w->testAttribute(Qt::WA_Disabled) != w.desligado) w.w->setEnabled(!w.desligado);
    }
}

} // namespace vendrix
