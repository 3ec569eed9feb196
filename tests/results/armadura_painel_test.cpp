// Section 3 of the result panel plugged to the reinforcement drawings: on entry it draws the
// column's reinforcement of the current calculation on the drawing window's canvas. With
// VENDRIX_CAPTURAS set (under Xvfb), a screenshot of the main window is left there.
#include "painel_apoio.h"

#include "cadengine/drawing.h"
#include "data/programa.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "results/armadura_painel.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

namespace vendrix::teste {
namespace {

int BarrasDoTipo(CadHandle desenho, std::int32_t tipo) {
    const auto* d = cadengine::CurrentEngine().GetDrawing(desenho);
    if (!d) return 0;
    int n = 0;
    for (const auto* e : d->ModelEntities()) n += e->Kind() == cadengine::EntityKind::Polyline && e->userData == tipo;
    return n;
}

TEST(ArmaduraPainel, Section3DrawsTheColumnReinforcementOnEntry) {
    PainelTeste t;
    t.EscolheCalculo("0");
    t.p.dialogos.RespostaPadrao = RespostaSim;
    t.principal->resize(1400, 900);
    t.Abre();
    TornaCorrente(t.p, t.catalogo.Calculos.at("0"));
    ASSERT_TRUE(ExecutaCalculo(t.p.ctx, EtapasDoProjeto()));
    LigaArmadura(*t.capa, t.p.ctx);
    t.p.ctx.CalculoEfetuado = Verdadeiro;
    t.Clica(3);
    EXPECT_EQ(t.Pressionado(), 3);
    const CadHandle desenho = t.p.ctx.Desenho.DesenhoPrincipal;
    ASSERT_NE(desenho, 0);
    EXPECT_EQ(BarrasDoTipo(desenho, 3), 2); // the stirrup and its copy
    EXPECT_EQ(BarrasDoTipo(desenho, 1), 4);
    const QString pasta = qEnvironmentVariable("VENDRIX_CAPTURAS");
    if (!pasta.isEmpty()) {
        QDir().mkpath(pasta);
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        EXPECT_TRUE(t.principal->grab().save(QDir(pasta).filePath(QStringLiteral("painel_secao3.png"))));
    }
}

} // namespace
} // namespace vendrix::teste
