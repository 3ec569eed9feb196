// The V001 beam sketch drawn from the default form-work's boxes, checked against the worked values
// of its side view, top view, dimensions and section-cut marks.
#include "base/erro.h"
#include "cadengine/dimension.h"
#include "data/calculo_registro.h"
#include "drawings/formwork/forma_viga.h"
#include "sketch_fixture.h"

#include <chrono>
#include <cmath>

namespace vendrix::teste {
namespace {

using cadengine::DimensionGeom;
using cadengine::TextGeom;

class Viga : public ::testing::Test {
protected:
    Viga() { e.Forma("V001"); }
    void Desenha() { DesenharFormaViga(e.c); }
    // Depths and widths of the rows, then the key sizes the screen fills.
    void Secao(int n, double H, double B1 = -1) {
        e.MudaSecao(n, [&](db::Recordset& s) {
            s.SetField("H", H);
            if (B1 >= 0) s.SetField("B1", B1);
        });
        e.DimensoesViga();
    }
    void ExpectPoints(const std::vector<cadengine::Point>& got, std::initializer_list<std::pair<double, double>> esperado,
                      double tol) {
        ASSERT_EQ(got.size(), esperado.size());
        int i = 0;
        for (auto [x, y] : esperado) {
            EXPECT_NEAR(got[i].x, x, tol) << "vertex " << i + 1;
            EXPECT_NEAR(got[i].y, y, tol) << "vertex " << i + 1;
            ++i;
        }
    }
    Esboco e;
};

TEST_F(Viga, SideViewWorkedExample) {
    Secao(1, 25);
    Secao(2, 80);
    Secao(7, 50);
    e.t.ctx.Forma.TipoSecaoPeca = 1;
    Desenha();
    auto v = e.DoBloco("Viga");
    ASSERT_EQ(v.size(), 5u);
    EXPECT_TRUE(Pl(v[0]).closed);
    EXPECT_EQ(v[0]->color, 7);
    ExpectPoints(Pl(v[0]).vertices,
                 {{0, 0}, {90, 0}, {812.76, 29.59}, {822.84, 80}, {90, 80}, {16.00, 80}, {-74.00, 80}, {-74.00, 55}},
                 0.005);
    EXPECT_EQ(Ln(v[1]).p1.x, 610);
    EXPECT_NEAR(Ln(v[1]).p2.y, 21.29, 0.005);
    EXPECT_EQ(Ln(v[2]).p1.x, 160);
    EXPECT_NEAR(Ln(v[2]).p2.y, 2.87, 0.005);
    EXPECT_EQ(v[1]->layer->name, "Camada Cinza");
    EXPECT_EQ(e.c.d.ComprimentoVigaDesenho, 897);
    // The rafter of a 15.8234 m span at 11.3099 degrees, the piece the form-work store weighs; the
    // calculation is not touched.
    EXPECT_NEAR(e.t.ctx.Forma.ComprimentoPeca, 806.8400, 1e-4);
    EXPECT_EQ(e.t.ctx.CalculoAtual.Vao, 0);
    EXPECT_EQ(e.t.ctx.CalculoAtual.Inclinacao, 0);
    EXPECT_NE(e.c.d.ContornoViga, 0);
}

TEST_F(Viga, SideViewRecessesOfTheWorkedExample) {
    Secao(1, 25);
    Secao(2, 80, 30);
    Secao(7, 50, 30);
    e.MudaSecao(5, [](db::Recordset& s) {
        s.SetField("Bw", 10.0);
        s.SetField("Hi1", 8.0);
        s.SetField("Ang1", 0.0);
    });
    Desenha();
    auto v = e.DoBloco("Viga");
    ASSERT_EQ(v.size(), 5u + 3 * 6);
    const double xs[3][2] = {{462.5, 607.5}, {312.5, 457.5}, {162.5, 307.5}};
    for (int k = 0; k < 3; ++k) {
        const auto& V = Pl(v[5 + 6 * k]).vertices;
        const auto& P = Pl(v[6 + 6 * k]).vertices;
        EXPECT_NEAR(V[0].x, xs[k][0], 1e-9);
        EXPECT_NEAR(V[1].x, xs[k][1], 1e-9);
        EXPECT_NEAR(P[0].x - V[0].x, 3.06, 0.005);
        EXPECT_NEAR(V[1].x - P[1].x, 3.06, 0.005);
        EXPECT_NEAR(P[0].y, V[0].y, 1e-9);
        EXPECT_NEAR(P[2].y, V[2].y, 1e-9);
    }
}

TEST_F(Viga, SideViewOfTheTrueDefaults) {
    Desenha();
    auto v = e.DoBloco("Viga");
    ExpectPoints(Pl(v[0]).vertices,
                 {{0, 0}, {90, 0}, {820.2243, 21.9215}, {822.84, 35}, {90, 35}, {7.0000, 35}, {-83.0000, 35},
                  {-83.0000, 23.0000}},
                 1e-4);
    EXPECT_NEAR(Ln(v[1]).p2.y, 15.6105, 1e-4);
    EXPECT_NEAR(Ln(v[2]).p2.y, 2.1014, 1e-4);
    EXPECT_EQ(e.c.d.ComprimentoVigaDesenho, 906);
    EXPECT_NEAR(e.t.ctx.Forma.ComprimentoPeca, 815.840021, 1e-6);
    EXPECT_NEAR(e.c.d.Forma.PontoCotaX[4], 26.99998, 1e-5);
    EXPECT_NEAR(e.c.d.Forma.PontoCotaY[4], 31.00001, 1e-5);
    ExpectPoints(Pl(v[5]).vertices, {{462.5, 16.6825}, {607.5, 21.0355}, {607.5, 29.5}, {462.5, 29.5}}, 1e-4);
    ExpectPoints(Pl(v[6]).vertices,
                 {{464.3918, 18.5743}, {606.0619, 22.4736}, {606.0619, 28.0619}, {464.3918, 27.6082}}, 1e-4);
}

TEST_F(Viga, WithoutEaveTheColumnFaceClosesTheOutline) {
    e.tela.P[1] = "0";
    Desenha();
    const auto& o = Pl(e.DoBloco("Viga")[0]).vertices;
    EXPECT_NEAR(o[5].x, o[6].x, 1e-12);
    EXPECT_EQ(o[6].x, o[7].x);
    EXPECT_EQ(o[7].y, o[5].y);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(e.c.d.Forma.PontoCotaX[i], 0);
    EXPECT_EQ(e.c.d.ComprimentoVigaDesenho, 816); // 822.84 - 7.00
}

TEST_F(Viga, TopViewOfTheDefaults) {
    Desenha();
    auto v = e.DoBloco("Viga Superior");
    ASSERT_EQ(v.size(), 11u);
    EXPECT_EQ(e.c.d.EixoVigaSuperior, 105);
    ExpectPoints(Pl(v[0]).vertices,
                 {{0, 92.5}, {90, 92.5}, {822.84, 100}, {822.84, 110}, {90, 117.5}, {0, 117.5}, {-83.00002, 110},
                  {-83.00002, 100}, {0, 92.5}},
                 1e-5);
    EXPECT_EQ(v[4]->color, 252); // cross line at the column face, with an eave
    const double xs[3][2] = {{462.5, 607.5}, {312.5, 457.5}, {162.5, 307.5}};
    for (int k = 0; k < 3; ++k)
        for (int lado = 0; lado < 2; ++lado) {
            const auto& p = Pl(v[5 + 2 * k + lado]).vertices;
            EXPECT_NEAR(p[0].x, xs[k][0], 1e-9);
            EXPECT_NEAR(p[3].x, xs[k][1], 1e-9);
        }
}

TEST_F(Viga, TopViewWithSpacing140) {
    e.tela.D[0] = "140";
    Desenha();
    auto v = e.DoBloco("Viga Superior");
    ASSERT_EQ(v.size(), 5u + 8);
    const double xs[4][2] = {{472.5, 607.5}, {332.5, 467.5}, {192.5, 327.5}, {162.5, 187.5}};
    for (int k = 0; k < 4; ++k) {
        const auto& p = Pl(v[5 + 2 * k]).vertices;
        EXPECT_NEAR(p[0].x, xs[k][0], 1e-9);
        EXPECT_NEAR(p[3].x, xs[k][1], 1e-9);
    }
}

TEST_F(Viga, DimensionsOfTheDefaults) {
    Desenha();
    auto v = e.DoBloco("Cotas");
    ASSERT_EQ(v.size(), 10u);
    auto dim = [&](int i) { return std::get<DimensionGeom>(v[i]->geom); };
    const char* textos[10] = {"M06", "M07", "M01", "", "M02", "M03", "M04", "M05", "", ""};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(dim(i).textOverride, textos[i]) << i;
    EXPECT_EQ(v[9]->Kind(), EntityKind::Line);
    EXPECT_EQ(v[9]->color, 252);
    EXPECT_NEAR(dim(8).points[0].x, -1.99999411, 1e-8);
    EXPECT_NEAR(dim(8).points[1].x, 782.46174204, 1e-7);
    EXPECT_NEAR(dim(8).points[1].y, -166.89188483, 1e-7);
    EXPECT_NEAR(e.c.d.Forma.MeioVao, 815.84002063, 1e-7);
    EXPECT_NEAR(dim(3).points[1].x - dim(3).points[0].x, 83.00002063, 1e-7);
    EXPECT_EQ(v[0]->layer->name, "Camada Cian");

    e.tela.P[1] = "0";
    Desenha();
    EXPECT_EQ(e.DoBloco("Cotas").size(), 9u);
}

// The eave's end-face angle is written as two lines from its vertex (DXF and DWG readers measure it
// from them): both legs need a length, the second along the top face, whatever the face's angle.
TEST_F(Viga, EaveAngleHasTwoLegsOfLength) {
    for (const char* angulo : {"90", "60", "120"}) {
        SCOPED_TRACE(angulo);
        e.tela.P[6] = angulo;
        Desenha();
        auto v = e.DoBloco("Cotas");
        ASSERT_FALSE(v.empty());
        const auto& m06 = std::get<DimensionGeom>(v[0]->geom);
        ASSERT_EQ(m06.textOverride, "M06");
        const auto& vertice = m06.points[2];
        EXPECT_GE(std::hypot(m06.points[0].x - vertice.x, m06.points[0].y - vertice.y), 10);
        EXPECT_GE(m06.points[1].x - vertice.x, 10); // into the piece
        EXPECT_EQ(m06.points[1].y, vertice.y);
        EXPECT_NEAR(cadengine::DimensionMeasurement(m06), std::atof(angulo), 1e-6);
    }
}

TEST_F(Viga, MarksOfTheDefaultsExplodedWithTheirSectionNumbers) {
    Desenha();
    EXPECT_EQ(e.c.d.Forma.NumeroCorte, 7);
    EXPECT_EQ(e.tela.ListaSecoes, (std::vector<std::string>{"S01", "S02", "S03", "S04", "S05", "S06", "S07"}));
    std::vector<const Entity*> marcas;
    for (const Entity* x : e.Soltas())
        if (x->Kind() != EntityKind::Insert) marcas.push_back(x);
    ASSERT_EQ(marcas.size(), 28u);
    EXPECT_EQ(Conta(e.Soltas(), EntityKind::Insert), 3); // Viga, Viga Superior, Cotas
    // x of each mark's side cut line: kinds 2 and 3 stand 1 before and after their place.
    const double xs[7] = {35 * std::tan(11.3099 * 3.1415926535897 / 180) - 90, 22.5, 159, 161, 609, 611, 822.84};
    for (int m = 0; m < 7; ++m) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(marcas[4 * m + i]->userData, m + 1);
        EXPECT_NEAR(Pl(marcas[4 * m]).vertices[0].x, xs[m], 1e-9) << m;
        EXPECT_EQ(std::get<TextGeom>(marcas[4 * m + 1]->geom).text, RotuloCorte(m + 1));
        EXPECT_EQ(marcas[4 * m]->layer->name, "Camada Magenta");
        EXPECT_EQ(marcas[4 * m + 1]->layer->name, "Camada Preta");
    }
    // Kinds 2 and 3 at one place: feet away from each other, labels 22 apart.
    EXPECT_NEAR(std::get<TextGeom>(marcas[13]->geom).position.x - std::get<TextGeom>(marcas[9]->geom).position.x, 22,
                1e-12);
}

TEST_F(Viga, FlatRafter) {
    e.tela.P[7] = "0";
    Desenha();
    EXPECT_EQ(e.c.d.Forma.MeioVao, 822.84); // left by the dimensions: T, the whole top face
    auto v = e.DoBloco("Cotas");
    const auto& horizontal = std::get<DimensionGeom>(v[8]->geom);
    EXPECT_EQ(horizontal.points[0].x, 0);
    EXPECT_EQ(horizontal.points[0].y, -10);
    EXPECT_NEAR(horizontal.points[1].x, 822.84, 1e-12);
    EXPECT_EQ(horizontal.points[1].y, -10);
    EXPECT_NEAR(Ln(v[9]).p1.x, 822.84, 1e-12);
    EXPECT_EQ(Ln(v[9]).p1.y, 0);
    // S01 at the eave's tip, -M01.
    for (const Entity* x : e.Soltas()) {
        if (x->userData == 1 && x->Kind() == EntityKind::Polyline) {
            EXPECT_EQ(Pl(x).vertices[0].x, -90);
        }
    }
}

TEST_F(Viga, OneMarkOfKind1) {
    auto& dim = e.t.ctx.Forma.DimensoesPeca;
    dim.HReferencia = 60;
    dim.B1Referencia = 25;
    CadPurge(e.desenho, 0);
    e.c.CriaEstilos();
    e.c.d.Forma.NumeroCorte = 9;
    e.c.IniciaLista();
    DesenhaCorteViga(e.c, 1, 22.5);
    auto s = e.Soltas();
    ASSERT_EQ(s.size(), 4u);
    ExpectPoints(Pl(s[0]).vertices, {{22.5, 60}, {22.5, -18}}, 1e-12);
    EXPECT_NEAR(std::get<TextGeom>(s[1]->geom).position.y, -25, 1e-12);
    ExpectPoints(Pl(s[2]).vertices, {{22.5, 192.5}, {22.5, 132.5}}, 1e-12);
    EXPECT_NEAR(std::get<TextGeom>(s[3]->geom).position.y, 125.5, 1e-12);
    EXPECT_EQ(std::get<TextGeom>(s[3]->geom).text, "S10");
    EXPECT_EQ(e.c.d.QdeEntidades, 4);
}

TEST_F(Viga, MarkPlacesWithoutEaveOrMiddleZone) {
    e.tela.P[1] = "0";
    e.tela.P[3] = "0";
    Desenha();
    EXPECT_EQ(e.tela.ListaSecoes, (std::vector<std::string>{"S02", "S03", "S07"}));
}

TEST_F(Viga, WithoutAStretchBeforeTheMiddleZoneItsStartMarksStandAtTheConstantPartsEnd) {
    for (const char* M02 : {"0", "-10"}) {
        e.tela.P[2] = M02;
        Desenha();
        for (const Entity* x : e.Soltas()) {
            if (x->Kind() != EntityKind::Polyline) continue;
            if (x->userData == 3 || x->userData == 4) {
                EXPECT_EQ(Pl(x).vertices[0].x, x->userData == 3 ? 89 : 91) << M02;
            }
        }
    }
}

TEST_F(Viga, AShorterFrameSpanCutsTheViewsAtTheRidgeFace) {
    Desenha();
    CadPurge(e.desenho, 0);
    e.c.CriaEstilos();
    e.c.Camada(1);
    // The frame sheet's view: no insert of its own, and a span whose drawn varying part is 400 long.
    e.t.ctx.TelaElementos = Falso;
    const double a = e.t.ctx.Forma.AnguloInclinacao;
    const double L = (400 + 90 - 35 * std::tan(a)) * std::cos(a);
    DesenhaViga(e.c, L);
    auto v = e.DoBloco("Viga");
    EXPECT_EQ(Conta(e.Soltas(), EntityKind::Insert), 0);
    EXPECT_NE(e.c.d.BlocoViga, 0);
    // Outline, lines B, C and D (no A: the beam ends at 490, before 610), the recess across the
    // ridge face as two open outlines, two whole recesses.
    ASSERT_EQ(v.size(), 1u + 3 + 2 + 12);
    EXPECT_NEAR(Pl(v[0]).vertices[3].x, 490, 1e-9);
    EXPECT_EQ(Ln(v[1]).p1.x, 160);
    for (int i : {4, 5}) {
        const auto& p = Pl(v[i]);
        EXPECT_FALSE(p.closed);
        EXPECT_NEAR(p.vertices[1].x, i == 4 ? 462.5 : 464.3918, 1e-4); // flange face, then web face
        // It ends on the ridge face, plumb once turned: through (490, 35), leaning by tan a.
        EXPECT_NEAR(p.vertices[0].x, 490 - std::tan(a) * (35 - p.vertices[0].y), 1e-9);
        EXPECT_NEAR(p.vertices[3].x, 490 - std::tan(a) * (35 - p.vertices[3].y), 1e-9);
    }
    EXPECT_NEAR(Pl(v[6]).vertices[0].x, 312.5, 1e-9);

    DesenhaVigaSuperior(e.c, L);
    auto s = e.DoBloco("Viga Superior");
    // Outline, three cross lines, the recess cut at the view's end (two three-vertex outlines), two
    // whole recesses.
    ASSERT_EQ(s.size(), 1u + 3 + 2 + 4);
    EXPECT_EQ(Pl(s[4]).vertices.size(), 3u);
    EXPECT_NEAR(Pl(s[4]).vertices[0].x, 490, 1e-9);
    EXPECT_NEAR(Pl(s[6]).vertices[0].x, 312.5, 1e-9);
}

TEST_F(Viga, NoSpacingOrATinyOneDrawsNoRecessAndEnds) {
    for (const char* E : {"0", "-140", "0,000001"}) {
        e.tela.D[0] = E;
        const auto inicio = std::chrono::steady_clock::now();
        Desenha();
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2));
        EXPECT_EQ(e.DoBloco("Viga").size(), 5u) << E;
        EXPECT_EQ(e.DoBloco("Viga Superior").size(), 5u) << E;
    }
}

TEST_F(Viga, ParallelRidgeFaceSkipsTheClipAndStaysFinite) {
    // On a flat beam a spacing equal to the rib gives recesses of no length, whose flange-face edge
    // has no direction: no crossing with the ridge face is found and no clip is made.
    e.tela.P[7] = "0";
    e.tela.D[0] = "5";
    Desenha();
    for (const Entity* x : e.DoBloco("Viga")) {
        if (x->Kind() != EntityKind::Polyline) continue;
        for (const auto& p : Pl(x).vertices) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST_F(Viga, SectionTypeOtherThan2ReadsNoSpacing) {
    e.t.ctx.Forma.TipoSecaoPeca = 1;
    Desenha();
    EXPECT_EQ(e.c.d.Forma.EspacamentoPeca, 0);
    EXPECT_EQ(e.c.d.Forma.NervuraPeca, 0);
    EXPECT_EQ(e.DoBloco("Viga Superior").size(), 5u);
}

TEST_F(Viga, ADegenerateElementIsLeftOutAndTheRestDrawn) {
    // No varying part on a flat beam: the ridge face's height is 0 / 0, so the outline is left out.
    for (int k : {2, 3, 4, 7}) e.tela.P[k] = "0";
    Desenha();
    auto v = e.DoBloco("Viga");
    EXPECT_EQ(Conta(v, EntityKind::Polyline), 0);
    EXPECT_EQ(Conta(v, EntityKind::Line), 4);
    EXPECT_NE(e.Bloco("Viga Superior"), nullptr);
    EXPECT_NE(e.Bloco("Cotas"), nullptr);
    EXPECT_EQ(e.tela.ListaSecoes.size(), 4u);
}

TEST_F(Viga, TopViewFlangeLinesSkipAFaceAngleOfZero) {
    // Ang3 of 0 would divide Hi2 by tan 0: those two haunch lines are left out, the other four drawn.
    e.t.ctx.Forma.TipoSecaoPeca = 3;
    for (int n : {4, 5})
        e.MudaSecao(n, [](db::Recordset& s) {
            s.SetField("B2", 10.0);
            s.SetField("Hi2", 5.0);
            s.SetField("Ang3", 0.0);
            s.SetField("Ang1", 90.0);
        });
    Desenha();
    auto v = e.DoBloco("Viga Superior");
    ASSERT_EQ(v.size(), 5u + 4);
    const double c = e.c.d.EixoVigaSuperior;
    EXPECT_NEAR(Ln(v[5]).p1.y, c - 5, 1e-12);
    EXPECT_NEAR(Ln(v[7]).p1.y, c - 23.56 / 2, 1e-12); // Ang1 90: the flange edge at B1 / 2
}

} // namespace
} // namespace vendrix::teste

namespace vendrix::teste {
namespace {

// Showing a V001 form-work of another span and slope leaves the calculation as it was, in memory and
// stored: its span, its slope, the current slope and its pieces' weights. The sketch's own slope is
// kept for what turns or probes the sketch.
TEST_F(Viga, TheSketchLeavesTheCalculationAsItWas) {
    const auto viga = e.t.ctx.Forma.CodigoPecaAtual;
    auto& calc = *e.t.ctx.TabCalculos;
    calc.AddNew();
    const auto codigo = static_cast<std::int32_t>(calc.Long("CodigoCalculo"));
    calc.SetField("Nome", std::string("Cliente"));
    calc.SetField("Obra", std::string("Obra"));
    calc.SetField("CodigoViga", viga);
    calc.SetField("Vao", 20.0);
    calc.SetField("Inclinacao", 10.0);
    calc.Update();
    auto& ctx = e.t.ctx;
    ctx.CalculoAtual.Vao = 20;
    ctx.CalculoAtual.Inclinacao = 10;
    ctx.Forma.AnguloInclinacao = GrausParaRadianos(10);
    ctx.Forma.PesoMetroViga = 150, ctx.Forma.ComprimentoViga = 10.15;
    const CalculoAtualDados antes = ctx.CalculoAtual;

    {
        ContextoDesenhoForma c(ctx, e.desenho, 0, &e.tela);
        DesenharFormaViga(c);
        EXPECT_EQ(ctx.Forma.AnguloInclinacao, GrausParaRadianos(11.3099)); // the sketch draws at its own
    }
    EXPECT_EQ(ctx.CalculoAtual.Vao, 20);
    EXPECT_EQ(ctx.CalculoAtual.Inclinacao, 10);
    EXPECT_EQ(ctx.CalculoAtual.NomeViga, antes.NomeViga);
    EXPECT_EQ(ctx.Forma.AnguloInclinacao, GrausParaRadianos(10));
    EXPECT_EQ(ctx.Forma.PesoMetroViga, 150);
    EXPECT_EQ(ctx.Forma.ComprimentoViga, 10.15);
    EXPECT_EQ(ctx.Desenho.InclinacaoDesenho, GrausParaRadianos(11.3099));
    auto guardado = e.t.ctx.BancoDados->OpenSnapshot("SELECT Vao, Inclinacao FROM Calculos WHERE CodigoCalculo = ?",
                                                     {static_cast<long long>(codigo)});
    EXPECT_EQ(guardado->Double("Vao"), 20.0);
    EXPECT_EQ(guardado->Double("Inclinacao"), 10.0);

    EXPECT_TRUE(CarregaCalculoPorCodigo(e.t.ctx, codigo));
    EXPECT_EQ(e.t.ctx.CalculoAtual.Vao, 20.0);
    EXPECT_EQ(e.t.ctx.CalculoAtual.Inclinacao, 10.0);
}

} // namespace
} // namespace vendrix::teste
