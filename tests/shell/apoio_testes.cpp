/*
 * Sets up what the shell tests share: one QApplication made on demand, a temporary program folder
 * whose context is wired to scripted dialogs and recorded sounds, and helpers that act on the next
 * modal window and read CRLF text files. PastaPrograma makes Dados/ and, unless told not to, a
 * blank database at Dados/Dezavaza.mdb. Executa opens that file directly. The destructor closes
 * whatever database the context holds.
 */
#include "apoio_testes.h"

#include "shell/versao.h"

#include "data/banco_dados.h"
#include "dbengine/database.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace vendrix::shell::teste {

void GaranteAplicacao() {
    if (QApplication::instance()) return;
    // Static because QApplication needs argc and argv to stay valid for its whole life.
    static int argc = 1;
    static char nome[] = "shell_tests";
    static char* argv[] = {nome, nullptr};
    // Kept for the life of the test program.
    new QApplication(argc, argv);
    // Closing a test's last window then does not ask the application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
}

PastaPrograma::PastaPrograma(bool comBanco) {
    GaranteAplicacao();
    QDir(Dir.path()).mkpath(QStringLiteral("Dados"));
    Cfg = std::make_unique<Configuracoes>(Dir.filePath(QStringLiteral("opcoes.ini")));
    Ctx.CaminhoPrograma = Caminho();
    Estado.VersaoPrograma = shell::VersaoPrograma();
    Ctx.dialogos = &Dialogos;
    Ctx.sons = &Sons;
    if (comBanco) CriaBanco();
}

PastaPrograma::~PastaPrograma() { FechaBancoDados(Ctx); }

std::string PastaPrograma::Caminho() const { return Dir.path().toStdString() + "/"; }

QString PastaPrograma::Arquivo(const QString& relativo) const { return Dir.filePath(relativo); }

// Uses its own dialogs and context, so creation leaves Ctx and the recorded messages of Dialogos
// untouched; a failed creation fails the test and returns.
void PastaPrograma::CriaBanco() {
    DialogosRoteirizados d;
    ContextoBase base;
    base.CaminhoPrograma = Caminho();
    base.dialogos = &d;
    ASSERT_TRUE(CriaBancoDados(base, Caminho() + "Dados/Dezavaza.mdb"));
}

void PastaPrograma::Executa(const std::string& sql) {
    auto banco = db::Database::Open(Caminho() + "Dados/Dezavaza.mdb");
    banco->Execute(sql);
    banco->Close();
}

// Polls every 10 ms, so the action runs only while an event loop turns, such as the modal's own
// exec. The timer stops before the action runs, so it fires once, and deleteLater frees it.
void NaProximaJanelaModal(std::function<void(QWidget*)> acao) {
    auto* espera = new QTimer;
    espera->setInterval(10);
    QObject::connect(espera, &QTimer::timeout, [espera, acao] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            espera->stop();
            espera->deleteLater();
            acao(modal);
        }
    });
    espera->start();
}

std::vector<std::string> LinhasArquivo(const QString& arquivo) {
    QFile f(arquivo);
    std::vector<std::string> linhas;
    if (!f.open(QIODevice::ReadOnly)) return linhas;
    const QByteArray tudo = f.readAll();
    // "a\r\nb\r\n" splits into "a\r", "b\r" and "".
    for (const QByteArray& l : tudo.split('\n')) linhas.push_back(l.toStdString());
    // The file ends with a line end: the piece after it is no line.
    if (!linhas.empty() && linhas.back().empty()) linhas.pop_back();
    for (auto& l : linhas) {
        EXPECT_TRUE(!l.empty() && l.back() == '\r') << "line without carriage return";
        // A line that lacks the carriage return fails the expectation but is kept as it is.
        if (!l.empty() && l.back() == '\r') l.pop_back();
    }
    return linhas;
}

} // namespace vendrix::shell::teste
