// The update check: reading Atualizacao.txt, the notice text, and whole checks against an FTP server
// started on 127.0.0.1 (newer, same, malformed, missing, server down, slow, too large, wrong password).
#include "apoio_testes.h"

#include "shell/atualizacao.h"
#include "shell/aviso_atualizacao.h"
#include "shell/entrada.h"
#include "shell/principal.h"
#include "shell/versao.h"

#include "data/banco_dados.h"

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace vendrix::shell {
namespace {

// Seven markers: version, a non-empty check line, date, comment, a free block, importance, a free block.
QString ArquivoAtualizacao(const QString& versao, const QString& data = QStringLiteral("15-03-2015")) {
    return versao + QStringLiteral("\r\n[1]\r\nok\r\n[2]\r\n") + data +
           QStringLiteral("\r\n[3]\r\nCorreções no cálculo\r\ndo tirante.\r\n[4]\r\n\r\n[5]\r\nAlta\r\n[6]\r\n[7]\r\n");
}

TEST(LeituraAtualizacao, BlocosDoArquivoDeSeteMarcadores) {
    const QString arquivo = ArquivoAtualizacao(QStringLiteral(" 2.5.0 "));
    EXPECT_EQ(NumeroBlocos(arquivo), 6);
    DadosAtualizacao d;
    LeAtualizacao(arquivo, d);
    EXPECT_EQ(d.NovaVersao, "2.5.0");
    EXPECT_EQ(d.DataVersao, "15-03-2015\r\n");
    EXPECT_EQ(d.ComentarioVersao, "Correções no cálculo\r\ndo tirante.\r\n");
    EXPECT_EQ(d.ImportanciaVersao, "Alta\r\n");
    const QString texto = DescricaoAtualizacao("2.4.1", d);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("A versão em uso é 2.4.1 e a nova versão disponível é 2.5.0\r\n"
                                                "A data da nova versão é de 15-03-2015\r\n\r\n"
                                                "Comentário sobre nova versão:\r\n\r\n")));
    EXPECT_TRUE(texto.endsWith(QStringLiteral("Grau de Importância: Alta\r\n")));
}

TEST(LeituraAtualizacao, ArquivosIncompletos) {
    DadosAtualizacao d;
    d.DataVersao = "antiga";
    LeAtualizacao(QStringLiteral("2.5.0\r\nsem marcadores\r\n"), d);
    EXPECT_TRUE(d.NovaVersao.empty());
    EXPECT_TRUE(d.DataVersao.empty());
    EXPECT_EQ(NumeroBlocos({}), -1);
    // An empty version block stops the reading.
    LeAtualizacao(ArquivoAtualizacao(QStringLiteral("   ")), d);
    EXPECT_TRUE(d.NovaVersao.empty());
    // An empty check block: the version is read, the rest is not.
    LeAtualizacao(QStringLiteral("3.0.0\r\n[1]\r\n[2]\r\nd\r\n[3]\r\nc\r\n[4]\r\n[5]\r\ni\r\n[6]\r\n[7]\r\n"), d);
    EXPECT_EQ(d.NovaVersao, "3.0.0");
    EXPECT_TRUE(d.DataVersao.empty());
    // A bare line feed or carriage return ends a line too.
    LeAtualizacao(QStringLiteral("4.1.0\n[1]\nx\n[2]\rd\r[3]\nc\n[4]\n[5]\ni\n[6]\n[7]\n"), d);
    EXPECT_EQ(d.NovaVersao, "4.1.0");
    EXPECT_EQ(d.DataVersao, "d\r\n");
}

class ServidorFtp : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(p.Dir.path()).mkpath(QStringLiteral("Updates"));
        QDir(pastaServidor.path()).mkpath(QStringLiteral("download"));
    }
    void TearDown() override {
        if (servidor.state() != QProcess::NotRunning) {
            servidor.kill();
            servidor.waitForFinished(2000);
        }
    }
    // Starts the server and reads the port it prints first. A loaded machine may take long to start
    // it: the wait ends with that line or with the server's end, never at a time. A server that ended
    // first, or printed no port, fails the test once with what it said, and the test ends there:
    //     if (!Inicia()) return;
    [[nodiscard]] bool Inicia(const QStringList& extras = {}) {
        QStringList argumentos{QStringLiteral(VENDRIX_SERVIDOR_FTP), QStringLiteral("--pasta"), pastaServidor.path(),
                               QStringLiteral("--usuario"), QStringLiteral("vendrix"), QStringLiteral("--senha"),
                               QStringLiteral("segredo")};
        argumentos += extras;
        if (retido) argumentos += QStringLiteral("--retido");
        servidor.setProgram(QStringLiteral("/usr/bin/python3"));
        // The server needs a current folder that exists (other tests leave theirs deleted).
        servidor.setWorkingDirectory(pastaServidor.path());
        servidor.setArguments(argumentos);
        servidor.start();
        // A server held back is let go by the first event the wait for its port delivers: it can say
        // its port only once that wait is under way.
        if (retido)
            QMetaObject::invokeMethod(
                &servidor,
                [this] {
                    soltoNaEspera = esperando;
                    servidor.write("vai\n");
                },
                Qt::QueuedConnection);
        const QByteArray linha = LinhaDoServidor();
        porta = linha.toInt();
        if (porta > 0) return true;
        if (servidor.state() != QProcess::NotRunning) servidor.kill();
        servidor.waitForFinished(-1);
        const QString como = servidor.error() == QProcess::FailedToStart ? servidor.errorString()
                             : !linha.isEmpty() ? QStringLiteral("it printed \"%1\" for its port").arg(QString::fromUtf8(linha))
                             : servidor.exitStatus() == QProcess::CrashExit
                                 ? QStringLiteral("it was ended by a signal")
                                 : QStringLiteral("it ended with exit code %1").arg(servidor.exitCode());
        ADD_FAILURE() << "The FTP server did not start: " << como.toStdString() << "; its errors:\n"
                      << servidor.readAllStandardError().toStdString();
        return false;
    }
    // The server's next line, waited for until it comes or the server ends, never for a time; empty
    // when it ended first.
    QByteArray LinhaDoServidor() {
        QEventLoop espera;
        const auto confere = [&] {
            if (servidor.canReadLine() || servidor.state() == QProcess::NotRunning) espera.quit();
        };
        QObject::connect(&servidor, &QProcess::readyReadStandardOutput, &espera, confere);
        QObject::connect(&servidor, &QProcess::stateChanged, &espera, confere);
        QObject::connect(&servidor, &QProcess::finished, &espera, confere);
        if (!servidor.canReadLine() && servidor.state() != QProcess::NotRunning) {
            esperando = true;
            espera.exec();
            esperando = false;
        }
        return servidor.canReadLine() ? servidor.readLine().trimmed() : QByteArray();
    }
    void Publica(const QByteArray& conteudo) {
        QFile f(QDir(pastaServidor.path()).filePath(QStringLiteral("download/Atualizacao.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    AcessoFtp Acesso(const QString& senha = QStringLiteral("segredo")) const {
        return {QStringLiteral("127.0.0.1:%1").arg(porta), QStringLiteral("vendrix"), senha};
    }
    void Verifica(const AcessoFtp& acesso) {
        VerificaAtualizacao(d, acesso, p.Arquivo(QStringLiteral("Updates")), limites);
    }
    QByteArray Local() const {
        QFile f(p.Arquivo(QStringLiteral("Updates/Atualizacao.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList SobrasEmUpdates() const {
        QStringList nomes = QDir(p.Arquivo(QStringLiteral("Updates"))).entryList(QDir::Files);
        nomes.removeAll(QStringLiteral("Atualizacao.txt"));
        return nomes;
    }

    teste::PastaPrograma p{false};
    QTemporaryDir pastaServidor;
    QProcess servidor;
    bool retido = false;        // the server listens only when let go, as on a machine loaded at its start
    bool esperando = false;     // the test waits for the server's next line
    bool soltoNaEspera = false; // the server held back was let go while the test waited for its port
    int porta = 0;
    LimitesBusca limites;
    DadosAtualizacao d;
};

TEST_F(ServidorFtp, VersaoMaisNova) {
    if (!Inicia()) return;
    Publica(ArquivoAtualizacao(QStringLiteral("2.10.0")).toUtf8());
    Verifica(Acesso());
    EXPECT_EQ(d.ErroFtp, Falso);
    EXPECT_EQ(d.NovaVersao, "2.10.0");
    EXPECT_EQ(d.ImportanciaVersao, "Alta\r\n");
    EXPECT_TRUE(VersaoMaisNova(d.NovaVersao, "2.9.0"));
    EXPECT_TRUE(Local().startsWith("2.10.0"));
    EXPECT_TRUE(SobrasEmUpdates().isEmpty());
}

// A server that ends before it says its port fails the test once, with what it said; the test goes
// no further.
TEST_F(ServidorFtp, ServidorQueNaoComecaFalhaOTesteUmaVezDizendoPorque) {
    bool comecou = true;
    EXPECT_NONFATAL_FAILURE(comecou = Inicia({QStringLiteral("--opcao-desconhecida")}),
                            "unrecognized arguments: --opcao-desconhecida");
    EXPECT_FALSE(comecou);
}

// A machine so loaded that the server says its port only after a long while: it is waited for,
// however long, and the check runs against it. The server here says its port only once let go, from
// within the test's wait for it.
TEST_F(ServidorFtp, ServidorDemoradoEEsperadoAteDizerSuaPorta) {
    retido = true;
    if (!Inicia()) return;
    EXPECT_TRUE(soltoNaEspera);
    Publica(ArquivoAtualizacao(QStringLiteral("2.10.0")).toUtf8());
    Verifica(Acesso());
    EXPECT_EQ(d.ErroFtp, Falso);
    EXPECT_EQ(d.NovaVersao, "2.10.0");
}

TEST_F(ServidorFtp, MesmaVersao) {
    if (!Inicia()) return;
    Publica(ArquivoAtualizacao(QString::fromStdString(VersaoPrograma())).toUtf8());
    Verifica(Acesso());
    EXPECT_EQ(d.ErroFtp, Falso);
    EXPECT_FALSE(VersaoMaisNova(d.NovaVersao, VersaoPrograma()));
}

TEST_F(ServidorFtp, ArquivoMalFormado) {
    if (!Inicia()) return;
    Publica(QByteArray("<html>nada aqui</html>\r\n"));
    Verifica(Acesso());
    EXPECT_EQ(d.ErroFtp, Falso);
    EXPECT_TRUE(d.NovaVersao.empty());
    Publica(ArquivoAtualizacao(QStringLiteral("versão nova!")).toUtf8());
    Verifica(Acesso());
    EXPECT_EQ(d.ErroFtp, Falso);
    EXPECT_FALSE(VersaoMaisNova(d.NovaVersao, "0.0.1"));
}

TEST_F(ServidorFtp, ArquivoAusenteNaoLeACopiaAntiga) {
    if (!Inicia()) return;
    QFile antigo(p.Arquivo(QStringLiteral("Updates/Atualizacao.txt")));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write(ArquivoAtualizacao(QStringLiteral("9.9.9")).toUtf8());
    antigo.close();
    Verifica(Acesso());
    EXPECT_EQ(d.ErroFtp, Verdadeiro);
    EXPECT_TRUE(d.NovaVersao.empty());
    EXPECT_TRUE(Local().startsWith("9.9.9"));
    EXPECT_TRUE(SobrasEmUpdates().isEmpty());
}

TEST_F(ServidorFtp, SenhaErradaFalha) {
    if (!Inicia()) return;
    Publica(ArquivoAtualizacao(QStringLiteral("2.0.0")).toUtf8());
    Verifica(Acesso(QStringLiteral("errada")));
    EXPECT_EQ(d.ErroFtp, Verdadeiro);
}

TEST_F(ServidorFtp, ServidorForaDoArEDepoisNoAr) {
    // Nothing listens on port 1 of the loopback.
    Verifica({QStringLiteral("127.0.0.1:1"), QStringLiteral("vendrix"), QStringLiteral("segredo")});
    EXPECT_EQ(d.ErroFtp, Verdadeiro);
    Verifica({});
    EXPECT_EQ(d.ErroFtp, Verdadeiro);
    Verifica({QStringLiteral("127.0.0.1/../x"), {}, {}});
    EXPECT_EQ(d.ErroFtp, Verdadeiro);
    // A later check reports on its own result.
    if (!Inicia()) return;
    Publica(ArquivoAtualizacao(QStringLiteral("2.0.0")).toUtf8());
    Verifica(Acesso());
    EXPECT_EQ(d.ErroFtp, Falso);
    EXPECT_EQ(d.NovaVersao, "2.0.0");
}

// A server that accepts the connection and never answers: the check gives up at its limit for an
// answer and lets the connection go, which the server says.
TEST_F(ServidorFtp, ServidorMudoTerminaNoPrazo) {
    if (!Inicia({QStringLiteral("--mudo")})) return;
    limites.SegundosConexao = 1;
    Verifica(Acesso());
    EXPECT_EQ(d.ErroFtp, Verdadeiro);
    EXPECT_EQ(LinhaDoServidor(), "fechada");
}

// A server that sends the file's first block and holds the rest: the check gives up at its limit for
// the whole transfer, the windows kept repainting meanwhile, and lets the transfer go unfinished, which
// the server says; nothing of it is left in Updates.
TEST_F(ServidorFtp, ServidorLentoTerminaNoPrazoSemTrocarOArquivo) {
    if (!Inicia({QStringLiteral("--retem")})) return;
    QByteArray grande = ArquivoAtualizacao(QStringLiteral("7.0.0")).toUtf8();
    grande += QByteArray(20 * 1024, ' ');
    Publica(grande);
    int eventos = 0;
    limites.ProcessaEventos = [&] { ++eventos; };
    limites.SegundosTotal = 1;
    Verifica(Acesso());
    EXPECT_EQ(d.ErroFtp, Verdadeiro);
    EXPECT_EQ(LinhaDoServidor(), "incompleto");
    EXPECT_GT(eventos, 0);
    EXPECT_TRUE(Local().isEmpty());
    EXPECT_TRUE(SobrasEmUpdates().isEmpty());
}

TEST_F(ServidorFtp, ArquivoMaiorQueOLimiteERecusado) {
    if (!Inicia()) return;
    QByteArray grande = ArquivoAtualizacao(QStringLiteral("7.0.0")).toUtf8();
    grande += QByteArray(70 * 1024, 'x');
    Publica(grande);
    Verifica(Acesso());
    EXPECT_EQ(d.ErroFtp, Verdadeiro);
    EXPECT_TRUE(d.NovaVersao.empty());
    EXPECT_TRUE(Local().isEmpty());
    EXPECT_TRUE(SobrasEmUpdates().isEmpty());
}

TEST_F(ServidorFtp, ComandoChecarAvisaEEncerraQuandoAceita) {
    if (!Inicia()) return;
    p.CriaBanco();
    ASSERT_TRUE(AbreBancoDados(p.Ctx));
    p.Cfg->Grava(Grupo::Usuario, Chave::ServidorFtp, Acesso().Servidor);
    p.Cfg->Grava(Grupo::Usuario, Chave::UsuarioFtp, QStringLiteral("vendrix"));
    p.Cfg->Grava(Grupo::Usuario, Chave::SenhaFtp, QStringLiteral("segredo"));
    Principal janela(p.Ctx, p.Estado, *p.Cfg);
    janela.DefineLimitesAtualizacao(limites);
    janela.Carrega();
    janela.show();

    // Same version: the up-to-date message.
    Publica(ArquivoAtualizacao(QString::fromStdString(VersaoPrograma())).toUtf8());
    janela.Menu_ExecutaComando(QStringLiteral("ID_Checar"));
    ASSERT_EQ(p.Dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.Dialogos.Mostradas[0].Texto, "Você está utilizando a versão mais recente do Vendrix.");
    EXPECT_EQ(p.Dialogos.Mostradas[0].Titulo, "Vendrix");
    EXPECT_EQ(p.Dialogos.Mostradas[0].Icone, Icone::Informacao);
    EXPECT_TRUE(janela.isVisible());

    // A newer version: the notice; declining keeps the program open.
    Publica(ArquivoAtualizacao(QStringLiteral("99.0.0")).toUtf8());
    QString descricao;
    teste::NaProximaJanelaModal([&](QWidget* w) {
        auto* aviso = qobject_cast<Atualiza*>(w);
        ASSERT_NE(aviso, nullptr);
        descricao = aviso->TextoA()->toPlainText();
        aviso->Comando(1)->click();
    });
    janela.Menu_ExecutaComando(QStringLiteral("ID_Checar"));
    EXPECT_TRUE(descricao.startsWith(QStringLiteral("A versão em uso é ") + QString::fromStdString(VersaoPrograma()) +
                                     QStringLiteral(" e a nova versão disponível é 99.0.0\n")));
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(p.Dialogos.Mostradas.size(), 1u);

    // Accepting ends the program.
    teste::NaProximaJanelaModal([](QWidget* w) { qobject_cast<Atualiza*>(w)->Comando(0)->click(); });
    janela.Menu_ExecutaComando(QStringLiteral("ID_Checar"));
    EXPECT_EQ(p.Estado.AtualizacaoAceita, Verdadeiro);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(p.Ctx.BancoDados, nullptr);
}

// At start-up the notice comes before the main window, and F1 on it still opens its help page.
TEST_F(ServidorFtp, NoInicioVersaoNovaMostraOAvisoComAjudaESegue) {
    if (!Inicia()) return;
    p.CriaBanco();
    Publica(ArquivoAtualizacao(QStringLiteral("99.0.0")).toUtf8());
    p.Cfg->GravaInteiro(Grupo::Usuario, Chave::DicaSetada, 0);
    p.Cfg->GravaInteiro(Grupo::Usuario, Chave::Atualizacao, -1);
    p.Cfg->Grava(Grupo::Usuario, Chave::ServidorFtp, Acesso().Servidor);
    p.Cfg->Grava(Grupo::Usuario, Chave::UsuarioFtp, QStringLiteral("vendrix"));
    p.Cfg->Grava(Grupo::Usuario, Chave::SenhaFtp, QStringLiteral("segredo"));
    QDir(p.Dir.path()).mkpath(QStringLiteral("Help"));
    QFile pagina(p.Arquivo(QStringLiteral("Help/7000.html")));
    ASSERT_TRUE(pagina.open(QIODevice::WriteOnly));
    pagina.close();
    Entrada entrada(p.Ctx, p.Estado, *p.Cfg);
    entrada.MostraSplash = false;
    entrada.LimitesAtualizacao = limites;
    std::vector<QUrl> abertos;
    entrada.Abridor = [&](const QUrl& u) {
        abertos.push_back(u);
        return true;
    };
    bool principalAberta = true;
    teste::NaProximaJanelaModal([&](QWidget* w) {
        auto* aviso = qobject_cast<Atualiza*>(w);
        ASSERT_NE(aviso, nullptr);
        principalAberta = entrada.JanelaPrincipal() != nullptr;
        QTest::keyClick(aviso, Qt::Key_F1);
        aviso->Comando(1)->click();
    });
    ASSERT_TRUE(entrada.Form_Load());
    EXPECT_FALSE(principalAberta);
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos[0], QUrl::fromLocalFile(p.Arquivo(QStringLiteral("Help/7000.html"))));
    EXPECT_EQ(p.Estado.AtualizacaoAceita, Falso);
    ASSERT_NE(entrada.JanelaPrincipal(), nullptr);
    EXPECT_TRUE(entrada.JanelaPrincipal()->isVisible());
    EXPECT_TRUE(p.Dialogos.Mostradas.empty());
    entrada.JanelaPrincipal()->close();
}

TEST(AvisoAtualizacao, FecharPelaCaixaGuardaAOpcaoEMantemAEscolha) {
    teste::PastaPrograma p(false);
    p.Cfg->GravaInteiro(Grupo::Usuario, Chave::Atualizacao, -1);
    Booleano16 aceita = Verdadeiro;
    Atualiza aviso(*p.Cfg, aceita, QStringLiteral("<b>texto</b>\r\nlinha 2"), nullptr);
    aviso.show();
    EXPECT_TRUE(aviso.Checar()->isChecked());
    EXPECT_EQ(aviso.TextoA()->toPlainText(), QStringLiteral("<b>texto</b>\nlinha 2"));
    aviso.Checar()->setChecked(false);
    aviso.close();
    EXPECT_EQ(aceita, Verdadeiro);
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::Atualizacao), QStringLiteral("0"));
}

} // namespace
} // namespace vendrix::shell
