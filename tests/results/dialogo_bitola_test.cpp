// The gauge dialog, and the click on a bar with a scripted dialog: which entities open it, what it
// shows and what its answers run.
#include "aplicacao_apoio.h"
#include "bitola_apoio.h"

#include "results/ligacao_bitola.h"
#include "results/muda_bitola.h"
#include "results/mudanca_bitola.h"

#include "cad/eventos_desenho.h"
#include "cadengine/cad_api.h"
#include "cadengine/engine.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

using namespace vendrix;
using namespace vendrix::teste;

namespace {


class DialogoBitolaTest : public ::testing::Test {
protected:
    void SetUp() override { GaranteAplicacao(); }
    EscolhaBitola escolha{"Bitola do ferro principal", "Ferro principal", 12.5, true};
};

TEST_F(DialogoBitolaTest, MostraABitolaDaBarra) {
    MudaBitola d(escolha, {5, 6.3, 10, 12.5, 16});
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Bitola do ferro principal"));
    EXPECT_EQ(d.Rotulo[0]->text(), QStringLiteral("Ferro principal"));
    EXPECT_EQ(d.Rotulo[1]->text(), QStringLiteral("mm."));
    EXPECT_EQ(d.Comando[0]->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.Comando[1]->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(d.Combo->currentText(), QStringLiteral("12,5"));
    ASSERT_EQ(d.Combo->count(), 5);
    EXPECT_EQ(d.Combo->itemText(1), QStringLiteral("6,3"));
    EXPECT_FALSE(escolha.Sinalizador);
}

TEST_F(DialogoBitolaTest, RespostasDoDialogo) {
    const struct {
        const char* texto;
        int botao;
        double bitola;
        bool sinalizador;
    } casos[] = {
        {"16", 0, 16, true},      {"6,3", 0, 6.3, true}, {"6.3", 0, 6.3, true},  {" 10 ", 0, 10, true},
        {"abc", 0, 0, false},     {"7", 0, 0, false},    {"16mm", 0, 0, false},  {"", 0, 0, false},
        {"16", 1, 0, false},
    };
    for (const auto& c : casos) {
        EscolhaBitola e = escolha;
        MudaBitola d(e, {5, 6.3, 10, 12.5, 16});
        d.Combo->setEditText(QString::fromUtf8(c.texto));
        d.Comando[c.botao]->click();
        EXPECT_EQ(e.BitolaEscolhida, c.bitola) << c.texto << " " << c.botao;
        EXPECT_EQ(e.Sinalizador, c.sinalizador) << c.texto << " " << c.botao;
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // Closed by its frame: the current gauge stays and nothing is chosen.
    EscolhaBitola e = escolha;
    MudaBitola d(e, {10, 12.5, 16});
    d.Combo->setEditText(QStringLiteral("16"));
    d.reject();
    EXPECT_EQ(e.BitolaEscolhida, 12.5);
    EXPECT_FALSE(e.Sinalizador);
}

TEST_F(DialogoBitolaTest, LargoParaOTituloInteiro) {
    for (std::int32_t tipo : {1, 2, 3}) {
        SCOPED_TRACE(tipo);
        const MarcaBarra* marca = MarcaDaBarra(tipo);
        EXPECT_NE(marca, nullptr);
        if (!marca) continue;
        EscolhaBitola e{marca->TituloBitola, marca->NomeBitola, 10, false};
        MudaBitola d(e, {10, 12.5, 16});
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Besides its text, the title bar holds the window's icon and buttons, each about as wide as
        // the bar is high.
        const QFontMetrics letras(QApplication::font("QMdiSubWindowTitleBar"));
        const int barra = std::max(d.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &d), letras.height());
        EXPECT_GE(d.width(), letras.horizontalAdvance(d.windowTitle()) + 4 * barra) << marca->TituloBitola;
    }
}

// ---- the click, with a scripted dialog ---------------------------------------------------------

class CliqueBitolaTest : public TrocaBitolaTest {
protected:
    void SetUp() override {
        motor.emplace();
        h = CadCreate();
        p.ctx.Desenho.DesenhoPrincipal = h;
        p.ctx.Desenho.TelaDesenho = Verdadeiro;
        ambiente.MudaBitola = [this](EscolhaBitola& e) {
            Pedidos.push_back(e);
            if (Respostas.empty()) return;
            e.BitolaEscolhida = Respostas.front().first;
            e.Sinalizador = Respostas.front().second;
            Respostas.erase(Respostas.begin());
        };
        ambiente.MostraDesenho = [this](bool v) { Janela.push_back(v); };
        ambiente.DesenhaArmadura = [this] { Desenhos.push_back(p.ctx.Forma.TipoPecaAtual); };
    }
    void TearDown() override { CadDelete(h); }
    CadHandle Barra(double largura, std::int32_t tipo) {
        CadClearVertices();
        CadAddVertex(0, 0, 0);
        CadAddVertex(100, 0, 0);
        const CadHandle e = CadAddPolyline(h, 0, 0);
        CadPlinePutWidth(e, largura);
        CadEntityPutUserData(e, tipo);
        return e;
    }

    std::optional<cadengine::EngineScope> motor;
    CadHandle h = 0;
    AmbienteMudancaBitola ambiente;
    std::vector<EscolhaBitola> Pedidos;
    std::vector<std::pair<double, bool>> Respostas;
    std::vector<bool> Janela;
    std::vector<std::int16_t> Desenhos;
};

TEST_F(CliqueBitolaTest, SoBarrasAbremODialogo) {
    Calcula("1");
    MudaBitolaDaBarra(p.ctx, 0, ambiente);
    const CadHandle linha = CadAddLine(h, 0, 0, 0, 10, 0, 0);
    CadEntityPutUserData(linha, 1); // a frame line of a diagram
    MudaBitolaDaBarra(p.ctx, linha, ambiente);
    MudaBitolaDaBarra(p.ctx, Barra(1.25, 0), ambiente);
    MudaBitolaDaBarra(p.ctx, Barra(1.25, 4), ambiente);
    EXPECT_TRUE(Pedidos.empty());

    MudaBitolaDaBarra(p.ctx, Barra(1.25, 1), ambiente);
    ASSERT_EQ(Pedidos.size(), 1u);
    EXPECT_EQ(Pedidos[0].TituloBitola, "Bitola do ferro principal");
    EXPECT_EQ(Pedidos[0].NomeBitola, "Ferro principal");
    EXPECT_EQ(Pedidos[0].BitolaEscolhida, 12.5);
    // 0.34 x 10 misses 3.4 by a binary digit: the bar still shows the catalogue's 3.4.
    ASSERT_NE(3.4 / 10 * 10, 3.4);
    MudaBitolaDaBarra(p.ctx, Barra(3.4 / 10, 3), ambiente);
    ASSERT_EQ(Pedidos.size(), 2u);
    EXPECT_EQ(Pedidos[1].TituloBitola, "Bitola do estribo");
    EXPECT_EQ(Pedidos[1].NomeBitola, "Bitola estribo");
    EXPECT_EQ(Pedidos[1].BitolaEscolhida, 3.4);
    MudaBitolaDaBarra(p.ctx, Barra(1.0, 2), ambiente);
    EXPECT_EQ(Pedidos.back().TituloBitola, "Bitola do ferro secundário");
    EXPECT_EQ(Pedidos.back().NomeBitola, "Ferro secundário");
    // Nothing answered: nothing ran.
    EXPECT_TRUE(Desenhos.empty());
    EXPECT_EQ(p.ctx.Desenho.BitolaAlterada, Falso);
}

TEST_F(CliqueBitolaTest, SemMudancaNadaCorre) {
    Calcula("1");
    const Resultados antes = LeResultados(p.ctx);
    const CadHandle barra = Barra(1.0, 1);
    Respostas = {{10, true}, {0, false}, {16, false}, {12.5 + 1e-12, true}};
    for (int i = 0; i < 4; ++i) MudaBitolaDaBarra(p.ctx, barra, ambiente);
    EXPECT_EQ(Pedidos.size(), 4u);
    EXPECT_TRUE(Janela.empty());
    EXPECT_TRUE(Desenhos.empty());
    EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 10);
    EXPECT_EQ(p.ctx.Desenho.BitolaAlterada, Falso);
    EXPECT_EQ(LeResultados(p.ctx), antes);
}

TEST_F(CliqueBitolaTest, EstriboDoPilarRedesenhaOPilar) {
    Calcula("1");
    p.ctx.Forma.TipoPecaAtual = 0;
    Respostas = {{6.4, true}};
    MudaBitolaDaBarra(p.ctx, Barra(0.5, 3), ambiente);
    EXPECT_EQ(p.ctx.CalculoAtual.Estribo, 6.4);
    EXPECT_EQ(Janela, (std::vector<bool>{false, true}));
    EXPECT_EQ(Desenhos, std::vector<std::int16_t>{0});
    EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
    EXPECT_EQ(p.ctx.Desenho.BitolaAlterada, Verdadeiro);
}

TEST_F(CliqueBitolaTest, RerunQueFalhaNaoMarcaNada) {
    AcrescentaBitolaSemArea(p, 7);
    Calcula("1");
    const Resultados antes = LeResultados(p.ctx);
    Respostas = {{7, true}};
    MudaBitolaDaBarra(p.ctx, Barra(0.5, 3), ambiente);
    EXPECT_EQ(p.ctx.CalculoAtual.Estribo, 5);
    EXPECT_EQ(LeResultados(p.ctx), antes);
    EXPECT_EQ(Janela, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Desenhos.empty());
    EXPECT_EQ(p.ctx.Desenho.BitolaAlterada, Falso);
    EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
}

TEST_F(CliqueBitolaTest, SoOBotaoEsquerdo) {
    Calcula("1");
    Barra(1.0, 1);
    CliqueMudaBitola(p.ctx, h, 2, ambiente);
    EXPECT_TRUE(Pedidos.empty());
    // With the form-work editor open the click is the editor's.
    p.ctx.TelaElementos = Verdadeiro;
    AoClicarDesenhoBitola(p.ctx, h, 1, ambiente);
    EXPECT_TRUE(Pedidos.empty());
    EXPECT_EQ(p.ctx.Desenho.DesenhoSelecionado, h);
}

} // namespace
