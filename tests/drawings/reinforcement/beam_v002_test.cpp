// The V002 beam's reinforcement drawing on the fixture's beam (overhang M01 30, haunch M02 53.66,
// seat M04 90, slope M05 11.3099, depth 50 at row 1, 46.0873 at row 4 and 35 at row 6, cover 2,
// Ferro1 10, Ferro2 12.5, span 16 m, Estribo 5).
#include "armadura_fixture.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/programa.h"
#include "drawings/reinforcement/armadura_v002.h"
#include "drawings/reinforcement/desenha_armadura.h"
#include "drawings/reinforcement/textos_armadura.h"
#include "drawings/reinforcement/zonas_estribo.h"
#include "engine/detalhamento_barras.h"
#include "engine/extremos_barras.h"

#include <algorithm>
#include <cmath>

namespace vendrix::teste {
namespace {



Ponto Pt(const cadengine::Point& v) { return {v.x, v.y}; }
Ponto Vx(const Entity* e, std::size_t k) { return Pt(Pl(e).vertices.at(k - 1)); }
double Dist(Ponto a, Ponto b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

void Perto(Ponto a, Ponto b, double tol = 1e-9) {
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
}

// Whether p lies inside the closed polygon (or on its boundary), by the winding number.
bool Dentro(const std::vector<cadengine::Point>& poligono, Ponto p) {
    int voltas = 0;
    const std::size_t n = poligono.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Ponto a = Pt(poligono[i]), b = Pt(poligono[(i + 1) % n]);
        const double cruz = (b.X - a.X) * (p.Y - a.Y) - (p.X - a.X) * (b.Y - a.Y);
        const double l = Dist(a, b);
        const double t = ((p.X - a.X) * (b.X - a.X) + (p.Y - a.Y) * (b.Y - a.Y)) / (l * l);
        if (std::fabs(cruz) <= 1e-9 * l && t >= -1e-9 && t <= 1 + 1e-9) return true;
        if (a.Y <= p.Y) {
            if (b.Y > p.Y && cruz > 0) ++voltas;
        } else if (b.Y <= p.Y && cruz < 0) {
            --voltas;
        }
    }
    return voltas != 0;
}

class V002 : public ArmaduraViga {
protected:
    V002() : ArmaduraViga("0R") {}
    // The drawing of a piece other than the stored one.
    void Desenha(const PecaArmadura& p) {
        ContextoArmadura ca(a.ctx, a.desenho, 0);
        ca.Peca = p;
        DesenhaArmaduraV002(ca);
    }
    // Main bars in drawing order: top detail, top, bottom detail, bottom, underside, its detail.
    std::vector<const Entity*> Principais() const { return a.Barras(BarraPrincipal); }
};

TEST_F(V002, DispatcherLoadsTheKeySections) {
    const auto p = Peca();
    EXPECT_EQ(p.Modelo, "V002.vec");
    EXPECT_EQ(p.AlturaViga[3], 46.0873); // row 4
    EXPECT_EQ(p.AlturaViga[1], 50);      // row 1
    EXPECT_EQ(p.AlturaViga[2], 35);      // row 6
    EXPECT_EQ(p.H, 46.0873);
}

TEST_F(V002, GeometryWithAndWithoutAnOverhang) {
    const auto p = Peca();
    const auto& c = a.ctx.CalculoAtual;
    const double ang = GrausParaRadianos(11.3099), s = std::sin(ang), co = std::cos(ang);
    auto g = GeometriaArmaduraV002(p, c);
    ASSERT_TRUE(g.Beiral);
    const auto& P = g.P;
    EXPECT_NEAR(g.J, (90 - 46.0873 * s) / co, 1e-12);
    EXPECT_NEAR(g.J, ExtensaoApoioV002(p), 1e-12);
    // The top from the outer face to the ridge is half the span along the form-work's slope.
    EXPECT_NEAR(g.M3, 16 * 50 / co - g.J - 53.66, 1e-9);
    EXPECT_NEAR(P[5].X - P[8].X, 16 * 50 / co, 1e-9);
    ASSERT_EQ(g.Contorno.size(), 11u);
    EXPECT_EQ(g.Contorno.front(), P[8]);
    EXPECT_EQ(g.Contorno.back(), P[9]);
    // Once turned to the slope the seat is level, the outer face and the ridge cut plumb, the
    // overhang's underside level and its tip square to the axis.
    auto plumb = [&](Ponto u, Ponto v) { return (v.X - u.X) * co - (v.Y - u.Y) * s; };
    auto nivel = [&](Ponto u, Ponto v) { return (v.X - u.X) * s + (v.Y - u.Y) * co; };
    EXPECT_NEAR(nivel(P[1], P[2]), 0, 1e-9);
    EXPECT_NEAR(plumb(P[1], P[8]), 0, 1e-9);
    EXPECT_NEAR(plumb(P[1], P[11]), 0, 1e-9);
    EXPECT_NEAR(plumb(P[4], P[5]), 0, 1e-9);
    EXPECT_NEAR(nivel(P[10], P[11]), 0, 1e-9);
    EXPECT_NEAR(P[10].X, P[9].X, 1e-12);
    EXPECT_NEAR(P[9].Y - P[10].Y, 50, 1e-12);
    EXPECT_NEAR(P[5].Y - P[2].Y, 46.0873, 1e-9);
    EXPECT_NEAR(P[5].Y - P[4].Y, 35, 1e-12);
    // Two zones: overhang, column end and haunch; then the constant stretch.
    Perto(g.PontoZona[1], {P[9].X, P[10].Y});
    EXPECT_NEAR(g.Zonas[0].Comprimento, P[3].X - P[9].X, 1e-12);
    EXPECT_NEAR(g.Zonas[0].Centro, (P[3].X + P[9].X) / 2, 1e-9);
    EXPECT_NEAR(g.Zonas[1].Comprimento, P[5].X - P[3].X, 1e-12);
    EXPECT_NEAR(g.YAbaixoViga, P[2].Y - 15, 1e-12);

    a.ctx.CalculoAtual.Beiral = Falso;
    g = GeometriaArmaduraV002(p, a.ctx.CalculoAtual);
    EXPECT_FALSE(g.Beiral);
    EXPECT_EQ(g.Contorno.size(), 8u);
    EXPECT_EQ(g.PontoZona[1], (Ponto{0, 0}));
    EXPECT_NEAR(g.Zonas[0].Comprimento, g.P[3].X, 1e-12);
    // A haunch of no length is a step at the seat's inner end.
    auto q = p;
    q.MedidasPeca[2] = 0;
    g = GeometriaArmaduraV002(q, a.ctx.CalculoAtual);
    EXPECT_EQ(g.P[3].X, g.P[2].X);
}

TEST(ZonasEstribo, MeanOfTheStationsOnTheSeat) {
    std::vector<double> esp(39, 15);
    esp[0] = 10, esp[1] = 11, esp[2] = 40;
    // Passo 20 and ExtensaoApoio 40: stations 0 and 1 (10.5 rounds up), not station 2.
    EXPECT_EQ(EspacamentoMedioAte(esp, 20, 40), 11);
    EXPECT_EQ(EspacamentoMedioAte(esp, 20, 40.0001), 21); // 20.33, its fraction over 0.2
    EXPECT_EQ(EspacamentoMedioAte(esp, 20, 0.5), 10);
    EXPECT_EQ(EspacamentoMedioAte(esp, 20, 1e6), ArredondarBarras((10 + 11 + 40 + 36 * 15) / 39.0));
    EXPECT_FALSE(EspacamentoMedioAte(esp, 20, 0));
    EXPECT_FALSE(EspacamentoMedioAte(esp, 20, -3));
}

TEST_F(V002, ZoneSpacingsFromTheSeatStationsAndStation29) {
    // A level form-work with a 40 cm seat on a 15.2 m span: stations 20 apart, two on the seat.
    std::vector<double> esp(39, 15);
    esp[0] = 10, esp[1] = 11, esp[2] = 40, esp[29] = 12.1;
    a.GravaCalculo(15, esp);
    a.ctx.CalculoAtual.Vao = 15.2;
    a.ctx.CalculoAtual.Inclinacao = 0;
    a.ctx.BancoDados->Execute("UPDATE Elementos SET M05 = 0 WHERE CodigoPeca = ?",
                              {static_cast<long long>(a.ctx.CalculoAtual.CodigoViga)});
    auto p = Peca();
    p.MedidasPeca[4] = 40;
    p.MedidasPeca[5] = 0;
    EXPECT_EQ(ExtensaoApoioV002(p), 40);
    EXPECT_EQ(ComprimentoInclinadoViga(a.ctx) / 38, 20);
    Desenha(p);
    EXPECT_TRUE(a.TemTexto("ø 5 mm à cada 11 cm"));
    EXPECT_TRUE(a.TemTexto("ø 5 mm à cada 12 cm"));
}

TEST_F(V002, HooksAtTheRidgeTruncatedOnTopAndRoundedToEvenBelow) {
    // A bar line whose ridge cut is 25, then 27 long: hooks 12 / 12, then 13 / 14.
    for (auto [corte, gancho1, gancho2] : {std::tuple{25.0, 12.0, 12.0}, std::tuple{27.0, 13.0, 14.0}}) {
        GeometriaV002 g;
        g.Contorno.resize(8);
        const double topo = 3 + corte;
        const Polilinha eixo{{0, topo}, {50, topo}, {80, topo}, {200, topo}, {200, 3}, {80, 3}, {50, -5}, {0, -5}};
        const auto b = BarrasArmaduraV002(g, eixo);
        ASSERT_EQ(b.Superior.size(), 7u);
        ASSERT_EQ(b.Inferior.size(), 3u);
        EXPECT_EQ(Dist(b.Superior[0], b.Superior[1]), gancho1);
        EXPECT_EQ(Dist(b.Inferior[0], b.Inferior[1]), gancho2);
        // The bottom runs on to the outer face; the top ends 15 along the seat.
        Perto(b.Inferior[2], {0, 3});
        Perto(b.Superior[6], {15, -5});
        // The underside bar: 65 beyond the haunch on its line, down it, the seat, 12 up the face.
        ASSERT_EQ(b.Misula.size(), 5u);
        EXPECT_NEAR(Dist(b.Misula[0], b.Misula[1]), 65, 1e-9);
        Perto(b.Misula[4], {0, 7});
    }
}

TEST_F(V002, UndersideExtensionKeptBelowTheTop) {
    // A steep haunch whose 65 cm prolongation would leave the top: cut 2 below the bar line's top.
    GeometriaV002 g;
    g.Contorno.resize(8);
    const Polilinha eixo{{0, 30}, {50, 30}, {80, 30}, {200, 30}, {200, 20}, {80, 20}, {50, -5}, {0, -5}};
    const auto b = BarrasArmaduraV002(g, eixo);
    EXPECT_NEAR(b.Misula[0].Y, 28, 1e-9);
    EXPECT_NEAR((b.Misula[0].X - 50) * 25, (b.Misula[0].Y + 5) * 30, 1e-9); // on the haunch's line
}

TEST_F(V002, MainBarsInsideTheOutlineWithTheirDetails) {
    for (bool beiral : {true, false}) {
        SCOPED_TRACE(beiral);
        a.ctx.CalculoAtual.Beiral = beiral ? Verdadeiro : Falso;
        ASSERT_TRUE(a.Desenha(1));
        const auto contorno = a.Entidades().front();
        ASSERT_TRUE(Pl(contorno).closed);
        ASSERT_EQ(Pl(contorno).vertices.size(), beiral ? 11u : 8u);
        const auto b = Principais();
        ASSERT_EQ(b.size(), 6u);
        const std::size_t vertices[6] = {7, 7, 3, 3, beiral ? 6u : 5u, beiral ? 6u : 5u};
        const double H = 46.0873;
        const double deslocamento[3] = {2 * H, -2.5 * H, -1.5 * H};
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(Pl(b[i]).vertices.size(), vertices[i]) << i;
            EXPECT_EQ(b[i]->color, 5);
            EXPECT_EQ(Pl(b[i]).width, 1.0);
        }
        for (std::size_t k = 0; k < 3; ++k) {
            const auto* detalhe = b[k == 2 ? 5 : 2 * k];
            const auto* lugar = b[k == 2 ? 4 : 2 * k + 1];
            for (std::size_t v = 1; v <= Pl(lugar).vertices.size(); ++v) {
                EXPECT_TRUE(Dentro(Pl(contorno).vertices, Vx(lugar, v))) << k << " " << v;
                Perto(Vx(detalhe, v), Desloca(Vx(lugar, v), 0, deslocamento[k]));
            }
        }
        // The top bar's far end: down the overhang's tip to within 1 cm of its foot, or 15 along
        // the seat; the underside bar's: the tip's foot, or 12 up the outer face.
        const auto& P = Pl(contorno).vertices;
        if (beiral) {
            EXPECT_NEAR(Vx(b[1], 7).X, P[9].x + 2.5, 1e-9);
            EXPECT_LT(Vx(b[1], 7).Y - (P[9].y + 2.5), 1.0);
            EXPECT_NEAR(Vx(b[4], 6).X, Vx(b[1], 7).X, 1e-9);
        } else {
            EXPECT_NEAR(Dist(Vx(b[1], 7), Vx(b[1], 6)), 15, 1e-9);
            EXPECT_NEAR(Dist(Vx(b[4], 5), Vx(b[4], 4)), 12, 1e-9);
        }
        EXPECT_NEAR(Dist(Vx(b[4], 1), Vx(b[4], 2)), 65, 1e-9);
        // The overall length, two (one) on the top detail, one on the bottom, four (three) on the
        // underside.
        EXPECT_EQ(a.Cotas(), 8);
    }
}

TEST_F(V002, LabelsZonesAndQuantities) {
    a.ctx.Forma.ComprimentoViga = 8.0;
    a.ctx.Forma.PesoMetroViga = 250.0;
    ASSERT_TRUE(a.Desenha(1));
    const auto b = Principais();
    auto rotulo = [&](const Entity* e, std::size_t k) {
        const std::string t = "2ø10 c=" + std::to_string(std::lround(cadengine::PolylineLength(Pl(e))));
        const auto* x = a.Texto(t);
        EXPECT_TRUE(x) << t;
        return x ? Ponto{x->position.x - Vx(e, k).X, x->position.y - Vx(e, k).Y} : Ponto{};
    };
    Perto(rotulo(b[0], 6), {10, 4});
    Perto(rotulo(b[2], 3), {10, 4});
    Perto(rotulo(b[5], 3), {25, 6});
    const auto g = GeometriaArmaduraV002(Peca(), a.ctx.CalculoAtual);
    const auto* volume = a.Texto("Volume 800 litros.");
    const auto* peso = a.Texto("Peso 2000 kg.");
    ASSERT_TRUE(volume && peso);
    Perto({volume->position.x, volume->position.y}, {g.Zonas[0].Comprimento, 2.5 * 46.0873 + g.YAbaixoViga - 5});
    EXPECT_NEAR(peso->position.y, volume->position.y - 10, 1e-9);
    const auto* zona1 = a.Texto("ø 5 mm à cada 12 cm");
    ASSERT_TRUE(zona1);
    Perto({zona1->position.x, zona1->position.y}, {g.Zonas[0].Centro, g.YAbaixoViga + 10});
    EXPECT_TRUE(a.Texto(TextoUmaDecimal(g.Zonas[1].Comprimento)));
    int marcas = 0;
    for (const Entity* e : a.Entidades()) marcas += e->Kind() == EntityKind::Line && e->layer->name == "Camada Cinza";
    EXPECT_EQ(marcas, 4);
}

TEST_F(V002, SeatTooShortIsRefusedWithAMessage) {
    ASSERT_TRUE(a.Desenha(1));
    const std::string antes = a.Listagem();
    // M04 below H x sin(slope), then a level seat of no length: no station lies on the seat.
    for (auto [m4, m5] : {std::pair{5.0, 11.3099}, std::pair{0.0, 0.0}}) {
        auto p = Peca();
        p.MedidasPeca[4] = m4;
        p.MedidasPeca[5] = m5;
        EXPECT_LE(ExtensaoApoioV002(p), 0);
        a.p.dialogos.Mostradas.clear();
        EXPECT_NO_THROW(Desenha(p));
        ASSERT_EQ(a.p.dialogos.Mostradas.size(), 1u);
        EXPECT_NE(a.p.dialogos.Mostradas[0].Texto.find("curta demais"), std::string::npos);
        EXPECT_EQ(a.Listagem(), antes); // the drawing shown stays
    }
}

TEST_F(V002, MissingSection4IsReportedAndTheFormWorkStateStandsIn) {
    a.ctx.BancoDados->Execute("DELETE FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = 4",
                              {static_cast<long long>(a.ctx.CalculoAtual.CodigoViga)});
    a.ctx.Forma.GeometriaSecao.H = a.ctx.Forma.DimensoesPeca.HReferencia = 44;
    a.p.dialogos.Mostradas.clear();
    ASSERT_TRUE(a.Desenha(1));
    ASSERT_EQ(a.p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(a.p.dialogos.Mostradas[0].Texto, "Não encontrei secao para pegar dados");
    // The top bar detail stands 2 x 44 above its place.
    const auto b = Principais();
    ASSERT_EQ(b.size(), 6u);
    EXPECT_NEAR(Vx(b[0], 1).Y - Vx(b[1], 1).Y, 88, 1e-9);
}

class TrechosV002 : public V002 {
protected:
    // The one run detail drawn for a run of the given face and extent, on line `linha`.
    const Entity* Detalhe(std::int16_t face, double pi, double pf, std::int16_t linha = 1) {
        a.GravaTrechos({{PecaViga, face, 2, linha, pi, pf}});
        EXPECT_TRUE(a.Desenha(1));
        const auto v = a.Barras(BarraSecundaria);
        return v.size() == 1 ? v[0] : nullptr;
    }
    double L() const { return ComprimentoInclinadoViga(a.ctx); }
    std::string Rotulo(const Entity* e) const {
        return "2ø12.5 c=" + std::to_string(std::lround(cadengine::PolylineLength(Pl(e))));
    }
    Ponto PosicaoTexto(const std::string& s) const {
        const auto* t = a.Texto(s);
        EXPECT_TRUE(t) << s;
        return t ? Ponto{t->position.x, t->position.y} : Ponto{};
    }
};

TEST_F(TrechosV002, CaseA) {
    // Negative face, from the column end to the ridge: the whole bottom bar detail.
    const Entity* t = Detalhe(-1, 0, L());
    ASSERT_TRUE(t);
    const auto* inferior = Principais()[2];
    EXPECT_EQ(Pl(t).vertices, Pl(inferior).vertices);
    EXPECT_EQ(t->userData, BarraSecundaria);
    EXPECT_EQ(t->color, 1);
    EXPECT_EQ(Pl(t).width, 1.25);
    // ... to 300: cut on the bottom's level run, its column end's side kept; label by that end.
    // (Where along the rafter the runs are cut, on every beam, is the business of the run-position
    // tests.)
    t = Detalhe(-1, 0, 300);
    ASSERT_TRUE(t);
    ASSERT_EQ(Pl(t).vertices.size(), 2u);
    EXPECT_NEAR(Vx(t, 1).Y, Vx(Principais()[2], 3).Y, 1e-9);
    Perto(Vx(t, 2), Vx(Principais()[2], 3));
    Perto(PosicaoTexto(Rotulo(t)), Desloca(Vx(Principais()[2], 3), 10, 4));
    // Positive face with an overhang: cut on the top, not M01 farther than without one; labelled by
    // the top of the tip.
    t = Detalhe(0, 0, 300);
    ASSERT_TRUE(t);
    const auto* superior = Principais()[0];
    const double comOverhang = Vx(t, 1).X;
    EXPECT_NEAR(Vx(t, 1).Y, Vx(superior, 5).Y, 1e-9);
    EXPECT_GT(comOverhang - Vx(superior, 5).X, 290);
    EXPECT_LT(comOverhang - Vx(superior, 5).X, 300);
    Perto(Vx(t, Pl(t).vertices.size()), Vx(superior, 7));
    Perto(PosicaoTexto(Rotulo(t)), Desloca(Vx(superior, 6), 10, 4));
    // Without an overhang the bar begins at the top of the outer face, one cover in: the run is
    // carried from there over its 300; the label by that corner.
    a.ctx.CalculoAtual.Beiral = Falso;
    t = Detalhe(0, 0, 300);
    ASSERT_TRUE(t);
    superior = Principais()[0];
    EXPECT_NEAR(Vx(t, 1).X - Vx(superior, 5).X, 300, 1e-9);
    EXPECT_NEAR(Vx(t, 1).Y, Vx(superior, 5).Y + 5, 1e-9);
    // Line 1 without an overhang stands 5 above the top bar detail.
    Perto(PosicaoTexto(Rotulo(t)), Desloca(Vx(superior, 5), 10, 9));
}

TEST_F(TrechosV002, WithoutASecondGaugeTheDetailsTakeTheMainOne) {
    a.ctx.CalculoAtual.Ferro2 = 0;
    const Entity* t = Detalhe(-1, 0, 300);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->userData, BarraSecundaria);
    EXPECT_EQ(Pl(t).width, 1.0);
    EXPECT_EQ(t->color, 5);
    EXPECT_TRUE(a.TemTexto("2ø10 c=" + std::to_string(std::lround(cadengine::PolylineLength(Pl(t))))));
}

TEST_F(TrechosV002, CaseBKeepsTheRidgeSideOnBothFaces) {
    // Positive face from 100 to the ridge: 100 lies short of the top above the haunch's end (V3),
    // so a cut picked there would keep the eave side; the run keeps the ridge side instead.
    const Entity* t = Detalhe(0, 100, L());
    ASSERT_TRUE(t);
    const auto* superior = Principais()[0];
    ASSERT_EQ(Pl(t).vertices.size(), 4u);
    Perto(Vx(t, 1), Vx(superior, 1));
    Perto(Vx(t, 3), Vx(superior, 3));
    EXPECT_NEAR(Vx(t, 4).Y, Vx(superior, 5).Y, 1e-9);
    EXPECT_GT(Vx(t, 4).X, Vx(superior, 5).X);
    Perto(PosicaoTexto(Rotulo(t)), Desloca(Vx(t, 3), 10, 4));
    // Negative face: cut on the bottom's level run, the ridge side kept.
    t = Detalhe(-1, 100, L());
    ASSERT_TRUE(t);
    const auto* inferior = Principais()[2];
    ASSERT_EQ(Pl(t).vertices.size(), 3u);
    Perto(Vx(t, 1), Vx(inferior, 1));
    EXPECT_NEAR(Vx(t, 3).Y, Vx(inferior, 3).Y, 1e-9);
    EXPECT_GT(Vx(t, 3).X, Vx(inferior, 3).X);
    Perto(PosicaoTexto(Rotulo(t)), Desloca(Vx(t, 3), 10, 4));
}

TEST_F(TrechosV002, CaseCWithItsDimension) {
    const int antes = [&] {
        Detalhe(0, 0, L());
        return a.Cotas();
    }();
    const Entity* t = Detalhe(0, 100, 300);
    ASSERT_TRUE(t);
    const auto* superior = Principais()[0];
    ASSERT_EQ(Pl(t).vertices.size(), 3u);
    EXPECT_NEAR(Vx(t, 1).Y, Vx(superior, 5).Y, 1e-9);
    EXPECT_NEAR(Vx(t, 3).Y, Vx(superior, 5).Y, 1e-9);
    EXPECT_NEAR(cadengine::PolylineLength(Pl(t)), 200, 1e-9);
    EXPECT_TRUE(a.TemTexto("2ø12.5 c=200"));
    Perto(PosicaoTexto("2ø12.5 c=200"), Desloca(Vx(t, 2), 10, 4));
    EXPECT_EQ(a.Cotas(), antes + 1);
    // Negative face: between 100 and 300 from the bottom bar's column end.
    t = Detalhe(-1, 100, 300);
    ASSERT_TRUE(t);
    EXPECT_NEAR(cadengine::PolylineLength(Pl(t)), 200, 1e-9);
    // A run the template cannot hold is an error, not an uncut bar.
    a.GravaTrechos({{PecaViga, -1, 2, 1, 100, 5000}});
    EXPECT_THROW(a.Desenha(1), ErroExecucao);
}

TEST_F(TrechosV002, LinesStackAwayFromTheirTemplates) {
    const double H = 46.0873;
    struct Caso {
        std::int16_t face, linha;
        bool beiral;
        double dy; // from the template detail
    } casos[] = {{-1, 1, true, 0}, {-1, 3, true, -60}, {0, 1, true, 0}, {0, 2, true, 30},
                 {0, 1, false, 5}, {0, 3, false, 2 * H + 5}, {-1, 2, false, -30}};
    for (const auto& c : casos) {
        a.ctx.CalculoAtual.Beiral = c.beiral ? Verdadeiro : Falso;
        const Entity* t = Detalhe(c.face, 0, L(), c.linha);
        ASSERT_TRUE(t);
        const auto* modelo = Principais()[c.face ? 2 : 0];
        for (std::size_t v = 1; v <= Pl(t).vertices.size(); ++v) Perto(Vx(t, v), Desloca(Vx(modelo, v), 0, c.dy));
    }
}

} // namespace
} // namespace vendrix::teste
