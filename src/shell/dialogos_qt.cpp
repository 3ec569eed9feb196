/*
 * Turns the program's message descriptions into Qt message boxes. The text's line breaks are
 * normalised, the buttons are built from the message's button set, and the box is widened to fit
 * its title. The button clicked is then mapped back to the program's answer codes. A Yes/No
 * question goes through CaixaPergunta, so that Esc or the window's close button are reported apart
 * from a No.
 */
#include "shell/dialogos_qt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace vendrix::shell {

// "\r\n" is replaced before a lone "\r", so "a\r\nb" becomes "a\nb" rather than "a\n\nb".
QString TextoParaExibir(const std::string& texto) {
    QString s = QString::fromStdString(texto);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

namespace {
QMessageBox::Icon IconeQt(Icone i) {
    switch (i) {
    case Icone::Critico: return QMessageBox::Critical;
    case Icone::Pergunta: return QMessageBox::Question;
    case Icone::Exclamacao: return QMessageBox::Warning;
    case Icone::Informacao: return QMessageBox::Information;
    case Icone::Nenhum: break;
    }
    return QMessageBox::NoIcon;
}

// A question closed without an answer (Esc, the window's close button) is told apart from a No: a
// No may give up work, closing the box must not.
class CaixaPergunta : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    // Set by Esc or by closing a question; Mostra checks it before any clicked button and then
    // answers RespostaCancelar.
    bool SemResposta = false;
    // Only when this is set do Esc and closing count as no answer; the other boxes keep
    // QMessageBox's own handling.
    bool Pergunta = false;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (Pergunta && e->matches(QKeySequence::Cancel)) {
            SemResposta = true;
            reject();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (Pergunta) {
            SemResposta = true;
            // Goes straight to QDialog::closeEvent, bypassing QMessageBox's close handling, so a
            // closed question is recorded only through SemResposta.
            QDialog::closeEvent(e);
            return;
        }
        QMessageBox::closeEvent(e);
    }
};

// The box is made wide enough to show its whole title.
void CabeTitulo(QMessageBox& caixa) {
    auto* grade = qobject_cast<QGridLayout*>(caixa.layout());
    if (!grade) return;
    // The spacer fills a new last row spanning every column; its fixed height adds nothing
    // vertically, while its width sets the box's minimum width.
    grade->addItem(new QSpacerItem(LarguraParaTitulo(caixa.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                   grade->rowCount(), 0, 1, grade->columnCount());
}

} // namespace

int LarguraParaTitulo(const QString& titulo) {
    // The font of MDI sub-window title bars stands in for the title bar's font when measuring.
    const QFont fonte = QApplication::font("QMdiSubWindowTitleBar");
    // Room for the icon and the buttons of the title bar besides the text.
    return QFontMetrics(fonte).horizontalAdvance(titulo) + 160;
}

std::int32_t DialogosQt::Mostra(const Mensagem& m) {
    CaixaPergunta caixa(IconeQt(m.Icone), QString::fromStdString(m.Titulo), TextoParaExibir(m.Texto),
                        QMessageBox::NoButton, pai_);
    caixa.setTextFormat(Qt::PlainText);
    caixa.Pergunta = m.Botoes == Botoes::SimNao;
    QPushButton* primeiro = nullptr;
    QPushButton* segundo = nullptr;
    std::int32_t respostaPrimeiro = RespostaOk, respostaSegundo = RespostaCancelar;
    switch (m.Botoes) {
    case Botoes::Ok: primeiro = caixa.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole); break;
    case Botoes::SimNao:
        primeiro = caixa.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        segundo = caixa.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        respostaPrimeiro = RespostaSim;
        respostaSegundo = RespostaNao;
        break;
    case Botoes::OkCancelar:
        primeiro = caixa.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        segundo = caixa.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        break;
    }
    // BotaoPadrao 2 picks the second button only if there is one; an OK-only box with BotaoPadrao
    // 2 still defaults to OK.
    caixa.setDefaultButton(m.BotaoPadrao == 2 && segundo ? segundo : primeiro);
    // Escape answers with the last button, as closing the box does.
    caixa.setEscapeButton(segundo ? segundo : primeiro);
    // A cursor already overridden (such as a busy cursor) gives way to an arrow while the box
    // waits, then the pushed arrow is popped so the earlier cursor returns.
    const bool cursorTrocado = QApplication::overrideCursor() != nullptr;
    if (cursorTrocado) QApplication::setOverrideCursor(Qt::ArrowCursor);
    CabeTitulo(caixa);
    caixa.exec();
    if (cursorTrocado) QApplication::restoreOverrideCursor();
    // No answer wins over any button; then the button clicked; a box finished with neither answers
    // as its last button, for example RespostaNao for a Yes/No question.
    if (caixa.SemResposta) return RespostaCancelar;
    if (caixa.clickedButton() == segundo && segundo) return respostaSegundo;
    if (caixa.clickedButton() == primeiro) return respostaPrimeiro;
    return segundo ? respostaSegundo : respostaPrimeiro;
}

} // namespace vendrix::shell
