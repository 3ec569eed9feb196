#include "shell/progresso_qt.h"

#include "base/contexto.h"
#include "base/espera.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

namespace vendrix::shell {

namespace {

// The program's modal progress window, without a cancel button; a maximum of 0 shows a busy bar.
std::unique_ptr<QProgressDialog> JanelaProgresso(QWidget* pai, const QString& titulo, const QString& rotulo,
                                                 int maximo) {
    auto janela = std::make_unique<QProgressDialog>(pai);
    janela->setWindowTitle(titulo);
    janela->setLabelText(rotulo);
    janela->setCancelButton(nullptr);
    janela->setWindowModality(Qt::ApplicationModal);
    janela->setMinimumDuration(0);
    janela->setAutoClose(false);
    janela->setAutoReset(false);
    janela->setRange(0, maximo);
    janela->setValue(0);
    janela->show();
    return janela;
}

} // namespace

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
    // A busy bar when the routine does not know its length.
    const QString t = QString::fromStdString(titulo);
    janela_ = JanelaProgresso(pai_, t, t, maximo > 0 ? maximo : 0);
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
            espera_ = JanelaProgresso(pai_, QString::fromUtf8(TituloPrograma), rotulo, 0);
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
