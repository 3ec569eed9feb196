// Message boxes and questions shown as QMessageBox, for the dialog interface every layer uses.
#pragma once

#include "base/dialogos.h"

#include <QString>

class QWidget;

namespace vendrix::shell {

// The program writes line breaks as "\r" or "\r\n"; a box shows them as "\n".
QString TextoParaExibir(const std::string& texto);

// The width a dialog needs so that its title bar shows the whole `titulo`, besides the bar's icon
// and buttons.
int LarguraParaTitulo(const QString& titulo);

// A Yes/No question closed without an answer (Esc, the window's close button) returns
// RespostaCancelar; the other boxes answer with their last button.
class DialogosQt : public Dialogos {
public:
    // `pai` is the window the boxes stand over (none before the main window exists).
    explicit DialogosQt(QWidget* pai = nullptr) : pai_(pai) {}
    void DefinePai(QWidget* pai) { pai_ = pai; }
    std::int32_t Mostra(const Mensagem& m) override;

private:
    QWidget* pai_;
};

} // namespace vendrix::shell
