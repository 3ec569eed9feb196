#include "results/janela_saida.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QShowEvent>

namespace vendrix::resultados {

JanelaSaida::JanelaSaida(Booleano16& mostrando, LigacaoSaida ligacao, QWidget* parent)
    : QWidget(parent), ligacao_(std::move(ligacao)), mostrando_(mostrando) {
    EmFrente(true);
}

JanelaSaida::~JanelaSaida() {
    // A docked window leaves the front when the panel hides it to unload it; while the main window
    // itself is being destroyed its tools are no longer there to be told.
    if (!parentWidget()) EmFrente(false);
}

void JanelaSaida::EmFrente(bool emFrente) {
    mostrando_ = ParaBooleano16(emFrente);
    if (ligacao_.OfereceImpressao) ligacao_.OfereceImpressao(emFrente);
}

void JanelaSaida::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) EmFrente(true);
}

void JanelaSaida::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Hidden by itself (unloaded or undocked), not with the window around it.
    if (!e->spontaneous() && isHidden()) EmFrente(false);
}

void JanelaSaida::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        if (ligacao_.MostraAjuda) ligacao_.MostraAjuda(AjudaSaidas);
        return;
    }
    e->accept();
}

} // namespace vendrix::resultados
