#include "shell/progresso_qt.h"

#include <QApplication>
#include <QProgressDialog>

namespace vendrix::shell {

ProgressoQt::ProgressoQt(QWidget* pai) : pai_(pai) {}

ProgressoQt::~ProgressoQt() {
    while (ocupado_ > 0) Ocupado(false);
}

void ProgressoQt::Inicia(const std::string& titulo, int maximo) {
    janela_ = std::make_unique<QProgressDialog>(pai_);
    janela_->setWindowTitle(QString::fromStdString(titulo));
    janela_->setLabelText(QString::fromStdString(titulo));
    janela_->setCancelButton(nullptr);
    janela_->setWindowModality(Qt::ApplicationModal);
    janela_->setMinimumDuration(0);
    janela_->setAutoClose(false);
    janela_->setAutoReset(false);
    // A maximum of 0 shows a busy bar: the routine does not know its length.
    janela_->setRange(0, maximo > 0 ? maximo : 0);
    janela_->setValue(0);
    janela_->show();
    ProcessaEventos();
}

void ProgressoQt::Avanca(int valor, const std::string& texto) {
    if (!janela_) return;
    if (janela_->maximum() > 0) janela_->setValue(valor);
    if (!texto.empty()) janela_->setLabelText(QString::fromStdString(texto));
    ProcessaEventos();
}

void ProgressoQt::Termina() { janela_.reset(); }

void ProgressoQt::Ocupado(bool ligado) {
    if (ligado) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++ocupado_;
    } else if (ocupado_ > 0) {
        QApplication::restoreOverrideCursor();
        --ocupado_;
    }
}

void ProgressoQt::ProcessaEventos() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace vendrix::shell
