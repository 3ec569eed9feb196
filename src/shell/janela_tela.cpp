#include "shell/janela_tela.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace vendrix::shell {

QWidget* JanelaDaTela(QWidget* tela) {
    QWidget* janela = qobject_cast<QMdiSubWindow*>(tela->parentWidget());
    return janela ? janela : tela;
}

void MostraTela(QWidget* tela) {
    QWidget* janela = JanelaDaTela(tela);
    janela->show();
    tela->show();
    janela->raise();
}

void EscondeTela(QWidget* tela) { JanelaDaTela(tela)->hide(); }

} // namespace vendrix::shell
