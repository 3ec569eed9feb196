// Saving a drawing: the dialog's file types and starting folder, cancelling, a failed write and a
// successful one.
#include "apoio_testes.h"

#include "shell/gravacao_desenho.h"
#include "shell/traducao_qt.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace vendrix::shell {
namespace {

TEST(GravacaoDesenho, DialogoComSeteTiposE2004PreSelecionado) {
    teste::PastaPrograma p(false);
    auto dialogo = CriaDialogoSalvar(nullptr, p.Arquivo(QStringLiteral("")));
    EXPECT_EQ(dialogo->nameFilters(),
              QStringList({"AutoCAD 2007 (*.dwg)", "AutoCAD 2004 (*.dwg)", "AutoCAD 2000 (*.dwg)", "AutoCAD 14 (*.dwg)",
                           "AutoCAD 2000 (*.dxf)", "AutoCAD 14 (*.dxf)", "Vecad (*.vec)"}));
    EXPECT_EQ(dialogo->selectedNameFilter(), QStringLiteral("AutoCAD 2004 (*.dwg)"));
    EXPECT_EQ(dialogo->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialogo->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialogo->directory().absolutePath(), QDir(p.Dir.path()).absolutePath());

    // Starting from the file of the last save: its folder, with its name proposed.
    QDir(p.Dir.path()).mkpath(QStringLiteral("desenhos"));
    dialogo = CriaDialogoSalvar(nullptr, p.Arquivo(QStringLiteral("desenhos/portico.dxf")));
    EXPECT_EQ(dialogo->directory().absolutePath(), p.Arquivo(QStringLiteral("desenhos")));
    EXPECT_EQ(dialogo->selectedNameFilter(), QStringLiteral("AutoCAD 2004 (*.dwg)"));

    const auto& tipos = TiposArquivoDesenho();
    EXPECT_EQ(tipos[4].Ajuste, AjusteGravacao::VersaoDwg);
    EXPECT_EQ(tipos[4].Valor, 7);
    EXPECT_EQ(tipos[5].Ajuste, AjusteGravacao::VersaoDxf);
    EXPECT_EQ(tipos[5].Valor, 6);
    EXPECT_EQ(tipos[6].Ajuste, AjusteGravacao::FiltroArquivo);
    EXPECT_EQ(tipos[0].Valor, 9);
}

// A name typed without an extension names the file of the chosen type, and that is the file whose
// overwriting the dialog asks about.
TEST(GravacaoDesenho, NomeSemExtensaoLevaADoTipoEscolhido) {
    teste::PastaPrograma p(false);
    auto dialogo = CriaDialogoSalvar(nullptr, p.Arquivo(QStringLiteral("")));
    auto escolhido = [&] { return dialogo->selectedFiles().value(0).toStdString(); };
    dialogo->selectFile(QStringLiteral("portico"));
    EXPECT_EQ(escolhido(), p.Arquivo(QStringLiteral("portico.dwg")).toStdString());
    // The user picks another type in the list.
    auto* tipos = dialogo->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(tipos, nullptr);
    tipos->setCurrentIndex(5);
    emit tipos->activated(5);
    emit tipos->textActivated(tipos->itemText(5));
    EXPECT_EQ(dialogo->selectedNameFilter(), QStringLiteral("AutoCAD 14 (*.dxf)"));
    EXPECT_EQ(escolhido(), p.Arquivo(QStringLiteral("portico.dxf")).toStdString());
    // A name with its own extension keeps it.
    dialogo->selectFile(QStringLiteral("portico.vec"));
    EXPECT_EQ(escolhido(), p.Arquivo(QStringLiteral("portico.vec")).toStdString());
}

TEST(GravacaoDesenho, ArquivoExistenteDigitadoSemExtensaoPedeConfirmacao) {
    teste::PastaPrograma p(false);
    QFile existente(p.Arquivo(QStringLiteral("portico.dwg")));
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.write("desenho anterior");
    existente.close();

    QString pergunta;
    QTimer espera;
    espera.setInterval(10);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* caixa = qobject_cast<QMessageBox*>(modal)) {
            // Refuse the replacement, then give up the dialog.
            espera.stop();
            pergunta = caixa->text();
            auto* dialogo = qobject_cast<QFileDialog*>(caixa->parentWidget());
            caixa->button(QMessageBox::No)->click();
            if (dialogo) QTimer::singleShot(0, dialogo, &QDialog::reject);
        } else if (auto* dialogo = qobject_cast<QFileDialog*>(modal); dialogo && !dialogo->property("digitado").toBool()) {
            dialogo->setProperty("digitado", true);
            dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("portico"));
            QMetaObject::invokeMethod(dialogo, "accept", Qt::QueuedConnection);
        } else if (!modal) {
            espera.stop();
        }
    });
    espera.start();
    int indice = 0;
    QString arquivo;
    const bool escolheu = EscolhaComDialogo(nullptr)(p.Arquivo(QStringLiteral("")), indice, arquivo);
    espera.stop();
    EXPECT_NE(pergunta.indexOf(QStringLiteral("portico.dwg")), -1) << "no question before replacing portico.dwg";
    EXPECT_FALSE(escolheu) << arquivo.toStdString();
}

// The dialog's own texts, its question before replacing a file among them, in Portuguese.
TEST(GravacaoDesenho, TextosDoProprioDialogoEmPortugues) {
    teste::GaranteAplicacao();
    const char* pergunta = "%1 already exists.\nDo you want to replace it?";
    std::unique_ptr<QTranslator> traducao = TraducaoQt();
    if (!traducao) GTEST_SKIP() << "Qt's Portuguese translations are not installed";
    QCoreApplication::installTranslator(traducao.get());
    const QString texto = QCoreApplication::translate("QFileDialog", pergunta);
    QCoreApplication::removeTranslator(traducao.get());
    EXPECT_NE(texto, QString::fromLatin1(pergunta));
    EXPECT_NE(texto.indexOf(QStringLiteral("%1")), -1);
}

class Gravacao : public ::testing::Test {
protected:
    teste::PastaPrograma p{false};
    QString inicioVisto;
    std::vector<std::pair<int, QString>> gravados;
    bool cancela = false;
    bool falha = false;

    void Grava(int indice, const QString& arquivo) {
        EscolhaArquivoDesenho escolha = [&, indice, arquivo](const QString& inicio, int& i, QString& a) {
            inicioVisto = inicio;
            if (cancela) return false;
            i = indice;
            a = arquivo;
            return true;
        };
        GravadorDesenho gravador = [&](int i, const QString& a, QString& erro) {
            gravados.push_back({i, a});
            if (falha) erro = QStringLiteral("Permissão negada");
            return !falha;
        };
        GravandoDesenho(*p.Cfg, QString::fromStdString(p.Caminho()), escolha, gravador, p.Dialogos);
    }
};

TEST_F(Gravacao, PrimeiraVezComecaNaPastaDoProgramaEGuardaOArquivo) {
    Grava(5, QStringLiteral("/tmp/portico.dxf"));
    EXPECT_EQ(inicioVisto, QString::fromStdString(p.Caminho()));
    ASSERT_EQ(gravados.size(), 1u);
    EXPECT_EQ(gravados[0], std::make_pair(5, QStringLiteral("/tmp/portico.dxf")));
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::Diretorio), QStringLiteral("/tmp/portico.dxf"));
    Grava(7, QStringLiteral("/tmp/b.vec"));
    EXPECT_EQ(inicioVisto, QStringLiteral("/tmp/portico.dxf"));
}

TEST_F(Gravacao, CancelarNaoGravaNemMudaODiretorio) {
    p.Cfg->Grava(Grupo::Usuario, Chave::Diretorio, QStringLiteral("/x/y.dwg"));
    cancela = true;
    Grava(2, QStringLiteral("/tmp/a.dwg"));
    EXPECT_TRUE(gravados.empty());
    EXPECT_TRUE(p.Dialogos.Mostradas.empty());
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::Diretorio), QStringLiteral("/x/y.dwg"));
}

TEST_F(Gravacao, FalhaNaGravacaoAvisaEMantemODiretorio) {
    p.Cfg->Grava(Grupo::Usuario, Chave::Diretorio, QStringLiteral("/x/y.dwg"));
    falha = true;
    Grava(2, QStringLiteral("/sem/permissao.dwg"));
    ASSERT_EQ(p.Dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.Dialogos.Mostradas[0].Titulo, "Salvar como");
    EXPECT_EQ(p.Dialogos.Mostradas[0].Texto,
              "Não foi possível gravar o desenho no arquivo\r/sem/permissao.dwg\rPermissão negada");
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::Diretorio), QStringLiteral("/x/y.dwg"));
}

} // namespace
} // namespace vendrix::shell
