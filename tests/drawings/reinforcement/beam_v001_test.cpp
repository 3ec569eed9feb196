// The V001 beam's reinforcement drawing on the fixture's beam (overhang M01 20, M05 90, M06 90,
// slope 11.3099, depth 50 at rows 1 and 2 and 30 at row 7, cover 2, Ferro1 10, Ferro2 12.5).
#include "armadura_fixture.h"

#include "base/erro.h"
#include "data/programa.h"
#include "drawings/reinforcement/desenha_armadura.h"
#include "drawings/reinforcement/zonas_estribo.h"
#include "engine/extremos_barras.h"

#include <algorithm>
#include <cmath>

namespace vendrix::teste {
namespace {


class V001 : public ArmaduraViga {
protected:
    V001() : ArmaduraViga("0") {}
};

TEST_F(V001, DispatcherLoadsTheKeySections) {
    const auto p = Peca();
    EXPECT_EQ(p.Modelo, "V001.vec");
    EXPECT_EQ(p.AlturaViga[3], 50); // row 2
    EXPECT_EQ(p.AlturaViga[1], 50); // row 1
    EXPECT_EQ(p.AlturaViga[2], 30); // row 7
    EXPECT_EQ(p.H, 50);
    EXPECT_EQ(p.MedidasPeca[5], 90);
}

TEST_F(V001, GeometryWithAndWithoutAnOverhang) {
    auto p = Peca();
    const auto& c = a.ctx.CalculoAtual;
    const double ta = std::tan(11.3099 * 3.1415926535897 / 180);
    auto g = GeometriaArmaduraV001(p, c);
    ASSERT_TRUE(g.Beiral);
    EXPECT_EQ(g.Contorno.size(), 8u);
    EXPECT_NEAR(g.P[6].X, 50 * ta, 1e-9);
    EXPECT_NEAR(g.P[7].X, 50 * ta - 20, 1e-9);
    // M06 = 90: the tip face is square to the axis, H1 below the tip's top.
    EXPECT_NEAR(g.P[8].X, g.P[7].X, 1e-9);
    EXPECT_NEAR(g.P[8].Y, 0, 1e-9);
    EXPECT_NEAR(g.InicioZonas, g.P[7].X, 1e-12);
    EXPECT_NEAR(g.Zonas[0].Comprimento, 90 - g.P[7].X, 1e-9);
    EXPECT_NEAR(g.Zonas[1].Centro, g.InicioZonas + g.Zonas[0].Comprimento + (g.P[4].X - 90) / 8, 1e-9);
    // Without ComprimentoTrechos the bottom stays level to the ridge.
    p.MedidasPeca[2] = p.MedidasPeca[3] = p.MedidasPeca[4] = 0;
    g = GeometriaArmaduraV001(p, c);
    EXPECT_EQ(g.AlturaCumeeira, 50);
    EXPECT_NEAR(g.AlturaExtremidade, 50, 1e-9);
    EXPECT_NEAR(g.P[3].Y, 0, 1e-9);
    a.ctx.CalculoAtual.Beiral = Falso;
    g = GeometriaArmaduraV001(p, a.ctx.CalculoAtual);
    EXPECT_FALSE(g.Beiral);
    EXPECT_EQ(g.Contorno.size(), 6u);
    EXPECT_EQ(g.InicioZonas, 0);
    EXPECT_EQ(g.Zonas[0].Comprimento, 90);
}

TEST(ZonasEstribo, SpacingOfTheLastStationBeforeEachCentre) {
    std::vector<double> esp(39);
    for (std::size_t k = 0; k < esp.size(); ++k) esp[k] = 10 + static_cast<double>(k) / 10; // 10.0 .. 13.8
    std::vector<ZonaEstribo> z(5);
    const double centros[5] = {-5, 21, 25, 395, 900};
    for (int i = 0; i < 5; ++i) z[static_cast<std::size_t>(i)].Centro = centros[i];
    EspacamentosZonas(z, esp, 10);
    EXPECT_EQ(z[0].Espacamento, 10); // centre below 0: station 0
    EXPECT_EQ(z[1].Espacamento, 10); // station 2 (10.2) rounds down
    EXPECT_EQ(z[2].Espacamento, 11); // the next station, 3 (10.3: fraction over 0.2)
    z[2].Espacamento = 0;
    EXPECT_EQ(z[4].Espacamento, 14); // beyond station 38: station 38's 13.8, not 0
    std::vector<ZonaEstribo> u(2);
    u[0].Centro = 0, u[1].Centro = 15;
    EspacamentosZonas(u, std::vector<double>(39, 12.1), 10);
    EXPECT_EQ(u[0].Espacamento, 12);
    EspacamentosZonas(u, std::vector<double>(39, 12.5), 10);
    EXPECT_EQ(u[1].Espacamento, 13);
}

TEST_F(V001, MainBarsZonesAndQuantities) {
    a.ctx.Forma.ComprimentoViga = 10.0;
    a.ctx.Forma.PesoMetroViga = 300.0;
    ASSERT_TRUE(a.Desenha(1));
    const auto principais = a.Barras(BarraPrincipal);
    ASSERT_EQ(principais.size(), 4u);
    EXPECT_EQ(Pl(principais[0]).vertices.size(), 6u);
    EXPECT_EQ(Pl(principais[2]).vertices.size(), 5u);
    for (const Entity* e : principais) EXPECT_EQ(e->color, 5);
    const auto* volume = a.Texto("Volume 1200 litros.");
    const auto* peso = a.Texto("Peso 3000 kg.");
    ASSERT_TRUE(volume && peso);
    EXPECT_NEAR(volume->position.y, 3 * 50 - 20, 1e-9);
    EXPECT_NEAR(peso->position.y, 3 * 50 - 30, 1e-9);
    EXPECT_TRUE(a.TemTexto("ø 5 mm à cada 12 cm"));
    // One dimension on the top detail and three on the bottom, with the overall length.
    int cotas = 0;
    for (const Entity* e : a.Entidades()) cotas += e->Kind() == EntityKind::Dimension;
    EXPECT_EQ(cotas, 5);
}

TEST_F(V001, RunCases) {
    const double L = ComprimentoInclinadoViga(a.ctx);
    const auto detalhe = [&](std::int16_t face, double pi, double pf) -> const Entity* {
        a.GravaTrechos({{PecaViga, face, 2, 1, pi, pf}});
        EXPECT_TRUE(a.Desenha(1));
        const auto v = a.Barras(BarraSecundaria);
        return v.size() == 1 ? v[0] : nullptr;
    };
    // A: from 0 to the ridge is the whole template.
    const Entity* t = detalhe(-1, 0, L);
    ASSERT_TRUE(t);
    const auto principais = a.Barras(BarraPrincipal);
    EXPECT_NEAR(cadengine::PolylineLength(Pl(t)), cadengine::PolylineLength(Pl(principais[2])), 1e-9);
    // A: to 300 keeps the column-end side (where along the rafter the runs are cut, on every beam, is
    // the business of the run-position tests).
    t = detalhe(-1, 0, 300);
    ASSERT_TRUE(t);
    const auto& v = Pl(t).vertices;
    const auto& m = Pl(a.Barras(BarraPrincipal)[2]).vertices;
    EXPECT_NEAR(v.back().x, m.back().x, 1e-9);
    EXPECT_LT(cadengine::PolylineLength(Pl(t)), cadengine::PolylineLength(Pl(a.Barras(BarraPrincipal)[2])) - 300);
    // B: from 100 to the ridge keeps the ridge side.
    t = detalhe(0, 100, L);
    ASSERT_TRUE(t);
    EXPECT_NEAR(Pl(t).vertices.front().x, Pl(a.Barras(BarraPrincipal)[0]).vertices.front().x, 1e-9);
    EXPECT_NEAR(Pl(t).vertices.back().y, Pl(a.Barras(BarraPrincipal)[0]).vertices[3].y, 1e-9);
    // C: 100..300, the only kind with a dimension of its own; both ends on the top's level run, 200
    // apart.
    int antes = 0;
    for (const Entity* e : a.Entidades()) antes += e->Kind() == EntityKind::Dimension;
    t = detalhe(0, 100, 300);
    ASSERT_TRUE(t);
    {
        const auto& w = Pl(t).vertices;
        ASSERT_EQ(w.size(), 2u);
        EXPECT_NEAR(w.front().x - w.back().x, 200, 1e-9);
        EXPECT_TRUE(a.TemTexto("2ø12.5 c=200"));
    }
    int depois = 0;
    for (const Entity* e : a.Entidades()) depois += e->Kind() == EntityKind::Dimension;
    EXPECT_EQ(depois, antes + 1);
    // A run longer than the bar is an error, not an uncut bar.
    a.GravaTrechos({{PecaViga, -1, 2, 1, 100, 5000}});
    EXPECT_THROW(a.Desenha(1), ErroExecucao);
}

TEST_F(V001, RunsStackByLine) {
    a.GravaTrechos({{PecaViga, -1, 2, 2, 0, 300}, {PecaViga, 0, 2, 2, 0, 300}});
    ASSERT_TRUE(a.Desenha(1));
    const auto s = a.Barras(BarraSecundaria);
    ASSERT_EQ(s.size(), 2u);
    const auto p = a.Barras(BarraPrincipal);
    // With an overhang, line 2 lies 30 beyond its template on either face.
    EXPECT_NEAR(Pl(s[0]).vertices.back().y, Pl(p[2]).vertices.back().y - 30, 1e-9);
    EXPECT_NEAR(Pl(s[1]).vertices.back().y, Pl(p[0]).vertices.back().y + 30, 1e-9);
}

} // namespace
} // namespace vendrix::teste
