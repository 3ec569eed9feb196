// One copy per user: the second copy finds the lock, asks the first to come to the front, and the
// first accepts that request only.
#include "apoio_testes.h"

#include "shell/instancia_unica.h"

#include "base/dialogos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vendrix::shell {
namespace {

QString NomeTeste() { return QStringLiteral("vendrix-teste-%1").arg(getpid()); }

void Envia(const QString& servidor, const QByteArray& dados) {
    QLocalSocket s;
    s.connectToServer(servidor);
    ASSERT_TRUE(s.waitForConnected(2000));
    s.write(dados);
    s.waitForBytesWritten(2000);
    s.disconnectFromServer();
}

TEST(InstanciaUnica, SegundaCopiaPedeParaVirAFrente) {
    teste::GaranteAplicacao();
    InstanciaUnica primeira(NomeTeste());
    ASSERT_TRUE(primeira.Primeira());
    QSignalSpy pedidos(&primeira, &InstanciaUnica::AtivacaoPedida);
    {
        InstanciaUnica segunda(NomeTeste());
        EXPECT_FALSE(segunda.Primeira());
        EXPECT_TRUE(segunda.PedeAtivacao());
    }
    EXPECT_TRUE(pedidos.wait(3000));
    EXPECT_EQ(pedidos.count(), 1);
}

TEST(InstanciaUnica, OutrosPedidosSaoRecusados) {
    teste::GaranteAplicacao();
    InstanciaUnica primeira(NomeTeste());
    ASSERT_TRUE(primeira.Primeira());
    QSignalSpy pedidos(&primeira, &InstanciaUnica::AtivacaoPedida);
    Envia(primeira.NomeServidor(), "SAIR\n");
    Envia(primeira.NomeServidor(), "ATIVAR\nSAIR\n");
    Envia(primeira.NomeServidor(), QByteArray(5000, 'A'));
    EXPECT_FALSE(pedidos.wait(800));
    EXPECT_EQ(pedidos.count(), 0);
    Envia(primeira.NomeServidor(), InstanciaUnica::Pedido());
    EXPECT_TRUE(pedidos.wait(3000));
}

TEST(InstanciaUnica, TravaLiberadaQuandoAPrimeiraTermina) {
    teste::GaranteAplicacao();
    {
        InstanciaUnica primeira(NomeTeste());
        ASSERT_TRUE(primeira.Primeira());
    }
    InstanciaUnica outra(NomeTeste());
    EXPECT_TRUE(outra.Primeira());
}

TEST(InstanciaUnica, SegundaCopiaAvisaESaiSemAbrirNada) {
    teste::GaranteAplicacao();
    InstanciaUnica primeira(NomeTeste());
    DialogosRoteirizados d1;
    ASSERT_FALSE(OutraCopiaAberta(primeira, d1));
    EXPECT_TRUE(d1.Mostradas.empty());
    QSignalSpy pedidos(&primeira, &InstanciaUnica::AtivacaoPedida);
    InstanciaUnica segunda(NomeTeste());
    DialogosRoteirizados d2;
    EXPECT_TRUE(OutraCopiaAberta(segunda, d2));
    ASSERT_EQ(d2.Mostradas.size(), 1u);
    EXPECT_EQ(d2.Mostradas[0].Titulo, "Vendrix já aberto");
    EXPECT_EQ(d2.Mostradas[0].Texto, "Vendrix já se encontra aberto.\rEste aplicativo não será aberto.");
    EXPECT_EQ(d2.Mostradas[0].Icone, Icone::Informacao);
    EXPECT_TRUE(pedidos.wait(3000));
}

TEST(InstanciaUnica, SemCopiaRodandoOPedidoNaoChega) {
    teste::GaranteAplicacao();
    InstanciaUnica sozinha(NomeTeste() + QStringLiteral("-x"));
    EXPECT_FALSE(sozinha.PedeAtivacao(300));
}

// The lock and the socket never live in a folder another user could have planted.
TEST(InstanciaUnica, PastaPrivadaCriadaSoParaODonoERecusadaQuandoPlantada) {
    const QString pai = QDir(QDir::tempPath()).filePath(QStringLiteral("vendrix-pasta-%1").arg(getpid()));
    QDir(pai).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(pai));
    const QString esperada = QDir(pai).filePath(QStringLiteral("vendrix-%1").arg(getuid()));
    const QByteArray local = QFile::encodeName(esperada);

    EXPECT_EQ(PastaPrivada(pai), esperada);
    struct stat st {};
    ASSERT_EQ(::lstat(local.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(PastaPrivada(pai), esperada); // found again as it was left

    ::chmod(local.constData(), 0777); // opened to everyone
    EXPECT_TRUE(PastaPrivada(pai).isEmpty());
    ::rmdir(local.constData());

    const QString alvo = QDir(pai).filePath(QStringLiteral("alvo"));
    ASSERT_TRUE(QDir().mkpath(alvo));
    ::chmod(QFile::encodeName(alvo).constData(), 0700);
    ASSERT_EQ(::symlink(QFile::encodeName(alvo).constData(), local.constData()), 0); // a link to elsewhere
    EXPECT_TRUE(PastaPrivada(pai).isEmpty());
    ::unlink(local.constData());

    { QFile arquivo(esperada); ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly)); } // a file in its place
    EXPECT_TRUE(PastaPrivada(pai).isEmpty());
    QFile::remove(esperada);

    if (::geteuid() == 0) {
        // A folder of another user with the right name and rights.
        ASSERT_EQ(::mkdir(local.constData(), 0700), 0);
        ASSERT_EQ(::chown(local.constData(), 12345, 12345), 0);
        EXPECT_TRUE(PastaPrivada(pai).isEmpty());
    }
    QDir(pai).removeRecursively();
}

} // namespace
} // namespace vendrix::shell
