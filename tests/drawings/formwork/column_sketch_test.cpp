// The column sketch drawn from the default P001 form-work's boxes, checked against the worked values
// of its views, marks and dimensions.
#include "base/erro.h"
#include "data/leitura_secao.h"
#include "drawings/formwork/forma_pilar.h"
#include "sketch_fixture.h"

#include <chrono>
#include <cmath>

namespace vendrix::teste {
namespace {

using cadengine::DimensionGeom;
using cadengine::TextGeom;

class Pilar : public ::testing::Test {
protected:
    Pilar() { e.Forma("P001"); }
    // The driver as the editor calls it; the three lengths it settles.
    void Desenha(bool cortado) {
        e.c.d.PilarComCortes = ParaBooleano16(cortado);
        pe = emb = topo = 0;
        DesenharFormaPilar(e.c, pe, emb, topo);
    }
    Esboco e;
    double pe = 0, emb = 0, topo = 0;
};

TEST_F(Pilar, DriverSettlesTheLengthsAndDrawsTheThreeBlocksAndTheMarks) {
    Desenha(true);
    EXPECT_EQ(pe, 800.0);
    EXPECT_EQ(emb, 0.0);
    EXPECT_EQ(topo, 40.0);
    EXPECT_EQ(e.c.d.ComprimentoForma, 800.0);
    EXPECT_EQ(e.t.ctx.Forma.ComprimentoPeca, 800.0);
    EXPECT_EQ(e.c.d.Forma.NumeroCorte, 2);
    EXPECT_EQ(e.tela.ListaSecoes, (std::vector<std::string>{"S01", "S02"}));
    EXPECT_TRUE(e.Bloco("Pilar") && e.Bloco("Pilar Lateral") && e.Bloco("Cotas Pilar"));
    // Three inserts and the six loose mark entities.
    auto soltas = e.Soltas();
    EXPECT_EQ(Conta(soltas, EntityKind::Insert), 3);
    EXPECT_EQ(Conta(soltas, EntityKind::Line), 4);
    EXPECT_EQ(Conta(soltas, EntityKind::Text), 2);
    EXPECT_NE(e.c.d.ContornoPilar, 0);
    EXPECT_NE(e.c.d.ContornoPilarLateral, 0);
}

TEST_F(Pilar, FrontViewEntityCounts) {
    struct Caso {
        bool cortado;
        std::int16_t tipo;
        std::size_t n;
    } casos[] = {{true, 1, 7}, {true, 2, 15}, {false, 2, 34}};
    for (const auto& k : casos) {
        e.t.ctx.Forma.TipoSecaoPeca = k.tipo;
        Desenha(k.cortado);
        EXPECT_EQ(e.DoBloco("Pilar").size(), k.n) << k.cortado << " " << k.tipo;
    }
}

TEST_F(Pilar, CutFrontViewOfTheDefaultColumn) {
    Desenha(true);
    auto v = e.DoBloco("Pilar");
    const auto& cabeca = Pl(v[0]).vertices;
    ASSERT_EQ(cabeca.size(), 7u);
    const double esperado[7][2] = {{0, 0},       {0, -139.5},   {35, -139.5},          {35, -32.79},
                                   {88.25227, -1.90960}, {88.25227, 17.65040}, {0, 0}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(cabeca[i].x, esperado[i][0], 1e-5);
        EXPECT_NEAR(cabeca[i].y, esperado[i][1], 1e-5);
    }
    EXPECT_EQ(v[0]->color, 7);
    EXPECT_NEAR(Ln(v[2]).p1.y, -114.5, 1e-9); // zone line
    // Head void: outer and inner outlines.
    EXPECT_NEAR(Pl(v[3]).vertices[0].x, 5.5, 1e-9);
    EXPECT_NEAR(Pl(v[3]).vertices[2].x, 29.5, 1e-9);
    EXPECT_NEAR(Pl(v[4]).vertices[0].x, 8.55731, 1e-5);
    EXPECT_NEAR(Pl(v[4]).vertices[1].y, -120.05731, 1e-5);
    // Open foot (723.1 is no whole number of spacings): four web and flange lines down to the foot.
    const double xs[4] = {5.5, 29.5, 8.55731, 26.44269};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Ln(v[7 + i]).p1.x, xs[i], 1e-5);
        EXPECT_NEAR(Ln(v[7 + i]).p2.y, -225, 1e-9);
    }
    // Bars: the first outline, its axis, then their copies moved along the top face.
    EXPECT_NEAR(Pl(v[11]).vertices[0].x, 9.21746, 1e-5);
    EXPECT_NEAR(Pl(v[11]).vertices[3].y, 2.15727, 1e-5);
    EXPECT_EQ(v[11]->color, 1);
    EXPECT_NEAR(Ln(v[12]).p2.y, 47.00038, 1e-5);
    EXPECT_NEAR(Pl(v[13]).vertices[0].x - Pl(v[11]).vertices[0].x, 68.24842, 1e-5);
    EXPECT_NEAR(Ln(v[14]).p1.y - Ln(v[12]).p1.y, 13.64964, 1e-5);
}

TEST_F(Pilar, UncutFrontViewVoidsAndTieRodPoint) {
    Desenha(false);
    auto v = e.DoBloco("Pilar");
    EXPECT_NEAR(e.c.d.PontoTiranteX, 61.62614, 1e-5);
    EXPECT_NEAR(e.c.d.PontoTiranteY, -17.34980, 1e-5);
    // After the outline and the zone line, voids of six entities, then the last one cut open.
    const double topos[5] = {-79.4, -229.4, -379.4, -529.4, -679.4};
    for (int k = 0; k < 4; ++k) {
        const auto& fora = Pl(v[2 + 6 * k]);
        EXPECT_TRUE(fora.closed);
        EXPECT_NEAR(fora.vertices[0].y, topos[k], 1e-9);
        EXPECT_NEAR(fora.vertices[1].y, topos[k] - 145, 1e-9);
    }
    const auto& ultimo = Pl(v[26]);
    EXPECT_FALSE(ultimo.closed);
    EXPECT_NEAR(ultimo.vertices[0].y, -800, 1e-9);
    EXPECT_NEAR(ultimo.vertices[1].y, topos[4], 1e-9);
}

TEST_F(Pilar, FrameSheetLengthAndTheFlatHead) {
    // The frame sheet: its own length, no insert of the view's own, the tie-rod point kept when the
    // head option asks so.
    Desenha(false);
    auto& ctx = e.t.ctx;
    ctx.TelaElementos = Falso;
    ctx.Forma.OpcaoTopoPilar = Verdadeiro;
    e.c.d.PontoTiranteX = e.c.d.PontoTiranteY = 0;
    CadPurge(e.desenho, 0);
    e.c.CriaEstilos();
    e.c.Camada(1);
    LerSecao(ctx, 1);
    DesenhaPilar(e.c, 600, 100, 35);
    EXPECT_EQ(e.c.d.PontoTiranteX, 0);
    EXPECT_EQ(Conta(e.Soltas(), EntityKind::Insert), 0);
    EXPECT_NE(e.c.d.BlocoPilar, 0);
    auto v = e.DoBloco("Pilar");
    EXPECT_EQ(Pl(v[0]).vertices[1].y, -700);
    // Voids at their true places down to the frame's length: four whole, the fifth cut at -700.
    ASSERT_EQ(v.size(), 2u + 4 * 6 + 4 + 4);
    EXPECT_EQ(Pl(v[26]).vertices[0].y, -700);
    EXPECT_NEAR(Pl(v[26]).vertices[1].y, -679.4, 1e-9);
    EXPECT_NEAR(Pl(v[30]).vertices[1].y - Pl(v[30]).vertices[0].y, 35, 1e-12); // bar height

    // P002: a flat head; the bar feet stand at Y = 0 and the tie-rod point is the head edge's middle.
    e.Forma("P002");
    ctx.TelaElementos = Verdadeiro;
    ctx.Forma.OpcaoTopoPilar = Falso;
    Desenha(false);
    EXPECT_NEAR(e.c.d.PontoTiranteX, 62.5, 1e-12);
    EXPECT_NEAR(e.c.d.PontoTiranteY, -28.28, 1e-12);
    v = e.DoBloco("Pilar");
    EXPECT_EQ(Pl(v[30]).vertices[0].y, 0);
    EXPECT_EQ(e.DoBloco("Cotas Pilar").size(), 9u); // no slope angle
}

TEST_F(Pilar, WholeNumberOfSpacingsClosesTheFoot) {
    e.tela.P[8] = "750";
    Desenha(true);
    auto v = e.DoBloco("Pilar");
    ASSERT_EQ(v.size(), 15u);
    EXPECT_EQ(v[7]->Kind(), EntityKind::Polyline); // closed foot: outlines instead of four lines
    EXPECT_NEAR(Pl(v[7]).vertices[1].y, -225 + 2.5, 1e-9);
    auto lat = e.DoBloco("Pilar Lateral");
    EXPECT_EQ(lat[5]->Kind(), EntityKind::Polyline); // A6
    Desenha(false);
    v = e.DoBloco("Pilar");
    EXPECT_TRUE(Pl(v[26]).closed); // fifth void whole
    EXPECT_NEAR(Pl(v[26]).vertices[1].y, -824.4, 1e-9);
}

TEST_F(Pilar, SideViewOfTheDefaultColumn) {
    Desenha(true);
    auto v = e.DoBloco("Pilar Lateral");
    ASSERT_EQ(v.size(), 12u); // A1, A2, A3, A4, A5, A8, A9, C1..C5
    EXPECT_NEAR(Pl(v[0]).vertices[0].x, 125.318, 1e-3);
    EXPECT_NEAR(Pl(v[0]).vertices[0].y, 17.650, 1e-3);
    EXPECT_NEAR(Ln(v[5]).p1.x, 140.318, 1e-3);
    EXPECT_NEAR(Ln(v[6]).p1.x, 135.318, 1e-3);
    EXPECT_NEAR(Pl(v[10]).vertices[1].y, 55.493, 1e-3);
    EXPECT_NEAR(Ln(v[8]).p1.y, -1.90960, 1e-5);
    EXPECT_NEAR(Ln(v[9]).p1.y, -32.79, 1e-9);

    Desenha(false);
    v = e.DoBloco("Pilar Lateral");
    // B1, B2, four full void pairs, the cut pair, C1..C5.
    ASSERT_EQ(v.size(), 2u + 8 + 2 + 5);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(Pl(v[2 + 2 * k]).vertices[0].y, -79.4 - 150 * k, 1e-9);
    EXPECT_NEAR(Pl(v[10]).vertices[0].y, -679.4, 1e-9);
    EXPECT_NEAR(Pl(v[10]).vertices[2].y, -800, 1e-9);
    EXPECT_NEAR(Pl(v[2]).vertices[1].x - Pl(v[2]).vertices[0].x, 10, 1e-12); // w
    EXPECT_NEAR(Pl(v[2]).vertices[0].y - Pl(v[2]).vertices[1].y, 3.0573, 1e-4); // c
}

TEST_F(Pilar, MarksStandAtTheZoneLineOfEachView) {
    struct Caso {
        bool cortado;
        std::int16_t tipo;
        const char* M07;
        double y1, y2;
    } casos[] = {{true, 2, "76,9", -104.5, -124.5},
                 {true, 1, "76,9", -107, -127},
                 {false, 2, "76,9", -66.9, -86.9},
                 {false, 2, "0", -104.5, -124.5}}; // no solid top zone: the cut view's level
    for (const auto& k : casos) {
        e.t.ctx.Forma.TipoSecaoPeca = k.tipo;
        e.tela.P[7] = k.M07;
        Desenha(k.cortado);
        auto s = e.Soltas();
        std::vector<const Entity*> marcas;
        for (auto* x : s)
            if (x->Kind() != EntityKind::Insert) marcas.push_back(x);
        ASSERT_EQ(marcas.size(), 6u);
        EXPECT_NEAR(Ln(marcas[0]).p1.y, k.y1, 1e-9);
        EXPECT_NEAR(Ln(marcas[3]).p1.y, k.y2, 1e-9);
        EXPECT_EQ(Ln(marcas[0]).p1.x, -5);
        EXPECT_NEAR(Ln(marcas[0]).p2.x, 69.6, 1e-12);
        EXPECT_NEAR(std::get<TextGeom>(marcas[1]->geom).position.x, 84.6, 1e-12);
        EXPECT_EQ(std::get<TextGeom>(marcas[4]->geom).text, "S02");
        EXPECT_NEAR(Ln(marcas[2]).p1.x, 99.6, 1e-12);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(marcas[i]->userData, i < 3 ? 1 : 2);
            EXPECT_EQ(marcas[i]->layer->name, "Camada Magenta");
        }
    }
}

TEST_F(Pilar, DimensionsOfTheDefaultColumn) {
    Desenha(false);
    auto v = e.DoBloco("Cotas Pilar");
    ASSERT_EQ(v.size(), 10u);
    auto dim = [&](int i) { return std::get<DimensionGeom>(v[i]->geom); };
    EXPECT_EQ(dim(2).textOverride, "800");
    EXPECT_EQ(dim(6).textOverride, "90");
    EXPECT_EQ(dim(3).textOverride, "M01");
    EXPECT_EQ(dim(5).textOverride, "M03");
    EXPECT_NEAR(dim(1).points[1].y, -800, 1e-9);
    EXPECT_NEAR(dim(3).points[1].x, 10.0019, 1e-4);
    EXPECT_NEAR(dim(4).points[1].y, 15.6500, 1e-4);
    EXPECT_NEAR(dim(3).points[2].y, 9.8058, 1e-4);
    EXPECT_NEAR(dim(6).points[2].y, 19.6116, 1e-4);
    EXPECT_NEAR(dim(7).points[1].y, -1.9096, 1e-4);
    EXPECT_NEAR(dim(7).points[2].x, 96.2523, 1e-4);
    const double angulo[5][2] = {{22.0631, 4.4126}, {22.0631, 0}, {0, 0}, {44.1261, 1}, {44.1261, 4.4126}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(dim(9).points[i].x, angulo[i][0], 1e-4);
        EXPECT_NEAR(dim(9).points[i].y, angulo[i][1], 1e-4);
    }
    EXPECT_EQ(dim(9).textOverride, "M04");
    // The cut view's levels, and one dimension fewer for each of M07 and M04 at zero.
    Desenha(true);
    EXPECT_NEAR(std::get<DimensionGeom>(e.DoBloco("Cotas Pilar")[0]->geom).points[1].y, -114.5, 1e-9);
    e.tela.P[7] = "0";
    e.tela.P[4] = "0";
    Desenha(true);
    EXPECT_EQ(e.DoBloco("Cotas Pilar").size(), 8u);
}

TEST_F(Pilar, NoSpacingOrATinyOneDrawsNoVoidAndEnds) {
    for (const char* E : {"0", "-150", "0,000001"}) {
        e.tela.D[0] = E;
        for (bool cortado : {true, false}) {
            const auto inicio = std::chrono::steady_clock::now();
            Desenha(cortado);
            EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2));
            EXPECT_EQ(e.DoBloco("Pilar").size(), cortado ? 7u : 6u) << E;
            EXPECT_EQ(e.DoBloco("Pilar Lateral").size(), cortado ? 8u : 7u) << E;
        }
    }
}

TEST_F(Pilar, RightAngledFlangeTakesTheLoadersDepthNotTheTangentOf90) {
    e.MudaSecao(2, [](db::Recordset& s) { s.SetField("Ang1", 90.0); });
    Desenha(true);
    auto v = e.DoBloco("Pilar");
    // h = Hi1 + (B1 - Bw) / 2 = 5.5 + 10
    EXPECT_NEAR(Pl(v[4]).vertices[0].x, 15.5, 1e-12);
    EXPECT_NEAR(Pl(v[4]).vertices[2].x, 35 - 15.5, 1e-12);
}

TEST_F(Pilar, ABoxThatHoldsNoNumberStopsTheSketch) {
    for (const char* texto : {"abc", "", "1E+400", "inf"}) {
        e.tela.P[3] = texto;
        EXPECT_THROW(Desenha(true), ErroExecucao) << texto;
    }
}

TEST_F(Pilar, WithoutBlocksTheEntitiesStayLooseAndNoPickTarget) {
    Desenha(true);
    e.c.d.ContornoPilar = 0;
    CadPurge(e.desenho, 0);
    e.c.CriaEstilos();
    e.c.d.CriarBlocos = Falso;
    DesenhaPilar(e.c, 800, 0, 40);
    EXPECT_EQ(e.Bloco("Pilar"), nullptr);
    EXPECT_EQ(e.Soltas().size(), 15u);
    EXPECT_EQ(e.c.d.ContornoPilar, 0);
}

} // namespace
} // namespace vendrix::teste
