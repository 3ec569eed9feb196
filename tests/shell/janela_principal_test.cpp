// The main window as the user meets it: its place on the screen, the record counter in a panel of
// its own, help with no browser, what's-this texts on the tools and the pop-up menu's window.
#include "apoio_testes.h"

#include "shell/posicao_janela.h"
#include "shell/principal.h"

#include "data/banco_dados.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWhatsThis>

#include <gtest/gtest.h>

namespace vendrix::shell {
namespace {

TEST(PosicaoJanela, CabeNaAreaDisponivel) {
    const QRect area(0, 0, 1600, 970); // a 1600 x 1000 screen less a 30-pixel panel
    const QMargins moldura(4, 30, 4, 4);
    struct Caso {
        std::optional<PosicaoJanela> guardada;
        QMargins moldura;
        QPoint canto;
        QSize tamanho;
    };
    const Caso casos[] = {
        // First start: the frame fills the area, title bar included.
        {std::nullopt, moldura, {0, 0}, {1592, 936}},
        {std::nullopt, QMargins(), {0, 0}, {1600, 970}},
        // A saved place on the screen stays as it was.
        {PosicaoJanela{{100, 80}, {800, 600}}, moldura, {100, 80}, {800, 600}},
        // Off the right and bottom edges: slid back.
        {PosicaoJanela{{1500, 900}, {800, 600}}, moldura, {792, 336}, {800, 600}},
        // Off the left and top (a screen that is gone): slid back.
        {PosicaoJanela{{-3000, -50}, {800, 600}}, moldura, {0, 0}, {800, 600}},
        // Larger than the area: shrunk to it.
        {PosicaoJanela{{0, 0}, {2400, 1400}}, moldura, {0, 0}, {1592, 936}},
    };
    for (const auto& c : casos) {
        const PosicaoJanela p = PosicionaJanela(c.guardada, area, c.moldura);
        EXPECT_EQ(p.Canto, c.canto);
        EXPECT_EQ(p.Tamanho, c.tamanho);
        const QRect quadro(p.Canto, p.Tamanho.grownBy(c.moldura));
        EXPECT_TRUE(area.contains(quadro)) << quadro.x() << "," << quadro.y() << " " << quadro.width() << "x"
                                           << quadro.height();
    }
}

class PrincipalNaTela : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AbreBancoDados(p.Ctx)); }
    teste::PastaPrograma p;
};

TEST_F(PrincipalNaTela, PrimeiroInicioCabeNaTela) {
    for (bool guardada : {false, true}) {
        if (guardada) {
            p.Cfg->GravaInteiro(Grupo::Posicao, Chave::MainLeft, 5000);
            p.Cfg->GravaInteiro(Grupo::Posicao, Chave::MainTop, 4000);
            p.Cfg->GravaInteiro(Grupo::Posicao, Chave::MainWidth, 700);
            p.Cfg->GravaInteiro(Grupo::Posicao, Chave::MainHeight, 500);
        }
        Principal janela(p.Ctx, p.Estado, *p.Cfg);
        janela.Carrega();
        // The first start leaves the frame to the window system, which fits it, title bar included,
        // into the available area.
        EXPECT_EQ(janela.isMaximized(), !guardada);
        janela.show();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        const QRect area = janela.screen()->availableGeometry();
        const QRect quadro = janela.frameGeometry();
        EXPECT_TRUE(area.contains(quadro)) << quadro.x() << "," << quadro.y() << " " << quadro.width() << "x"
                                           << quadro.height();
        if (guardada) {
            EXPECT_EQ(janela.size(), QSize(700, 500));
        }
        // The status bar, with the record counter, stands inside the area.
        const QRect barra(janela.statusBar()->mapToGlobal(QPoint(0, 0)), janela.statusBar()->size());
        EXPECT_TRUE(area.contains(barra)) << barra.y() << "+" << barra.height();
        const QString pasta = qEnvironmentVariable("VENDRIX_CAPTURAS");
        if (!guardada && !pasta.isEmpty() && QDir().mkpath(pasta))
            janela.grab().save(QDir(pasta).filePath(QStringLiteral("principal_primeiro_inicio.png")));
    }
}

TEST_F(PrincipalNaTela, ContadorDeRegistrosTemPainelProprio) {
    Principal janela(p.Ctx, p.Estado, *p.Cfg);
    janela.show();
    janela.MostraPosicaoRegistro(QStringLiteral("Registro 2/5"));
    emit janela.Ferramentas().Ferramenta(QStringLiteral("ID_Sair"))->hovered();
    EXPECT_EQ(janela.TextoPainel(1), QStringLiteral("Para finalizar o programa"));
    EXPECT_EQ(janela.TextoContador(), QStringLiteral("Registro 2/5"));
    janela.MostraStatus(QStringLiteral("Alterando dados do cálculo"));
    EXPECT_EQ(janela.TextoContador(), QStringLiteral("Registro 2/5"));
    auto* contador = janela.findChild<QWidget*>(QStringLiteral("Contador"));
    ASSERT_NE(contador, nullptr);
    EXPECT_TRUE(contador->isVisible());
    janela.MostraPosicaoRegistro({});
    EXPECT_FALSE(contador->isVisible());
}

TEST_F(PrincipalNaTela, AjudaSemNavegadorAvisa) {
    Principal janela(p.Ctx, p.Estado, *p.Cfg);
    for (bool abre : {true, false}) {
        p.Dialogos.Mostradas.clear();
        QUrl pedido;
        janela.DefineAbridor([&](const QUrl& u) {
            pedido = u;
            return abre;
        });
        janela.MostraAjuda(AjudaConteudo);
        EXPECT_TRUE(pedido.isValid());
        ASSERT_EQ(p.Dialogos.Mostradas.size(), abre ? 0u : 1u);
        if (!abre) {
            EXPECT_EQ(p.Dialogos.Mostradas[0].Titulo, "Ajuda");
        }
    }
}

TEST_F(PrincipalNaTela, FerramentasTemOQueEIsto) {
    Principal janela(p.Ctx, p.Estado, *p.Cfg);
    int comTexto = 0;
    for (const QString& id : janela.Ferramentas().Ids()) {
        const QString descricao = DescricaoFerramenta(id);
        EXPECT_EQ(janela.Ferramentas().Ferramenta(id)->whatsThis(), descricao) << id.toStdString();
        comTexto += !descricao.isEmpty();
    }
    EXPECT_GT(comTexto, 30);
    EXPECT_EQ(janela.Ferramentas().Ferramenta(QStringLiteral("ID_Sair"))->whatsThis(),
              QStringLiteral("Para finalizar o programa"));
}

// Shift+F1, the desktop's what's-this key, puts the window into what's-this mode.
TEST_F(PrincipalNaTela, ShiftF1EntraNoModoOQueEIsto) {
    Principal janela(p.Ctx, p.Estado, *p.Cfg);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QTest::keyClick(&janela, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QWhatsThis::leaveWhatsThisMode();
}

// The window the pop-up menu was asked for is known while its command runs, and forgotten after.
TEST_F(PrincipalNaTela, MenuFlutuanteEsqueceAJanela) {
    Principal janela(p.Ctx, p.Estado, *p.Cfg);
    janela.show();
    QWidget tela;
    QWidget* durante = nullptr;
    janela.Comandos().Registra(QStringLiteral("ID_Inserir"), [&] { durante = janela.FormularioMenu(); });
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->setActiveAction(janela.Ferramentas().Ferramenta(QStringLiteral("ID_Inserir")));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    janela.MostraMenuFlutuante(QStringLiteral("ID_EditarE"), &tela);
    EXPECT_EQ(durante, &tela);
    EXPECT_EQ(janela.FormularioMenu(), nullptr);
}

} // namespace
} // namespace vendrix::shell
