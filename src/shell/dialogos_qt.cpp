#include "shell/dialogos_qt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vendrix::shell {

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
} // namespace

std::int32_t DialogosQt::Mostra(const Mensagem& m) {
    QMessageBox caixa(IconeQt(m.Icone), QString::fromStdString(m.Titulo), TextoParaExibir(m.Texto), QMessageBox::NoButton,
                      pai_);
    caixa.setTextFormat(Qt::PlainText);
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
    caixa.setDefaultButton(m.BotaoPadrao == 2 && segundo ? segundo : primeiro);
    // Escape answers with the last button, as closing the box does.
    caixa.setEscapeButton(segundo ? segundo : primeiro);
    const bool cursorTrocado = QApplication::overrideCursor() != nullptr;
    if (cursorTrocado) QApplication::setOverrideCursor(Qt::ArrowCursor);
    caixa.exec();
    if (cursorTrocado) QApplication::restoreOverrideCursor();
    if (caixa.clickedButton() == segundo && segundo) return respostaSegundo;
    if (caixa.clickedButton() == primeiro) return respostaPrimeiro;
    return segundo ? respostaSegundo : respostaPrimeiro;
}

} // namespace vendrix::shell
