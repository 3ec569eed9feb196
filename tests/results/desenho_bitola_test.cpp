// The program's own reinforcement drawings on the result panel, their bars clicked on screen: the
// rerun redraws the piece in the gauge chosen, and No, a failed rerun or a refusal leave nothing of it.
#include "bitola_apoio.h"
#include "painel_apoio.h"

#include "results/armadura_painel.h"
#include "results/ligacao_bitola.h"
#include "results/muda_bitola.h"
#include "results/mudanca_bitola.h"

#include "cad/eventos_desenho.h"
#include "cadengine/cad_api.h"
#include "cadengine/drawing.h"
#include "cadengine/view/cad_view.h"
#include "data/arquivos_resultado.h"
#include "engine/registros_resultado.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

// The program's own reinforcement drawings on the result panel, clicked on screen: the click goes
// through the drawing window's mouse callback to the bar under the cursor.
class DesenhoBitolaTest : public ::testing::Test {
protected:
    // The panel on calculation `chave`, its section 3 entered (which runs the calculation and draws
    // the column), then the drawing of piece `tipoPeca` as its reinforcement tool makes it.
    void Abre(const char* chave, std::int16_t tipoPeca) {
        ConfigurarEventosCad();
        t.EscolheCalculo(chave);
        LigaMudancaBitola(*t.capa, ctx);
        LigaArmadura(*t.capa, ctx);
        t.Abre();
        t.Clica(3);
        ASSERT_EQ(ctx.CalculoEfetuado, Verdadeiro);
        if (ctx.Forma.TipoPecaAtual != tipoPeca) {
            ctx.Forma.TipoPecaAtual = tipoPeca;
            t.capa->DesenhaArmadura();
        }
        calculados = LeResultados(ctx);
        ASSERT_TRUE(calculados.Armadura.has_value());
    }
    // The width and colour of every main bar of the drawing.
    std::vector<std::pair<double, int>> Principais() const {
        std::vector<std::pair<double, int>> v;
        for (const auto* e : Entidades())
            if (const auto* p = e->As<cadengine::PolylineGeom>(); p && e->userData == 1) v.emplace_back(p->width, e->color);
        return v;
    }
    std::vector<const cadengine::Entity*> Entidades() const {
        const auto* d = cadengine::CurrentEngine().GetDrawing(ctx.Desenho.DesenhoPrincipal);
        std::vector<const cadengine::Entity*> v;
        if (d)
            for (const auto* e : d->ModelEntities()) v.push_back(e);
        return v;
    }
    void EsperaPrincipais(std::size_t n, double largura, int cor) const {
        const auto v = Principais();
        ASSERT_EQ(v.size(), n);
        for (const auto& [l, c] : v) {
            EXPECT_DOUBLE_EQ(l, largura);
            EXPECT_EQ(c, cor);
        }
    }
    // Clicks the middle of the longest segment of each bar of role `tipo` (main bars unless said) in
    // turn until one opens the gauge dialog, and answers it with `texto` and OK; the dialog's title,
    // empty when none opened.
    QString MudaBarra(const QString& texto, std::int32_t tipo = 1) {
        const CadHandle h = ctx.Desenho.DesenhoPrincipal;
        auto* vista = t.vista->ViewOfDrawing(h);
        if (!vista) return {};
        QString titulo;
        std::function<void(int)> responde = [&](int tentativas) {
            QTimer::singleShot(10, [&, tentativas] {
                auto* d = qobject_cast<MudaBitola*>(QApplication::activeModalWidget());
                if (!d) {
                    if (tentativas > 0) responde(tentativas - 1);
                    return;
                }
                titulo = d->windowTitle();
                d->Combo->setEditText(texto);
                d->Comando[0]->click();
            });
        };
        std::vector<std::array<double, 4>> segmentos;
        for (CadHandle e = CadGetFirstEntity(h); e > 0; e = CadGetNextEntity(h, e)) {
            if (CadEntityGetUserData(e) != tipo || CadPlineGetNumVers(e) < 2) continue;
            std::array<double, 4> melhor{};
            for (int i = 0; i + 1 < CadPlineGetNumVers(e); ++i) {
                double x0, y0, z0, x1, y1, z1;
                CadPlineGetVer(e, i, x0, y0, z0);
                CadPlineGetVer(e, i + 1, x1, y1, z1);
                if (std::hypot(x1 - x0, y1 - y0) > std::hypot(melhor[2] - melhor[0], melhor[3] - melhor[1]))
                    melhor = {x0, y0, x1, y1};
            }
            segmentos.push_back(melhor);
        }
        for (const auto& s : segmentos) {
            if (!titulo.isEmpty()) break;
            const auto p = vista->View().ToScreen({(s[0] + s[2]) / 2, (s[1] + s[3]) / 2});
            responde(100);
            QTest::mouseClick(vista, Qt::LeftButton, {},
                              QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))));
            QTest::qWait(1200);
        }
        return titulo;
    }
    std::vector<std::string> Rotulos(const std::string& inicio) const {
        std::vector<std::string> v;
        for (const auto* e : Entidades())
            if (const auto* t = e->As<cadengine::TextGeom>(); t && t->text.rfind(inicio, 0) == 0) v.push_back(t->text);
        return v;
    }

    PainelTeste t;
    Programa& ctx = t.p.ctx;
    Resultados calculados;
};

// The column drawing leaves the column's slope behind: the rerun designs at the calculation's
// slope; No gives back the very files.
TEST_F(DesenhoBitolaTest, BarraDoPilarDesenhado) {
    Abre("0", 0);
    EsperaPrincipais(4, 1.0, 5);
    ASSERT_EQ(MudaBarra(QStringLiteral("16")), QStringLiteral("Bitola do ferro principal"));
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 16);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Verdadeiro);
    EXPECT_EQ(ctx.Forma.TipoPecaAtual, 0);
    EsperaPrincipais(4, 1.6, 222);
    EXPECT_NE(LeResultados(ctx), calculados);

    t.p.dialogos.Respostas = {RespostaNao};
    t.Clica(0);
    EsperaDevolvido(ctx, calculados);
}

// The V003 beam's drawing (eave: three main bars, each as a detail and in place): 16 mm chosen on a
// main bar redesigns and redraws the beam in 16 mm; No takes back the stored gauges, the result files
// byte for byte and the drawing in 10 mm.
TEST_F(DesenhoBitolaTest, VigaV003NaoDevolve) {
    Abre("1", 1);
    EsperaPrincipais(6, 1.0, 5);
    ASSERT_EQ(MudaBarra(QStringLiteral("16")), QStringLiteral("Bitola do ferro principal"));
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 16);
    EXPECT_EQ(ctx.CalculoAtual.Ferro2, 12.5);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Verdadeiro);
    EXPECT_EQ(ctx.Forma.TipoPecaAtual, 1);
    const Resultados mudados = LeResultados(ctx);
    EXPECT_NE(mudados.Calculo, calculados.Calculo);
    EXPECT_NE(mudados.Armadura, calculados.Armadura);
    EsperaPrincipais(6, 1.6, 222);
    EXPECT_EQ(Rotulos("2ø16 c=").size(), 3u);
    EXPECT_TRUE(Rotulos("2ø10 c=").empty());

    t.p.dialogos.Respostas = {RespostaNao};
    t.Clica(0);
    EsperaDevolvido(ctx, calculados);
}

TEST_F(DesenhoBitolaTest, VigaV003SimGravaALinha) {
    Abre("1", 1);
    ASSERT_EQ(MudaBarra(QStringLiteral("16")), QStringLiteral("Bitola do ferro principal"));
    const Resultados mudados = LeResultados(ctx);
    t.p.dialogos.Respostas = {RespostaSim};
    t.Clica(0);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Falso);
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 16);
    EXPECT_EQ(LeResultados(ctx), mudados);
    EsperaLinhaGravada(ctx, 16, 12.5, 5);
}

// A catalogue gauge whose layout fails, chosen on a run's bar: nothing changes, on disk or on
// screen.
TEST_F(DesenhoBitolaTest, VigaV003RerunQueFalhaDeixaTudo) {
    AcrescentaBitolaSemArea(t.p, 7);
    Abre("1", 1);
    ASSERT_EQ(MudaBarra(QStringLiteral("7"), 2), QStringLiteral("Bitola do ferro secundário"));
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 10);
    EXPECT_EQ(ctx.CalculoAtual.Ferro2, 12.5);
    EXPECT_EQ(ctx.CalculoEfetuado, Verdadeiro);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Falso);
    EXPECT_EQ(LeResultados(ctx), calculados);
    EsperaPrincipais(6, 1.0, 5);
    // Leaving the section asks nothing.
    const auto mostradas = t.p.dialogos.Mostradas.size();
    t.Clica(0);
    for (auto i = mostradas; i < t.p.dialogos.Mostradas.size(); ++i)
        EXPECT_NE(t.p.dialogos.Mostradas[i].Titulo, "Alteração nas bitolas");
}

// A gauge change refused for result files that are no longer the calculation's as they stand (one
// byte of the forces' file changed): the box says why, and the drawing drawn from those files does
// not stay on screen beside it.
TEST_F(DesenhoBitolaTest, RecusaNaoDeixaODesenhoAntigo) {
    Abre("1", 1);
    EsperaPrincipais(6, 1.0, 5);
    {
        std::fstream f(ctx.PastaDados() + ArquivoEsforcos, std::ios::in | std::ios::out | std::ios::binary);
        char c = 0;
        f.seekg(10);
        f.read(&c, 1);
        c = static_cast<char>(c ^ 0x55);
        f.seekp(10);
        f.write(&c, 1);
    }
    t.p.dialogos.Mostradas.clear();
    ASSERT_EQ(MudaBarra(QStringLiteral("16")), QStringLiteral("Bitola do ferro principal"));
    ASSERT_EQ(t.p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto,
              TextoSemResultados(MotivoSemResultados::ArquivosAlterados) + " (" + ArquivoEsforcos + ")");
    EXPECT_TRUE(Entidades().empty());
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 10);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Falso);
}

} // namespace
