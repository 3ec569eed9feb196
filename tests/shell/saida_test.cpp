// The exit sequence of the main window: a pending edit discarded once the screen agrees, the window's
// place stored unless minimized, the database closed, the output undocked and every screen unloaded.
#include "apoio_testes.h"

#include "shell/principal.h"

#include "data/banco_dados.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace vendrix::shell {
namespace {

class Saida_ : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AbreBancoDados(p.Ctx));
        janela = std::make_unique<Principal>(p.Ctx, p.Estado, *p.Cfg);
        janela->RegistraTela(TipoTela::Cargas, &cargas);
        janela->RegistraTela(TipoTela::Ferragem, &ferragem);
        janela->RegistraPainel(&painel);
        janela->Carrega();
        janela->show();
    }
    teste::PastaPrograma p;
    teste::TelaFalsa cargas, ferragem;
    teste::PainelFalso painel;
    std::unique_ptr<Principal> janela;
};

TEST_F(Saida_, InsercaoPendenteEDescartadaSemPergunta) {
    p.Ctx.EmInsercao = Verdadeiro;
    janela->move(25, 35);
    janela->resize(640, 480);
    janela->close();
    EXPECT_EQ(cargas.Chamadas, (std::vector<std::string>{"Gravando(False)", "Fecha"}));
    EXPECT_TRUE(ferragem.Chamadas == std::vector<std::string>{"Fecha"});
    EXPECT_TRUE(p.Dialogos.Mostradas.empty());
    EXPECT_EQ(p.Cfg->LeInteiro(Grupo::Posicao, Chave::MainLeft, -1), 25);
    EXPECT_EQ(p.Cfg->LeInteiro(Grupo::Posicao, Chave::MainTop, -1), 35);
    EXPECT_EQ(p.Cfg->LeInteiro(Grupo::Posicao, Chave::MainWidth, -1), 640);
    EXPECT_EQ(p.Cfg->LeInteiro(Grupo::Posicao, Chave::MainHeight, -1), 480);
    EXPECT_EQ(p.Ctx.BancoDados, nullptr);
    EXPECT_EQ(p.Ctx.TabCalculos, nullptr);
    ASSERT_FALSE(painel.Chamadas.empty());
    EXPECT_EQ(painel.Chamadas.front(), "Acopla(nada)");
}

// A pending edit the user does not agree to drop keeps the program open on it, with nothing closed.
TEST_F(Saida_, EdicaoMantidaQuandoODescarteNaoEConfirmado) {
    p.Ctx.EmAlteracao = Verdadeiro;
    cargas.Descarta = false;
    EXPECT_FALSE(janela->close());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(cargas.PerguntasDescarte, 1);
    EXPECT_TRUE(cargas.Chamadas.empty());
    EXPECT_NE(p.Ctx.BancoDados, nullptr);
    cargas.Descarta = true;
    EXPECT_TRUE(janela->close());
    EXPECT_EQ(cargas.PerguntasDescarte, 2);
    EXPECT_EQ(cargas.Chamadas, (std::vector<std::string>{"Gravando(False)", "Fecha"}));
}

TEST_F(Saida_, AlteracaoNaTelaDeBitolasEDescartadaNela) {
    p.Ctx.TelaFerragem = Verdadeiro;
    p.Ctx.EmAlteracao = Verdadeiro;
    janela->close();
    EXPECT_EQ(ferragem.Chamadas, (std::vector<std::string>{"Gravando(False)", "Fecha"}));
    EXPECT_EQ(cargas.Chamadas, std::vector<std::string>{"Fecha"});
}

TEST_F(Saida_, SemEdicaoNadaEDescartado) {
    janela->close();
    EXPECT_EQ(cargas.Chamadas, std::vector<std::string>{"Fecha"});
}

TEST_F(Saida_, MinimizadaGuardaAPosicaoAnterior) {
    p.Cfg->GravaInteiro(Grupo::Posicao, Chave::MainLeft, 11);
    janela->showMinimized();
    janela->move(300, 300);
    if (!janela->isMinimized()) GTEST_SKIP() << "this platform does not minimize windows";
    janela->close();
    EXPECT_EQ(p.Cfg->LeInteiro(Grupo::Posicao, Chave::MainLeft, -1), 11);
}

TEST_F(Saida_, JanelasFilhasEncaixadasPelaRegraDaJanela) {
    QWidget* preenche = new QWidget;
    preenche->setProperty("encaixe", QStringLiteral("preenche"));
    QWidget* centraliza = new QWidget;
    centraliza->setProperty("encaixe", QStringLiteral("centraliza"));
    QWidget* livre = new QWidget;
    auto* s1 = janela->Area()->addSubWindow(preenche);
    auto* s2 = janela->Area()->addSubWindow(centraliza);
    auto* s3 = janela->Area()->addSubWindow(livre);
    s2->resize(200, 100);
    s3->setGeometry(7, 9, 50, 50);
    janela->resize(900, 700);
    for (auto* s : {s1, s2, s3}) s->show();
    janela->Area()->setActiveSubWindow(s2);
    const QSize interno = janela->Area()->viewport()->size();
    EXPECT_EQ(s1->geometry(), QRect(QPoint(0, 0), interno));
    EXPECT_EQ(s2->pos(), QPoint((interno.width() - 200) / 2, (interno.height() - 100) / 2));
    EXPECT_EQ(s3->pos(), QPoint(7, 9));
}

TEST_F(Saida_, FalhaNumPassoVaiAoRegistroDeErrosESegue) {
    p.Ctx.EmInsercao = Verdadeiro;
    janela->RegistraTela(TipoTela::Cargas, nullptr);
    janela->close();
    // The missing screen is reported under the exit's label; the rest of the exit still ran.
    ASSERT_EQ(p.Dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.Dialogos.Mostradas[0].Titulo, "Tratamento de Erros");
    EXPECT_NE(p.Dialogos.Mostradas[0].Texto.find("Rotina em que houve o erro: Principal Unload"), std::string::npos);
    EXPECT_EQ(p.Ctx.BancoDados, nullptr);
    EXPECT_EQ(ferragem.Chamadas, std::vector<std::string>{"Fecha"});
    EXPECT_EQ(p.Sons.Tocados, std::vector<int>{1});
}

} // namespace
} // namespace vendrix::shell
