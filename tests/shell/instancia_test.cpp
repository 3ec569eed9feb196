// One copy per user: the second copy finds the lock, asks the first to come to the front, and the
// first accepts that request only.
#include "apoio_testes.h"

#include "shell/instancia_unica.h"

#include "base/dialogos.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QSignalSpy>

#include <gtest/gtest.h>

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

} // namespace
} // namespace vendrix::shell
