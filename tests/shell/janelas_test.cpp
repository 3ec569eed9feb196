// The About box and the progress window.
#include "apoio_testes.h"

#include "shell/entrada.h"
#include "shell/progresso_qt.h"
#include "shell/sobre.h"
#include "shell/versao.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vendrix::shell {
namespace {

TEST(Sobre, VersaoELigacoesSoComEndereco) {
    teste::GaranteAplicacao();
    teste::SonsGravados sons;
    Sobre semEnderecos({}, {}, &sons, nullptr, nullptr);
    semEnderecos.show();
    EXPECT_EQ(semEnderecos.Verso()->text(), QString::fromStdString("Versão " + VersaoPrograma()));
    EXPECT_FALSE(semEnderecos.WebSite()->isVisible());
    EXPECT_FALSE(semEnderecos.Mala()->isVisible());

    int site = 0, mala = 0;
    Sobre sobre(QStringLiteral("www.exemplo.com.br"), QStringLiteral("a@exemplo.com.br"), &sons, [&] { ++site; },
                [&] { ++mala; });
    sobre.show();
    EXPECT_TRUE(sobre.WebSite()->isVisible());
    EXPECT_TRUE(sobre.Mala()->isVisible());
    emit sobre.WebSite()->linkActivated(QStringLiteral("#"));
    emit sobre.Mala()->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(site, 1);
    EXPECT_EQ(mala, 1);
    sobre.Saida()->click();
    EXPECT_FALSE(sobre.isVisible());
    EXPECT_EQ(sons.Tocados, std::vector<int>{8});

    // A click on the picture closes the box too.
    sobre.show();
    QTest::mouseClick(sobre.Imagem(), Qt::LeftButton);
    EXPECT_FALSE(sobre.isVisible());
}

TEST(Frente, JanelaMinimizadaVoltaAoNormal) {
    teste::GaranteAplicacao();
    QWidget janela;
    janela.showMinimized();
    if (!janela.isMinimized()) GTEST_SKIP() << "this platform does not minimize windows";
    TrazParaFrente(&janela);
    EXPECT_FALSE(janela.isMinimized());
    EXPECT_TRUE(janela.isVisible());
    TrazParaFrente(nullptr);
}

TEST(Progresso, JanelaDoCalculoECursorDeEspera) {
    teste::GaranteAplicacao();
    ProgressoQt progresso;
    progresso.Inicia("Cálculo em Andamento", 0);
    ASSERT_NE(progresso.Janela(), nullptr);
    EXPECT_TRUE(progresso.Janela()->isVisible());
    EXPECT_EQ(progresso.Janela()->windowTitle(), QStringLiteral("Cálculo em Andamento"));
    progresso.Avanca(3, "Dimensionando");
    EXPECT_EQ(progresso.Janela()->labelText(), QStringLiteral("Dimensionando"));
    progresso.Termina();
    EXPECT_EQ(progresso.Janela(), nullptr);

    progresso.Ocupado(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    progresso.Ocupado(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // An unbalanced release does not take someone else's cursor away.
    progresso.Ocupado(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace vendrix::shell
