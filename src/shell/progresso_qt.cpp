#include "shell/progresso_qt.h"

#include "base/espera.h"
#include "base/contexto.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProgressDialog>
#include <QThread>
#include <QWindow>

#include <functional>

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

// The text of a wait must be on the screen before the routine sleeps: the window, laid out with its
// text at its size, is put up, and once the window system has it up it is painted at once rather
// than when the routine next lets events run. `processa` lets the window's events run.
void PintaJa(QWidget& janela, const std::function<void()>& processa) {
    janela.show();
    janela.raise();
    QElapsedTimer espera;
    espera.start();
    while (janela.windowHandle() && !janela.windowHandle()->isExposed() && espera.elapsed() < 300) {
        processa();
        QThread::msleep(2);
    }
    janela.repaint();
    processa();
}

bool EntradaDoUsuario(QEvent::Type tipo) {
    switch (tipo) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove: return true;
    default: return false;
    }
}

} // namespace

// While a wait lasts, the keys and clicks the window system hands over are taken and thrown away:
// the routine that waits lets no input run, and what the user did meanwhile must not run once it
// goes on. Held back instead, they would all run then.
class ProgressoQt::DescartaEntrada : public QObject {
public:
    DescartaEntrada() { QCoreApplication::instance()->installEventFilter(this); }
    ~DescartaEntrada() override {
        // What is still queued from the wait is taken now, while it is still thrown away.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override { return EntradaDoUsuario(e->type()); }
};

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

void ProgressoQt::Espera(const std::string& texto) { Espera(texto, {}); }

void ProgressoQt::Espera(const std::string& texto, const std::string& titulo) {
    if (esperando_) {
        ProcessaEventos();
        return;
    }
    const QString rotulo = QString::fromStdString(texto);
    QProgressDialog* janela = janela_.get();
    rotuloAnterior_ = janela ? janela->labelText() : QString();
    descarte_ = std::make_unique<DescartaEntrada>();
    esperando_ = true;
    try {
        if (janela) {
            // A window resized while it is up shows first at its old size, empty, until the window
            // system catches up: the calculation's window leaves the screen, takes the wait's text
            // and the size it needs, and comes back laid out.
            janela->hide();
            janela->setLabelText(rotulo);
        } else {
            espera_ = JanelaProgresso(pai_, QString::fromStdString(titulo.empty() ? TituloPrograma : titulo), rotulo, 0);
            janela = espera_.get();
        }
        PintaJa(*janela, [this] { ProcessaEventos(); });
    } catch (...) {
        // A wait whose window failed to open leaves nothing of it behind, least of all the filter
        // that drops every key and click.
        EsperaTerminada();
        throw;
    }
}

void ProgressoQt::EsperaTerminada() {
    if (!esperando_) return;
    esperando_ = false;
    descarte_.reset();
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

void ProgressoQt::ProcessaEventos() {
    // During a wait input is taken as it comes, to be thrown away; otherwise it waits for the routine.
    QCoreApplication::processEvents(esperando_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

} // namespace vendrix::shell
