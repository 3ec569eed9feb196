#include "shell/progresso_qt.h"

#include "base/contexto.h"
#include "base/espera.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

namespace vendrix::shell {

ProgressoQt::ProgressoQt(QWidget* pai) : pai_(pai), fimAcao_(std::make_unique<QObject>()) {
    // A modal box (the message of a wait that ran out among them) runs an inner loop: only the main
    // loop's return to the user ends the action.
    if (auto* despachante = QAbstractEventDispatcher::instance())
        QObject::connect(despachante, &QAbstractEventDispatcher::aboutToBlock, fimAcao_.get(), [] {
            if (QThread::currentThread()->loopLevel() <= 1) EsqueceEsperasEsgotadas();
        });
}

ProgressoQt::~ProgressoQt() {
    EsperaTerminada();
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

void ProgressoQt::Termina() {
    EsperaTerminada();
    janela_.reset();
}

void ProgressoQt::Espera(const std::string& texto) {
    const QString rotulo = QString::fromStdString(texto);
    if (!esperando_) {
        esperando_ = true;
        if (janela_) {
            rotuloAnterior_ = janela_->labelText();
            janela_->setLabelText(rotulo);
        } else {
            espera_ = std::make_unique<QProgressDialog>(pai_);
            espera_->setWindowTitle(QString::fromUtf8(TituloPrograma));
            espera_->setLabelText(rotulo);
            espera_->setCancelButton(nullptr);
            espera_->setWindowModality(Qt::ApplicationModal);
            espera_->setMinimumDuration(0);
            espera_->setAutoClose(false);
            espera_->setAutoReset(false);
            espera_->setRange(0, 0);
            espera_->show();
        }
        if (!fimEspera_) {
            fimEspera_ = std::make_unique<QTimer>();
            fimEspera_->setSingleShot(true);
            QObject::connect(fimEspera_.get(), &QTimer::timeout, [this] { EsperaTerminada(); });
        }
    }
    fimEspera_->start(1000);
    ProcessaEventos();
}

void ProgressoQt::EsperaTerminada() {
    if (!esperando_) return;
    esperando_ = false;
    if (fimEspera_) fimEspera_->stop();
    if (janela_) janela_->setLabelText(rotuloAnterior_);
    espera_.reset();
}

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
