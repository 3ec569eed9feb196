// The gauge change on the result panel over a temporary database: a click on a bar on screen, the
// question of the reinforcement section (both answers, and none), and leaving the program after it.
#include "bitola_apoio.h"
#include "painel_apoio.h"

#include "results/ligacao_bitola.h"
#include "results/muda_bitola.h"
#include "results/mudanca_bitola.h"

#include "cad/eventos_desenho.h"
#include "cadengine/cad_api.h"
#include "cadengine/view/cad_view.h"
#include "data/arquivos_resultado.h"
#include "data/banco_dados.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "input/tela_cargas.h"
#include "shell/ferramentas.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

// ---- end to end on the result panel -----------------------------------------------------------

// The reinforcement section's drawing, standing for the model drawings: one main bar and one
// secondary bar of the calculation's gauges.
void DesenhaBarras(Programa& ctx, std::vector<CadHandle>& barras) {
    const CadHandle h = ctx.Desenho.DesenhoPrincipal;
    CadPurge(h, 0);
    barras.clear();
    const double ferro2 = ctx.CalculoAtual.Ferro2 != 0 ? ctx.CalculoAtual.Ferro2 : ctx.CalculoAtual.Ferro1;
    for (auto [y, tipo, bitola] : {std::tuple{0.0, 1, ctx.CalculoAtual.Ferro1}, std::tuple{50.0, 2, ferro2}}) {
        CadClearVertices();
        CadAddVertex(0, y, 0);
        CadAddVertex(400, y, 0);
        const CadHandle e = CadAddPolyline(h, 0, 0);
        CadPlinePutWidth(e, bitola / 10);
        CadEntityPutUserData(e, tipo);
        barras.push_back(e);
    }
    CadRegen(h);
    CadExecute(h, ctx.Desenho.JanelaDesenho, 102);
}

class PainelBitolaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigurarEventosCad();
        t.EscolheCalculo("1");
        LigaMudancaBitola(*t.capa, ctx);
        t.capa->Rotinas.DesenhaArmadura = [this] {
            ++desenhos;
            DesenhaBarras(ctx, barras);
        };
        t.Abre();
        t.Clica(3);
        ASSERT_EQ(ctx.CalculoEfetuado, Verdadeiro);
        ASSERT_EQ(barras.size(), 2u);
        calculados = LeResultados(ctx);
        ASSERT_TRUE(calculados.Armadura.has_value());
    }

    // Clicks the main bar on screen, answering the dialog with `texto` and OK.
    void MudaPrincipal(const QString& texto) {
        auto* vista = t.vista->ViewOfDrawing(ctx.Desenho.DesenhoPrincipal);
        ASSERT_NE(vista, nullptr);
        const auto s = vista->View().ToScreen({200, 0});
        const QPoint ponto(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
        Responde(texto, 200);
        QTest::mouseClick(vista, Qt::LeftButton, {}, ponto);
    }
    // Answers the dialog once it is open (the click lets pending events run before opening it).
    void Responde(const QString& texto, int tentativas) {
        QTimer::singleShot(10, [this, texto, tentativas] {
            auto* d = qobject_cast<MudaBitola*>(QApplication::activeModalWidget());
            if (!d) {
                if (tentativas > 0) Responde(texto, tentativas - 1);
                return;
            }
            titulo = d->windowTitle();
            caixa = d->Combo->currentText();
            d->Combo->setEditText(texto);
            d->Comando[0]->click();
        });
    }
    double Largura(int i) const { return CadPlineGetWidth(barras.at(i)); }

    PainelTeste t;
    Programa& ctx = t.p.ctx;
    std::vector<CadHandle> barras;
    int desenhos = 0;
    Resultados calculados;
    QString titulo, caixa;
};

// The panel on screen in the active main window, with the reinforcement drawing's view.
class FocoDesenhoTest : public PainelBitolaTest {
protected:
    void SetUp() override {
        PainelBitolaTest::SetUp();
        t.principal->show();
        t.principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(t.principal.get()));
        vista = t.vista->ViewOfDrawing(ctx.Desenho.DesenhoPrincipal);
        ASSERT_NE(vista, nullptr);
    }
    cadengine::CadView* vista = nullptr;
};

// Zooming in with the panel's own buttons and then clicking a bar: the click is work in the drawing
// window, not its coming to the front, so the view keeps the zoom and the bar under the pointer
// opens the gauge dialog, wherever the program's focus stood when the drawing came to the front.
TEST_F(FocoDesenhoTest, CliqueDepoisDoZoomPelosBotoesAbreODialogo) {
    const double ferro = ctx.CalculoAtual.Ferro1;
    for (QWidget* foco : {static_cast<QWidget*>(t.capa->Botoes[3]), static_cast<QWidget*>(t.capa->Botoes[0])}) {
        SCOPED_TRACE(foco->objectName().toStdString());
        foco->setFocus(Qt::MouseFocusReason);
        t.capa->Acopla(t.capa->JanelaDesenho());
        const double inteiro = vista->View().scale;
        for (int vez = 0; vez < 2; ++vez) QTest::mouseClick(t.capa->BotaoZoom[4], Qt::LeftButton);
        const double ampliada = vista->View().scale;
        EXPECT_GT(ampliada, inteiro * 1.5);
        double escalaNoDialogo = 0;
        titulo.clear();
        bool terminou = false;
        std::function<void(int)> responde = [&](int tentativas) {
            QTimer::singleShot(10, [&, tentativas] {
                auto* d = qobject_cast<MudaBitola*>(QApplication::activeModalWidget());
                if (!d) {
                    if (tentativas > 0) responde(tentativas - 1);
                    else terminou = true;
                    return;
                }
                escalaNoDialogo = vista->View().scale;
                titulo = d->windowTitle();
                d->Comando[1]->click(); // cancelled: nothing changes
                terminou = true;
            });
        };
        responde(200);
        // The main bar runs along y = 0 from x = 0 to 400; its middle stays on screen at any zoom.
        const auto s = vista->View().ToScreen({200, 0});
        QTest::mouseClick(vista, Qt::LeftButton, {},
                          QPoint(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return terminou; }, 10000));
        EXPECT_EQ(titulo, QStringLiteral("Bitola do ferro principal"));
        EXPECT_DOUBLE_EQ(escalaNoDialogo, ampliada);
        EXPECT_EQ(ctx.CalculoAtual.Ferro1, ferro);
        EXPECT_EQ(ctx.Desenho.BitolaAlterada, Falso);
    }
}

// Coming back to the drawing from a modal dialog is its coming to the front: the zoom goes back to
// the extents. The dialog's own widgets take the focus while it is open.
TEST_F(FocoDesenhoTest, VoltaDeUmDialogoMostraOInteiro) {
    vista->setFocus(Qt::MouseFocusReason);
    t.capa->Acopla(t.capa->JanelaDesenho());
    const double inteiro = vista->View().scale;
    QTest::mouseClick(t.capa->BotaoZoom[4], Qt::LeftButton);
    ASSERT_GT(vista->View().scale, inteiro);
    ctx.Desenho.MostrandoDesenho = Falso;
    QTimer::singleShot(50, [] {
        if (QWidget* d = QApplication::activeModalWidget()) d->close();
    });
    {
        QDialog dialogo(t.principal.get());
        auto* botao = new QPushButton(QStringLiteral("OK"), &dialogo);
        botao->setFocus();
        dialogo.exec();
    }
    // The window manager gives the main window back its activation, and its focus comes back.
    t.principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.principal.get()));
    QTest::qWait(50);
    EXPECT_DOUBLE_EQ(vista->View().scale, inteiro);
    EXPECT_EQ(ctx.Desenho.MostrandoDesenho, Verdadeiro);
}

TEST_F(PainelBitolaTest, NaoDevolveBitolasEResultados) {
    MudaPrincipal(QStringLiteral("16"));
    EXPECT_EQ(titulo, QStringLiteral("Bitola do ferro principal"));
    EXPECT_EQ(caixa, QStringLiteral("10"));
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 16);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Verdadeiro);
    EXPECT_NE(LeResultados(ctx).Armadura, calculados.Armadura);
    EXPECT_DOUBLE_EQ(Largura(0), 1.6);
    EXPECT_TRUE(t.capa->JanelaDesenho()->isVisible());

    // Leaving the section asks; No takes the stored gauges back.
    t.p.dialogos.Respostas = {RespostaNao};
    t.Clica(0);
    ASSERT_FALSE(t.p.dialogos.Mostradas.empty());
    const auto& m = t.p.dialogos.Mostradas.back();
    EXPECT_EQ(m.Titulo, "Alteração nas bitolas");
    EXPECT_EQ(m.Texto, "Houve alteração nas bitolas dos ferros\r\nDeseja gravar estas alterações?");
    EXPECT_EQ(m.Icone, Icone::Pergunta);
    EXPECT_EQ(m.Botoes, Botoes::SimNao);
    EXPECT_EQ(m.BotaoPadrao, 2);
    EsperaDevolvido(ctx, calculados);
    // The old files, designed with the stored gauges, are vouched for again with their verdict.
    EXPECT_TRUE(LeResultadosGravados(*ctx.BancoDados));
    EXPECT_TRUE(ctx.BancoDados->OpenSnapshot("SELECT CalculoEfetuado FROM Padrao")->Bool("CalculoEfetuado"));

    // A second switch asks nothing.
    const auto perguntas = t.p.dialogos.Mostradas.size();
    t.Clica(3);
    t.Clica(0);
    EXPECT_EQ(t.p.dialogos.Mostradas.size(), perguntas);
}

// The question closed without an answer (Esc, its close button) is no No: whichever way the section
// is left (another section's button or tool, Retornar), the user stays in it with the changed gauges,
// and the next departure asks again.
TEST_F(PainelBitolaTest, PerguntaSemRespostaFicaNaSecaoComAMudanca) {
    MudaPrincipal(QStringLiteral("16"));
    const Resultados mudados = LeResultados(ctx);
    const std::vector<std::function<void()>> saidas = {
        [this] { t.Clica(0); },
        [this] { t.Clica(1); },
        [this] { t.principal->DefineEstadoFerramenta(QStringLiteral("ID_Desenho"), true); },
        [this] { t.principal->Menu_ExecutaComando(QStringLiteral("ID_Retornar")); },
    };
    for (std::size_t i = 0; i < saidas.size(); ++i) {
        SCOPED_TRACE("way out " + std::to_string(i));
        t.p.dialogos.Mostradas.clear();
        t.p.dialogos.Respostas = {RespostaCancelar};
        saidas[i]();
        EXPECT_EQ(t.p.dialogos.Mostradas.size(), 1u);
        if (!t.p.dialogos.Mostradas.empty()) {
            EXPECT_EQ(t.p.dialogos.Mostradas[0].Titulo, "Alteração nas bitolas");
        }
        EXPECT_EQ(t.Pressionado(), 3);
        EXPECT_EQ(t.Estado("ID_Armadura"), 1);
        EXPECT_EQ(t.Estado("ID_Desenho"), 0);
        EXPECT_EQ(t.estado.TrocandoSecao, 0);
        EXPECT_EQ(t.capa->Acoplada(), t.capa->JanelaDesenho());
        EXPECT_TRUE(t.capa->JanelaDesenho()->isVisible());
        EXPECT_EQ(ctx.Desenho.BitolaAlterada, Verdadeiro);
        EXPECT_EQ(ctx.CalculoAtual.Ferro1, 16);
        EXPECT_EQ(LeResultados(ctx), mudados);
        EsperaLinhaGravada(ctx, 10, 12.5, 5);
    }
    // Only an explicit No gives the change up.
    t.p.dialogos.Respostas = {RespostaNao};
    t.Clica(0);
    EXPECT_EQ(t.Pressionado(), 0);
    EsperaDevolvido(ctx, calculados);
}

TEST_F(PainelBitolaTest, SimGravaAsBitolas) {
    MudaPrincipal(QStringLiteral("12,5")); // the secondary gauge: no second one is left
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 12.5);
    EXPECT_EQ(ctx.CalculoAtual.Ferro2, 0);
    const Resultados mudados = LeResultados(ctx);
    t.p.dialogos.Respostas = {RespostaSim};
    t.Clica(0);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Falso);
    EXPECT_EQ(LeResultados(ctx), mudados);
    EsperaLinhaGravada(ctx, 12.5, 0, 5);
    // The gauges kept, the database vouches for the files designed with them, with the verdict the
    // run had.
    const auto gravados = LeResultadosGravados(*ctx.BancoDados);
    EXPECT_TRUE(gravados);
    if (gravados) {
        EXPECT_EQ(gravados->Arquivos.at(ArquivoArmadura), AssinaArquivo(ctx.PastaDados() + ArquivoArmadura));
    }
    EXPECT_TRUE(ctx.BancoDados->OpenSnapshot("SELECT CalculoEfetuado FROM Padrao")->Bool("CalculoEfetuado"));
    EXPECT_FALSE(ctx.Calculo.MudancaBitolaPendente);
    auto& escolhidas = *t.cargas->Lista[1];
    ASSERT_EQ(escolhidas.count(), 1);
    EXPECT_EQ(escolhidas.item(0)->text(), QStringLiteral("12,5"));
    EXPECT_TRUE(t.cargas->Lista[0]->findItems(QStringLiteral("12,5"), Qt::MatchExactly).isEmpty());
    EXPECT_FALSE(t.cargas->Lista[0]->findItems(QStringLiteral("10"), Qt::MatchExactly).isEmpty());
    EXPECT_EQ(t.cargas->TextoC[11]->Valor(), 5);
}

// What the user did on the result panel before Arquivo → Sair, each ending with the results calculated
// and vouched for and no edit pending.
enum class AntesDeSair { AlteraGrava, AlteraCancela, SoResultados, MudaBitola };

class SairTest : public PainelBitolaTest, public ::testing::WithParamInterface<AntesDeSair> {
protected:
    // Padrao's row and what vouches for the result files, as the database holds them.
    struct Gravado {
        std::vector<db::Value> Padrao;
        std::optional<ResultadosGravados> Registro;
        bool operator==(const Gravado&) const = default;
    };
    static Gravado Le(db::Database& banco) {
        Gravado g;
        auto padrao = banco.OpenSnapshot("SELECT * FROM Padrao");
        for (const auto& campo : padrao->FieldNames()) g.Padrao.push_back(padrao->Field(campo));
        g.Registro = LeResultadosGravados(banco);
        return g;
    }
    void Comando(const char* id) { t.principal->Menu_ExecutaComando(QString::fromLatin1(id)); }
};

// Leaving the program settles only an edit still open: after a stored alteration, a cancelled one,
// none at all, or a gauge change answered, Sair asks nothing and writes neither Padrao nor what vouches
// for the results; the result panel offers no Gravar or Cancelar meanwhile.
TEST_P(SairTest, NaoRetiraNadaSemEdicaoPendente) {
    switch (GetParam()) {
    case AntesDeSair::AlteraGrava:
        t.Clica(0);
        Comando("ID_Alterar");
        Comando("ID_Gravar");
        t.Clica(3);
        break;
    case AntesDeSair::AlteraCancela:
        t.Clica(0);
        Comando("ID_Alterar");
        Comando("ID_Cancelar");
        t.Clica(3);
        break;
    case AntesDeSair::SoResultados: break;
    case AntesDeSair::MudaBitola:
        MudaPrincipal(QStringLiteral("16"));
        ASSERT_EQ(ctx.Desenho.BitolaAlterada, Verdadeiro);
        t.p.dialogos.Respostas = {RespostaSim};
        t.Clica(1);
        EsperaLinhaGravada(ctx, 16, 12.5, 5);
        break;
    }
    ASSERT_EQ(ctx.CalculoEfetuado, Verdadeiro);
    const Gravado antes = Le(*ctx.BancoDados);
    ASSERT_TRUE(antes.Registro.has_value());
    EXPECT_FALSE(t.Disponivel("ID_Gravar"));
    EXPECT_FALSE(t.Disponivel("ID_Cancelar"));
    t.p.dialogos.Mostradas.clear();
    Comando("ID_Sair");
    EXPECT_TRUE(t.p.dialogos.Mostradas.empty());
    ASSERT_EQ(ctx.BancoDados, nullptr);
    auto banco = db::Database::Open(t.p.arquivo);
    EXPECT_EQ(Le(*banco), antes);
}

std::string NomeCaminho(const ::testing::TestParamInfo<AntesDeSair>& info) {
    constexpr const char* nomes[] = {"AlteraGrava", "AlteraCancela", "SoResultados", "MudaBitola"};
    return nomes[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Caminhos, SairTest,
                         ::testing::Values(AntesDeSair::AlteraGrava, AntesDeSair::AlteraCancela,
                                           AntesDeSair::SoResultados, AntesDeSair::MudaBitola),
                         NomeCaminho);

} // namespace
