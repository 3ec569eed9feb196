// The window a screen shows in: the MDI sub-window the main window put it in, or, with no main
// window around it (tests, a screen opened on its own), the screen itself.
#pragma once

class QWidget;

namespace vendrix::shell {

QWidget* JanelaDaTela(QWidget* tela);
// Shows the screen in its window and brings that window to the front.
void MostraTela(QWidget* tela);
// Hides the screen's window (the screen keeps its state for the next opening).
void EscondeTela(QWidget* tela);

} // namespace vendrix::shell
