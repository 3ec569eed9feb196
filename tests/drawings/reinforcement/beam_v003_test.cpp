// The V003 beam's reinforcement drawing on the fixture's beam (eave M01 30, straight stretch M02 100,
// taper M03 + M04 = 580, column head M05 150, square eave end M06 90, slope 11.3099; depths 60 at
// rows 1 and 2, 50 at row 4, 40 at row 5, 30 at row 9; cover 2, Ferro1 10, Ferro2 12.5, Fck 25 MPa,
// CA50A).
#include "armadura_fixture.h"

#include "base/erro.h"
#include "data/programa.h"
#include "drawings/reinforcement/armadura_v003.h"
#include "drawings/reinforcement/desenha_armadura.h"
#include "drawings/reinforcement/textos_armadura.h"
#include "drawings/reinforcement/zonas_estribo.h"
#include "engine/extremos_barras.h"

#include <cmath>

namespace vendrix::teste {
namespace {

constexpr double Pi = 3.1415926535897;

double D(Ponto a, Ponto b) { return std::hypot(b.X - a.X, b.Y - a.Y); }
Ponto Pt(const cadengine::Point& p) { return {p.x, p.y}; }
bool Inteiro(double x) { return std::fabs(x - std::round(x)) < 1e-9; }

class V003 : public ArmaduraViga {
protected:
    V003() : ArmaduraViga("1") {}
    void Medida(int k, double valor) {
        a.ctx.BancoDados->Execute("UPDATE Elementos SET M0" + std::to_string(k) + " = ? WHERE CodigoPeca = ?",
                                  {valor, static_cast<long long>(a.ctx.CalculoAtual.CodigoViga)});
    }
    GeometriaV003 Geometria() {
        const auto p = Peca();
        return GeometriaArmaduraV003(p, a.ctx.CalculoAtual, LeSecoesV003(a.ctx, p));
    }
};

TEST_F(V003, SectionsInTheOrderTheDrawingReadsThem) {
    const auto p = Peca();
    EXPECT_EQ(p.AlturaViga[3], 50); // row 4
    EXPECT_EQ(p.AlturaViga[2], 30); // row 9
    auto s = LeSecoesV003(a.ctx, p);
    EXPECT_EQ(s.H4, 50);
    EXPECT_EQ(s.H1, 60);
    EXPECT_EQ(s.H9, 30);
    EXPECT_EQ(s.H5, 40);
    EXPECT_EQ(s.H2, 60);
    EXPECT_TRUE(a.p.dialogos.Mostradas.empty());
    // A missing row is reported and the depth read before it stands for it.
    a.ctx.BancoDados->Execute("DELETE FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = 5",
                              {static_cast<long long>(a.ctx.CalculoAtual.CodigoViga)});
    s = LeSecoesV003(a.ctx, p);
    EXPECT_EQ(s.H5, 30);
    ASSERT_EQ(a.p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(a.p.dialogos.Mostradas[0].Texto, "Não encontrei secao para pegar dados");
}

TEST_F(V003, FourVariantsAndTheirCorners) {
    const struct {
        double m1, m2;
        bool beiral;
        int variante;
        std::vector<int> cantos;
    } casos[] = {
        {90, 30, true, 1, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {90, 0, true, 2, {9, 8, 7, 6, 5, 4, 2, 1}},
        {90, 30, false, 3, {6, 5, 4, 3, 2, 1}},
        {0, 30, true, 3, {6, 5, 4, 3, 2, 1}},
        {0, 0, true, 4, {6, 5, 4, 2, 1}},
        {-20, 30, false, 3, {6, 5, 4, 3, 2, 1}}, // a negative eave is no eave without Beiral
    };
    for (const auto& caso : casos) {
        auto p = Peca();
        p.MedidasPeca[1] = caso.m1;
        p.MedidasPeca[2] = caso.m2;
        a.ctx.CalculoAtual.Beiral = caso.beiral ? Verdadeiro : Falso;
        const auto g = GeometriaArmaduraV003(p, a.ctx.CalculoAtual, LeSecoesV003(a.ctx, p));
        EXPECT_EQ(g.Variante, caso.variante) << caso.m1 << " " << caso.m2;
        ASSERT_EQ(g.Contorno.size(), caso.cantos.size()) << caso.variante;
        for (std::size_t k = 0; k < caso.cantos.size(); ++k)
            EXPECT_EQ(g.Contorno[k], g.P[static_cast<std::size_t>(caso.cantos[k])]) << caso.variante << " " << k;
        EXPECT_EQ(g.InicioZonas, g.Beiral ? g.P[7].X : 0);
    }
}

TEST_F(V003, CornersOfTheFixtureBeam) {
    const auto g = Geometria();
    const double a7 = 11.3099 * Pi / 180, s = std::sin(a7), c = std::cos(a7), t = std::tan(a7);
    const double xApoio = 150 * c, yTopo = 50 - 150 * s, desloc = xApoio - yTopo * t;
    ASSERT_EQ(g.Variante, 1);
    EXPECT_NEAR(g.XApoio, xApoio, 1e-9);
    EXPECT_NEAR(g.YTopoViga, yTopo, 1e-9);
    EXPECT_EQ(g.P[1], (Ponto{0, 0}));
    EXPECT_NEAR(g.P[2].X, xApoio, 1e-9);
    EXPECT_NEAR(g.P[2].Y, -150 * s, 1e-9);
    EXPECT_NEAR(g.P[3].X, xApoio + 100, 1e-9);
    EXPECT_NEAR(g.P[3].Y, yTopo - 40, 1e-9);
    // The ridge top lies half the span along the slope from the column's outer face.
    EXPECT_NEAR(g.P[5].X - g.P[6].X, 800 / c, 1e-9);
    EXPECT_NEAR(g.P[6].X, xApoio - desloc, 1e-9);
    // The taper from 40 at its start reaches 30 over 580 cm, and goes on past its end to the ridge.
    const double tv = 800 / c - (desloc + 100);
    EXPECT_NEAR(g.TrechoVariavel, tv, 1e-9);
    EXPECT_NEAR(g.AlturaCumeeira, 30 + 10 * (580 - tv) / 580, 1e-9);
    // The ridge cut is plumb in the real frame: from its top down (sin a, cos a).
    EXPECT_NEAR((g.P[5].X - g.P[4].X) / (g.P[5].Y - g.P[4].Y), t, 1e-9);
    EXPECT_NEAR(g.P[5].Y - g.P[4].Y, g.AlturaExtremidade, 1e-9);
    // M06 = 90: the eave end is square, 60 deep; P9 on the column's outer face, level with P8 here.
    EXPECT_NEAR(g.P[7].X, g.P[6].X - 30, 1e-9);
    EXPECT_NEAR(g.P[8].X, g.P[7].X, 1e-9);
    EXPECT_NEAR(g.P[8].Y, yTopo - 60, 1e-9);
    EXPECT_NEAR(g.P[9].Y, yTopo - 60, 1e-9);
    EXPECT_NEAR((g.P[9].X - g.P[1].X) * (g.P[6].Y - g.P[1].Y) - (g.P[9].Y - g.P[1].Y) * (g.P[6].X - g.P[1].X), 0, 1e-9);
    EXPECT_NEAR(g.YAbaixoViga, -150 * s - 15, 1e-9);
    // Without a taper the depth at the ridge is row 5's.
    auto p = Peca();
    p.MedidasPeca[3] = p.MedidasPeca[4] = 0;
    EXPECT_EQ(GeometriaArmaduraV003(p, a.ctx.CalculoAtual, LeSecoesV003(a.ctx, p)).AlturaCumeeira, 40);
}

TEST_F(V003, ZoneCentresAndSpacings) {
    auto g = Geometria();
    const double zona = (g.XTopoCumeeira - g.XApoio) / 4;
    ASSERT_EQ(g.Zonas.size(), 5u);
    EXPECT_NEAR(g.Zonas[0].Comprimento, g.XApoio - g.P[7].X, 1e-9);
    EXPECT_NEAR(g.Zonas[0].Centro, g.P[7].X + g.Zonas[0].Comprimento / 2, 1e-9);
    for (std::size_t z = 1; z < 5; ++z) {
        EXPECT_NEAR(g.Zonas[z].Comprimento, zona, 1e-9);
        EXPECT_NEAR(g.Zonas[z].Centro, g.XApoio + zona * (static_cast<double>(z) - 0.5), 1e-9);
    }
    // The drawing's spacings: 12.1 everywhere rounds to 12.
    ASSERT_TRUE(a.Desenha(1));
    EXPECT_NE(a.Texto("ø 5 mm à cada 12 cm"), nullptr);
    EXPECT_NE(a.Texto(TextoUmaDecimal(zona)), nullptr);

    // A station exactly at a zone's centre does not give it its spacing yet: the next one does,
    // with the spacing of the station before it, the one at the centre.
    std::vector<double> esp(39);
    for (std::size_t k = 0; k < esp.size(); ++k) esp[k] = 10 + static_cast<double>(k);
    std::vector<ZonaEstribo> z(2);
    z[0].Centro = 20;
    z[1].Centro = 20.5;
    EspacamentosZonas(z, esp, 10);
    EXPECT_EQ(z[0].Espacamento, 12); // station 3 (30 > 20) takes station 2's
    EXPECT_EQ(z[1].Espacamento, 13); // one zone per station: the next station, 4
}

TEST_F(V003, StationsFollowTheFormWorksSlopeNotTheOneTheCalculationStates) {
    // The frame has its form-work's slope, 11.3099 degrees, whatever the calculation states (30): the
    // stations lie 800 / cos 11.3099 / 38 = 21.47 apart (24.31 at 30 degrees), so the zone centres
    // 60.6, 231.2, 399.4, 567.6 and 735.9 are passed at stations 3, 11, 19, 27 and 35 and take the
    // spacings of stations 2, 10, 18, 26 and 34.
    a.ctx.CalculoAtual.Inclinacao = 30;
    std::vector<double> esp(39);
    for (std::size_t k = 0; k < esp.size(); ++k) esp[k] = 10 + static_cast<double>(k);
    a.GravaCalculo(15, esp);
    // A run to the ridge ends at the half span along the frame's slope: drawn whole.
    const double L = ComprimentoInclinadoViga(a.ctx);
    a.GravaTrechos({{PecaViga, -1, 2, 1, 0, L}});
    ASSERT_TRUE(a.Desenha(1));
    std::vector<std::string> zonas;
    for (const auto& t : a.Textos())
        if (t.rfind("ø 5 mm", 0) == 0) zonas.push_back(t);
    EXPECT_EQ(zonas, (std::vector<std::string>{"ø 5 mm à cada 12 cm", "ø 5 mm à cada 20 cm", "ø 5 mm à cada 28 cm",
                                               "ø 5 mm à cada 36 cm", "ø 5 mm à cada 44 cm"}));
    const auto s = a.Barras(BarraSecundaria);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(Pl(s[0]).vertices.size(), Pl(a.Barras(BarraPrincipal)[0]).vertices.size());
    EXPECT_NEAR(cadengine::PolylineLength(Pl(s[0])), cadengine::PolylineLength(Pl(a.Barras(BarraPrincipal)[0])), 1e-9);
}

TEST_F(V003, MainBarsDetailsAndInPlace) {
    a.ctx.Forma.ComprimentoViga = 10.0;
    a.ctx.Forma.PesoMetroViga = 300.0;
    ASSERT_TRUE(a.Desenha(1));
    const auto g = Geometria();
    const double H = 50;
    const auto b = a.Barras(BarraPrincipal);
    ASSERT_EQ(b.size(), 6u); // three details and three bars in place
    for (const Entity* e : b) {
        EXPECT_EQ(e->color, 5);
        EXPECT_DOUBLE_EQ(Pl(e).width, 1.0);
    }
    const auto& inferior = Pl(b[0]).vertices;  // 3H below
    const auto& terceira = Pl(b[1]).vertices;  // 2.5H below
    const auto& superior = Pl(b[2]).vertices;  // in place
    const auto& embaixo = Pl(b[3]).vertices;   // in place
    const auto& ancorada = Pl(b[4]).vertices;  // in place
    const auto& primeira = Pl(b[5]).vertices;  // 2H above, from the ridge
    ASSERT_EQ(superior.size(), 5u);
    ASSERT_EQ(embaixo.size(), 5u); // the ridge cut, P4', P3', P2', P1'
    ASSERT_EQ(ancorada.size(), 3u);
    ASSERT_EQ(primeira.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_NEAR(primeira[k].y, superior[4 - k].y + 2 * H, 1e-9);
        EXPECT_NEAR(inferior[k].y, embaixo[k].y - 3 * H, 1e-9);
    }
    EXPECT_NEAR(terceira[0].y, ancorada[0].y - 2.5 * H, 1e-9);
    // Top bar: down the eave end Fix(|P7'P8'|) from P7' (60 less twice the 2.5 cm cover to the axis),
    // half the ridge cut (whole cm) down from P5'.
    EXPECT_NEAR(superior[1].y - superior[0].y, 55, 1e-9);
    EXPECT_NEAR(superior[1].x, superior[0].x, 1e-9);
    EXPECT_TRUE(Inteiro(std::hypot(superior[4].x - superior[3].x, superior[4].y - superior[3].y)));
    // Bottom bar: from half the ridge cut above P4' to the column head's outer corner P1'.
    EXPECT_TRUE(Inteiro(std::hypot(embaixo[0].x - embaixo[1].x, embaixo[0].y - embaixo[1].y)));
    // Third bar: eave end, the column's outer face, then 38 cm of anchorage for 10 mm in C25, CA50.
    EXPECT_NEAR(ancorada[2].x - ancorada[1].x, 38, 1e-9);
    EXPECT_NEAR(ancorada[2].y, ancorada[1].y, 1e-9);
    EXPECT_NEAR(ancorada[0].x, superior[0].x, 1e-9);

    // Labels: the top detail's at its P7', the bottom's at its P1', the third's at its eave end.
    const std::string r1 = "2ø10 c=" + std::to_string(std::lround(cadengine::PolylineLength(Pl(b[5]))));
    const auto* t1 = a.Texto(r1);
    ASSERT_NE(t1, nullptr) << r1;
    EXPECT_NEAR(t1->position.x, primeira[3].x + 10, 1e-9);
    EXPECT_NEAR(t1->position.y, primeira[3].y + 4, 1e-9);
    const auto* t2 = a.Texto("2ø10 c=" + std::to_string(std::lround(cadengine::PolylineLength(Pl(b[0])))));
    ASSERT_NE(t2, nullptr);
    EXPECT_NEAR(t2->position.x, inferior[4].x + 10, 1e-9);
    const auto* t3 = a.Texto("2ø10 c=" + std::to_string(std::lround(cadengine::PolylineLength(Pl(b[1])))));
    ASSERT_NE(t3, nullptr);
    EXPECT_NEAR(t3->position.x, terceira[0].x + 10, 1e-9);
    EXPECT_NEAR(t3->position.y, terceira[0].y + 4, 1e-9);
    // The top face, two on the top detail, four on the bottom one.
    EXPECT_EQ(a.Cotas(), 1 + 2 + 4);
    const auto* volume = a.Texto("Volume 1200 litros.");
    const auto* peso = a.Texto("Peso 3000 kg.");
    ASSERT_TRUE(volume && peso);
    EXPECT_NEAR(volume->position.y, 3 * H + g.YAbaixoViga - 5, 1e-9);
    EXPECT_NEAR(volume->position.x, g.Zonas[0].Comprimento, 1e-9);
    EXPECT_NEAR(peso->position.y, 3 * H + g.YAbaixoViga - 15, 1e-9);
}

TEST_F(V003, WithoutAnEaveTwoMainBars) {
    a.ctx.CalculoAtual.Beiral = Falso;
    ASSERT_TRUE(a.Desenha(1));
    const auto b = a.Barras(BarraPrincipal);
    ASSERT_EQ(b.size(), 4u);
    const auto& inferior = Pl(b[0]).vertices;
    const auto& embaixo = Pl(b[2]).vertices;
    EXPECT_NEAR(inferior[0].y, embaixo[0].y - 2.5 * 50, 1e-9);
    // The column's outer face is 20.6 deep: the top bar goes down it to Fix of its axis length.
    const auto& superior = Pl(b[1]).vertices;
    ASSERT_EQ(superior.size(), 4u);
    EXPECT_TRUE(Inteiro(std::hypot(superior[1].x - superior[0].x, superior[1].y - superior[0].y)));
    EXPECT_EQ(a.Cotas(), 1 + 2 + 4);

    // A longer column head leaves the column's outer face 12.7 deep: the top bar hooks round its
    // foot, with three dimensions and its label at the top corner.
    Medida(5, 190);
    ASSERT_TRUE(a.Desenha(1));
    const auto h = a.Barras(BarraPrincipal);
    ASSERT_EQ(h.size(), 4u);
    const auto& gancho = Pl(h[3]).vertices; // the detail, from the ridge
    ASSERT_EQ(gancho.size(), 5u);
    EXPECT_NEAR(std::hypot(gancho[4].x - gancho[3].x, gancho[4].y - gancho[3].y), 15, 1e-9);
    const auto* r = a.Texto("2ø10 c=" + std::to_string(std::lround(cadengine::PolylineLength(Pl(h[3])))));
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->position.x, gancho[2].x + 10, 1e-9);
    EXPECT_NEAR(r->position.y, gancho[2].y + 4, 1e-9);
    EXPECT_EQ(a.Cotas(), 1 + 3 + 4);
}

TEST_F(V003, EaveWithoutAStraightStretch) {
    // Variant 2: the bottom runs straight from the column head to the foot of the ridge cut, so the
    // bottom bar has no P3' and its detail one dimension fewer.
    Medida(2, 0);
    ASSERT_TRUE(a.Desenha(1));
    const auto b = a.Barras(BarraPrincipal);
    ASSERT_EQ(b.size(), 6u);
    const auto g = Geometria();
    ASSERT_EQ(g.Variante, 2);
    const auto& embaixo = Pl(b[3]).vertices; // in place: ridge cut, P4', P2', P1'
    ASSERT_EQ(embaixo.size(), 4u);
    EXPECT_NEAR(embaixo[3].x, Pl(b[0]).vertices[3].x, 1e-9);
    EXPECT_NEAR(embaixo[3].y, Pl(b[0]).vertices[3].y + 3 * 50, 1e-9);
    // The bottom bar ends at P1', inside the notch corner: on the bisector 2.5 cm from both faces.
    const double a7 = 11.3099 * Pi / 180;
    const Ponto p1 = Pt(embaixo[3]);
    EXPECT_NEAR(p1.X * std::sin(a7) + p1.Y * std::cos(a7), 2.5, 1e-9);  // off the head's top face
    EXPECT_NEAR(-(p1.X * std::cos(a7) - p1.Y * std::sin(a7)), 2.5, 1e-9); // off the outer face
    EXPECT_EQ(Pl(b[5]).vertices.size(), 5u);
    EXPECT_EQ(Pl(b[4]).vertices.size(), 3u);
    EXPECT_EQ(a.Cotas(), 1 + 2 + 3);
}

// The short hook: a column face of 12 or less bends the top bar round the corner, 15 along the head.
TEST(BarrasV003, ShortColumnFaceGivesAHook) {
    GeometriaV003 g;
    g.Variante = 4;
    for (double face : {12.0, 12.01}) {
        // Axis contour P6' P5' P4' P2' P1', clockwise.
        const Polilinha eixo = {{0, face}, {500, face}, {500, face - 20}, {150, -30}, {0, 0}};
        g.Contorno = eixo;
        const auto b = BarrasArmaduraV003(g, eixo, 0);
        EXPECT_EQ(b.GanchoCurto, face == 12.0);
        if (b.GanchoCurto) {
            ASSERT_EQ(b.Superior.size(), 5u);
            EXPECT_NEAR(D(b.Superior[0], {0, 0}), 15, 1e-9);
            EXPECT_EQ(b.Superior[1], (Ponto{0, 0}));
        } else {
            ASSERT_EQ(b.Superior.size(), 4u);
            EXPECT_NEAR(D(b.Superior[0], {0, face}), 12, 1e-9);
        }
        EXPECT_NEAR(D(b.Superior.back(), {500, face}), 10, 1e-9);
        ASSERT_EQ(b.Inferior.size(), 4u);
        EXPECT_EQ(b.Inferior.back(), (Ponto{0, 0}));
        EXPECT_TRUE(b.Terceira.empty());
    }
}

TEST_F(V003, RefusedMeasuresDrawNothing) {
    const struct {
        int medida;
        double valor;
        bool beiral;
        const char* texto;
    } casos[] = {
        {6, 0, true, "O ângulo da ponta do beiral (M06) deve estar entre 0 e 180 graus: a armadura da viga V003 não foi desenhada."},
        {1, -20, true, "O beiral da viga (M01) é negativo: a armadura da viga V003 não foi desenhada."},
        {2, -10, false, "O comprimento do trecho reto da viga (M02) é negativo: a armadura da viga V003 não foi desenhada."},
    };
    for (const auto& caso : casos) {
        Armadura b("1");
        b.GravaCalculo(15, 12.1);
        b.GravaTrechos({{PecaViga, -1, 2, 1, 0, 300}});
        CadAddLine(b.desenho, 0, 0, 0, 10, 0, 0); // what the window showed before
        b.ctx.BancoDados->Execute("UPDATE Elementos SET M0" + std::to_string(caso.medida) + " = ? WHERE CodigoPeca = ?",
                                  {caso.valor, static_cast<long long>(b.ctx.CalculoAtual.CodigoViga)});
        b.ctx.CalculoAtual.Beiral = caso.beiral ? Verdadeiro : Falso;
        ASSERT_NO_THROW(b.Desenha(1));
        EXPECT_EQ(b.Entidades().size(), 1u) << caso.medida;
        ASSERT_EQ(b.p.dialogos.Mostradas.size(), 1u) << caso.medida;
        EXPECT_EQ(b.p.dialogos.Mostradas[0].Texto, caso.texto);
        EXPECT_THROW(GeometriaArmaduraV003(*CarregaPecaArmadura(b.ctx, 1), b.ctx.CalculoAtual, {}), ErroExecucao);
    }
    // M06 = 0 without an eave has no eave end to draw.
    Medida(6, 0);
    a.ctx.CalculoAtual.Beiral = Falso;
    ASSERT_TRUE(a.Desenha(1));
    EXPECT_EQ(a.Barras(BarraPrincipal).size(), 4u);
    EXPECT_TRUE(a.p.dialogos.Mostradas.empty());
}

// Drawn with no window to tell (no message sink): a missing section row and refused measures end
// as they do with one, without a word and without a crash.
TEST_F(V003, WithoutAMessageSink) {
    const auto semSecao9 = [](Armadura& b) {
        b.ctx.BancoDados->Execute("DELETE FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = 9",
                                  {static_cast<long long>(b.ctx.CalculoAtual.CodigoViga)});
    };
    const auto recusada = [](Armadura& b) {
        b.ctx.BancoDados->Execute("UPDATE Elementos SET M02 = -10 WHERE CodigoPeca = ?",
                                  {static_cast<long long>(b.ctx.CalculoAtual.CodigoViga)});
    };
    const struct {
        void (*prepara)(Armadura&);
        bool desenhada;
    } casos[] = {{semSecao9, true}, {recusada, false}};
    for (const auto& caso : casos) {
        Armadura b("1");
        b.GravaCalculo(15, 12.1);
        b.GravaTrechos({{PecaViga, -1, 2, 1, 0, 300}});
        caso.prepara(b);
        b.ctx.dialogos = nullptr;
        ASSERT_NO_THROW(EXPECT_TRUE(b.Desenha(1)));
        EXPECT_EQ(!b.Barras(BarraPrincipal).empty(), caso.desenhada);
        EXPECT_TRUE(b.p.dialogos.Mostradas.empty());
    }
}

// ---- runs of extra bars -------------------------------------------------------------------------

class V003Trechos : public V003 {
protected:
    // Draws one run and returns its detail and its label.
    std::pair<const Entity*, const cadengine::TextGeom*> Detalhe(std::int16_t face, double pi, double pf,
                                                                std::int16_t linha = 1) {
        a.GravaTrechos({{PecaViga, face, 2, linha, pi, pf}});
        EXPECT_TRUE(a.Desenha(1));
        const auto s = a.Barras(BarraSecundaria);
        if (s.size() != 1) return {nullptr, nullptr};
        const auto* t = a.Texto("2ø12.5 c=" + std::to_string(std::lround(cadengine::PolylineLength(Pl(s[0])))));
        return {s[0], t};
    }
    // The details the runs are copied from: the bottom one and the top one (from the ridge).
    Polilinha Inferior() const { return Pontos(a.Barras(BarraPrincipal)[0]); }
    Polilinha Superior() const { return Pontos(a.Barras(BarraPrincipal).back()); }
    static Polilinha Pontos(const Entity* e) {
        Polilinha p;
        for (const auto& v : Pl(e).vertices) p.push_back(Pt(v));
        return p;
    }
    const double L = ComprimentoInclinadoViga(a.ctx);
};

TEST_F(V003Trechos, CaseAFromTheColumnEnd) {
    // Negative face, to the ridge: the whole bottom detail.
    auto [t, r] = Detalhe(-1, 0, L);
    ASSERT_TRUE(t && r);
    EXPECT_EQ(Pontos(t), Inferior());
    EXPECT_NEAR(r->position.x, Inferior().back().X + 10, 1e-9);
    // Negative face, 0..300: cut inside the rafter, the column head's end kept. (Where along the
    // rafter the runs are cut, on every beam, is the business of the run-position tests.)
    std::tie(t, r) = Detalhe(-1, 0, 300);
    ASSERT_TRUE(t && r);
    EXPECT_LT(cadengine::PolylineLength(Pl(t)), 310);
    EXPECT_EQ(Pt(Pl(t).vertices.back()), Inferior().back());
    // Positive face, 0..300 with an eave: labelled where the copy meets the plumb line of the
    // column's outer face (position 0), between the eave end's corner and the face's.
    std::tie(t, r) = Detalhe(0, 0, 300);
    ASSERT_TRUE(t && r);
    EXPECT_EQ(Pt(Pl(t).vertices.back()), Superior().back());
    const Ponto topo = Geometria().P[6];
    const double H = 50, tg = std::tan(11.3099 * Pi / 180);
    const Ponto origem{topo.X - (topo.Y + 2 * H - Superior()[2].Y) * tg, Superior()[2].Y};
    EXPECT_GT(origem.X, Superior()[3].X);
    EXPECT_LT(origem.X, Superior()[2].X);
    EXPECT_NEAR(r->position.x, origem.X + 10, 1e-9);
    EXPECT_NEAR(r->position.y, origem.Y + 4, 1e-9);
    // Without an eave the bar stops at the top of the column's outer face, where it is labelled.
    a.ctx.CalculoAtual.Beiral = Falso;
    std::tie(t, r) = Detalhe(0, 0, 300);
    ASSERT_TRUE(t && r);
    const Ponto face = Superior()[2];
    EXPECT_NEAR(r->position.x, face.X + 10, 1e-9);
    EXPECT_NEAR(r->position.y, face.Y + 4, 1e-9);
}

TEST_F(V003Trechos, CaseAUncutLabelAtItsOwnCopy) {
    // A cut run first, then a whole one two lines up: its label stands at its own copy's eave-end
    // corner, not where the run before left off.
    a.GravaTrechos({{PecaViga, 0, 2, 1, 0, 300}, {PecaViga, 0, 3, 2, 0, L}});
    ASSERT_TRUE(a.Desenha(1));
    const auto s = a.Barras(BarraSecundaria);
    ASSERT_EQ(s.size(), 2u);
    const Polilinha copia = Pontos(s[1]);
    ASSERT_EQ(copia.size(), Superior().size());
    EXPECT_NEAR(copia[3].Y, Superior()[3].Y + 30, 1e-9);
    const auto* r = a.Texto("3ø12.5 c=" + std::to_string(std::lround(cadengine::PolylineLength(Pl(s[1])))));
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->position.x, copia[3].X + 10, 1e-9);
    EXPECT_NEAR(r->position.y, copia[3].Y + 4, 1e-9);
}

TEST_F(V003Trechos, CaseBKeepsFromTheStartToTheRidge) {
    // Negative face, 100 to the ridge: the ridge side kept.
    auto [t, r] = Detalhe(-1, 100, L);
    ASSERT_TRUE(t && r);
    const auto& v = Pl(t).vertices;
    EXPECT_EQ(Pt(v.front()), Inferior().front());
    EXPECT_LT(cadengine::PolylineLength(Pl(t)), cadengine::PolylineLength(Pl(a.Barras(BarraPrincipal)[0])) - 90);
    ASSERT_GE(v.size(), 3u);
    EXPECT_NEAR(r->position.x, v[2].x + 10, 1e-9);
    EXPECT_NEAR(r->position.y, v[2].y + 4, 1e-9);
    // Positive face, 200 to the ridge: cut on the top, ridge side kept.
    std::tie(t, r) = Detalhe(0, 200, L);
    ASSERT_TRUE(t && r);
    EXPECT_EQ(Pt(Pl(t).vertices.front()), Superior().front());
    EXPECT_NEAR(Pl(t).vertices.back().y, Superior()[3].Y, 1e-9);
}

TEST_F(V003Trechos, CaseCBetweenTwoCutsWithADimension) {
    const int antes = [&] {
        EXPECT_TRUE(a.Desenha(1));
        return a.Cotas();
    }();
    auto [t, r] = Detalhe(-1, 100, 300);
    ASSERT_TRUE(t && r);
    EXPECT_NEAR(r->position.x, Pl(t).vertices.back().x + 10, 1e-9);
    EXPECT_EQ(a.Cotas(), antes + 1);
    // The dimension: from the run's first vertex to the ridge's plumb cut, level with it, written on
    // that line.
    const cadengine::DimensionGeom* cota = nullptr;
    for (const Entity* e : a.Entidades())
        if (const auto* d = e->As<cadengine::DimensionGeom>()) cota = d;
    ASSERT_NE(cota, nullptr);
    EXPECT_NEAR(cota->points[0].x, Pl(t).vertices.front().x, 1e-9);
    EXPECT_NEAR(cota->points[1].y, cota->points[0].y, 1e-9);
    EXPECT_NEAR(cota->points[1].x - cota->points[0].x, L - 300, 1e-9);
    EXPECT_GT(cota->points[1].x, Inferior()[1].X);
    EXPECT_NEAR(cota->points[2].x, (cota->points[0].x + cota->points[1].x) / 2, 1e-9);

    std::tie(t, r) = Detalhe(0, 100, 300, 2);
    ASSERT_TRUE(t && r);
    EXPECT_NEAR(Pl(t).vertices.front().y, Superior()[3].Y + 30, 1e-9);
    EXPECT_NEAR(Pl(t).vertices.front().x - Pl(t).vertices.back().x, 200, 1e-9);
    EXPECT_EQ(a.Cotas(), antes + 1);
}

TEST_F(V003Trechos, ARunLongerThanItsBarIsAnError) {
    a.GravaTrechos({{PecaViga, -1, 2, 1, 100, 5000}});
    EXPECT_THROW(a.Desenha(1), ErroExecucao);
}

} // namespace
} // namespace vendrix::teste
