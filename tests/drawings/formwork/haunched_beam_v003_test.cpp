// The V003 haunched beam sketch drawn from the default form-work's boxes, checked against the worked
// values of its side view, top view, dimensions and section-cut marks, and the degenerate input
// that must still give a whole, finite sketch.
#include "drawings/formwork/forma_viga_v003.h"
#include "sketch_fixture.h"

#include <cmath>

namespace vendrix::teste {
namespace {

using cadengine::DimensionGeom;
using cadengine::TextGeom;

class VigaV003 : public ::testing::Test {
protected:
    VigaV003() { e.Forma("V003"); }
    void Desenha() { DesenharFormaVigaV003(e.c); }
    void Secao(int n, double H, double B1 = -1) {
        e.MudaSecao(n, [&](db::Recordset& s) {
            s.SetField("H", H);
            if (B1 >= 0) s.SetField("B1", B1);
        });
    }
    // Every coordinate the sketch holds is finite.
    void ExpectFinite() {
        for (const auto* nome : {"Viga", "Viga Superior", "Cotas"})
            for (const Entity* x : e.DoBloco(nome)) {
                if (x->Kind() == EntityKind::Polyline) {
                    for (const auto& p : Pl(x).vertices) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << nome;
                }
                if (x->Kind() == EntityKind::Line) {
                    EXPECT_TRUE(std::isfinite(Ln(x).p1.x + Ln(x).p1.y + Ln(x).p2.x + Ln(x).p2.y)) << nome;
                }
            }
    }
    // x of the side cut line of each loose mark, in drawing order, with its label.
    std::vector<std::pair<std::string, double>> Marcas() {
        std::vector<std::pair<std::string, double>> m;
        const auto soltas = e.Soltas();
        for (std::size_t i = 0; i + 1 < soltas.size(); ++i)
            if (soltas[i]->Kind() == EntityKind::Polyline && soltas[i + 1]->Kind() == EntityKind::Text &&
                soltas[i]->userData != 0) {
                m.emplace_back(std::get<TextGeom>(soltas[i + 1]->geom).text, Pl(soltas[i]).vertices[0].x);
                i += 3;
            }
        return m;
    }
    Esboco e;
};

// An unsloped beam without overhang: rows 4, 5 and 9 of one depth.
class VigaV003Plana : public VigaV003 {
protected:
    VigaV003Plana() {
        e.tela.P[7] = "0";
        e.tela.P[1] = "0";
        for (int n : {4, 5, 9}) Secao(n, 40);
    }
};

TEST_F(VigaV003, DriverWorkedExample) {
    Desenha();
    const auto& F = e.c.d.Forma;
    EXPECT_NEAR(e.t.ctx.Forma.AnguloInclinacao, 0.197395, 1e-6);
    EXPECT_NEAR(F.ComprimentoInicial, 83.7824, 1e-4);
    EXPECT_NEAR(F.ComprimentoProjetado, 896.0374, 1e-4);
    EXPECT_NEAR(e.t.ctx.Forma.DimensoesPeca.CotaTopo, 22.3496, 1e-4);
    EXPECT_NEAR(F.PontosCorteX[0], 4.4699, 1e-4);
    ASSERT_NE(e.Bloco("Viga"), nullptr);
    ASSERT_NE(e.Bloco("Viga Superior"), nullptr);
    ASSERT_NE(e.Bloco("Cotas"), nullptr);
    EXPECT_EQ(e.tela.ListaSecoes,
              (std::vector<std::string>{"S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08", "S09"}));
    EXPECT_EQ(F.NumeroCorte, 9);
    const auto m = Marcas();
    ASSERT_EQ(m.size(), 9u);
    const double p1 = F.PontosCorteX[1];
    const double xs[9] = {-85.5301, p1 - 1, p1 + 1, 88.2523, 117.2523, 119.2523, 717.2523, 719.2523, 918.2523};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(m[i].first, RotuloCorte(i + 1));
        EXPECT_NEAR(m[i].second, xs[i], 1e-4) << i;
    }
    EXPECT_EQ(m.size() * 4, e.Soltas().size() - 3); // the three view inserts and the loose marks
    EXPECT_EQ(Conta(e.Soltas(), EntityKind::Insert), 3);
    // The marks are as deep as the deeper of rows 4 and 5, each entity with its section number.
    const auto soltas = e.Soltas();
    for (const Entity* x : soltas)
        if (x->Kind() != EntityKind::Insert) {
            EXPECT_GE(x->userData, 1);
        }
}

TEST_F(VigaV003Plana, OutlineAtZeroSlope) {
    Desenha();
    auto v = e.DoBloco("Viga");
    ASSERT_GE(v.size(), 4u);
    const double L = 90 + 30 + 600 + 200;
    ExpectPoints(Pl(v[0]).vertices, {{0, 0}, {90, 0}, {120, 0}, {L, 0}, {L, 40}, {90, 40}, {0, 40}}, 1e-9);
    EXPECT_EQ(v[0]->color, 7);
    EXPECT_EQ(v[1]->layer->name, "Camada Cinza");
    EXPECT_NEAR(Ln(v[1]).p1.x, 90, 1e-9);
    EXPECT_NEAR(Ln(v[2]).p1.x, 120, 1e-9);
    EXPECT_NEAR(Ln(v[3]).p1.x, 720, 1e-9);
    EXPECT_NEAR(Ln(v[3]).p1.y, 0, 1e-9);
    EXPECT_NEAR(Ln(v[3]).p2.y, 40, 1e-9);
    const auto& F = e.c.d.Forma;
    EXPECT_NEAR(F.PontosCorteX[2], L, 1e-9);
    EXPECT_NEAR(F.SegmentoX[1], L, 1e-9);
    EXPECT_NEAR(F.SegmentoY[1], 40, 1e-9);
    EXPECT_NEAR(F.SegmentoY[2], 0, 1e-9);
    EXPECT_EQ(e.c.d.ComprimentoVigaDesenho, 920);
    EXPECT_EQ(F.PontosCorteX[0], 0);
    EXPECT_EQ(F.PontosCorteX[1], 0);
}

TEST_F(VigaV003Plana, DrawnLengthRoundsHalvesToEven) {
    for (auto [m4, esperado] : {std::pair{"200,5", 920}, std::pair{"201,5", 922}}) {
        e.tela.P[4] = m4;
        Desenha();
        EXPECT_EQ(e.c.d.ComprimentoVigaDesenho, esperado) << m4;
    }
}

TEST_F(VigaV003Plana, OverhangAtZeroSlope) {
    e.tela.P[1] = "90";
    Secao(1, 15);
    Secao(2, 15);
    Desenha();
    auto v = e.DoBloco("Viga");
    const auto& o = Pl(v[0]).vertices;
    ASSERT_EQ(o.size(), 10u);
    EXPECT_NEAR(o[7].x, -90, 1e-9);
    EXPECT_NEAR(o[8].x, -90, 1e-9);
    EXPECT_NEAR(o[8].y, 25, 1e-9);
    EXPECT_NEAR(o[9].x, 0, 1e-9);
    EXPECT_NEAR(o[9].y, 25, 1e-9);
    EXPECT_NEAR(Ln(v[1]).p1.x, 0, 1e-9); // the root line comes first
    EXPECT_EQ(e.c.d.ComprimentoVigaDesenho, 1010);

    e.t.ctx.CalculoAtual.Beiral = Falso;
    Desenha();
    EXPECT_EQ(Pl(e.DoBloco("Viga")[0]).vertices.size(), 7u);
    EXPECT_EQ(e.c.d.Forma.PontosCorteX[1], 0);
}

TEST_F(VigaV003Plana, SidePocketsFor600And650) {
    e.t.ctx.Forma.TipoSecaoPeca = 2;
    for (auto [m3, pecas] : {std::pair{"600", 4}, std::pair{"650", 5}}) {
        e.tela.P[3] = m3;
        Desenha();
        auto v = e.DoBloco("Viga");
        // outline, lines at 90, 120 and the end of the M03 stretch, then six entities a pocket
        ASSERT_EQ(v.size(), 4u + 6 * pecas) << m3;
        const double fim = 120 + std::stod(m3);
        for (int k = 0; k < pecas; ++k) {
            const auto& P = Pl(v[4 + 6 * k]).vertices;
            const double x2 = fim - 150 * k - 2.5;
            EXPECT_NEAR(P[1].x, x2, 1e-9);
            EXPECT_NEAR(P[0].x, std::max(x2 - 145, 122.5), 1e-9);
        }
    }
}

TEST_F(VigaV003Plana, NoPocketsWithoutASpacing) {
    e.t.ctx.Forma.TipoSecaoPeca = 2;
    for (const char* espacamento : {"0", "-150", "0,0001"}) {
        e.tela.D[0] = espacamento;
        Desenha();
        EXPECT_EQ(e.DoBloco("Viga").size(), 4u) << espacamento;
        EXPECT_EQ(e.DoBloco("Viga Superior").size(), 7u) << espacamento;
    }
}

TEST_F(VigaV003, DimensionsWorkedExample) {
    Desenha();
    auto v = e.DoBloco("Cotas");
    ASSERT_EQ(v.size(), 10u);
    auto dim = [&](int i) { return std::get<DimensionGeom>(v[i]->geom); };
    const char* textos[9] = {"M06", "M07", "M01", "M05", "", "M02", "M03", "M04", ""};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(dim(i).textOverride, textos[i]) << i;
    // P9, P10 and the angle's vertex
    EXPECT_NEAR(dim(0).points[0].x, -85.5301, 1e-4);
    EXPECT_NEAR(dim(0).points[0].y, 7.3496, 1e-4);
    EXPECT_NEAR(dim(0).points[2].x, -85.5301, 1e-4);
    EXPECT_NEAR(dim(2).points[1].x, 4.4699, 1e-4);
    ExpectPoints({dim(3).points[0], dim(3).points[1]}, {{0, 0}, {88.2523, -17.6504}}, 1e-4);
    ExpectPoints({dim(4).points[0], dim(4).points[1]}, {{4.4699, 22.3496}, {88.2523, 22.3496}}, 1e-4);
    EXPECT_NEAR(std::hypot(dim(4).points[1].x - dim(4).points[0].x, dim(4).points[1].y - dim(4).points[0].y),
                83.7824, 1e-4);
    ExpectPoints({dim(5).points[1], dim(6).points[1], dim(7).points[1]},
                 {{118.2523, 22.3496}, {718.2523, 22.3496}, {918.2523, 22.3496}}, 1e-4);
    ExpectPoints({dim(8).points[1]}, {{878.6371, -175.7269}}, 1e-4);
    EXPECT_NEAR(std::hypot(dim(8).points[1].x, dim(8).points[1].y), 896.0374, 1e-4);
    EXPECT_EQ(v[9]->Kind(), EntityKind::Line);
    EXPECT_EQ(v[9]->color, 252);
    ExpectPoints({Ln(v[9]).p1, Ln(v[9]).p2}, {{914.6661, 4.4189}, {878.6371, -175.7269}}, 1e-4);
}

TEST_F(VigaV003, DimensionsWithoutOverhangOrWithANegativeOne) {
    for (const char* m1 : {"0", "-20"}) {
        e.tela.P[1] = m1;
        Desenha();
        EXPECT_EQ(e.DoBloco("Cotas").size(), 8u) << m1;
        EXPECT_NEAR(e.c.d.Forma.PontosCorteX[0], 4.4699, 1e-4);
        EXPECT_EQ(e.c.d.Forma.NumeroCorte, 9) << m1; // the sketch completes
        ExpectFinite();
    }
}

TEST_F(VigaV003, TopViewOfTheDefaults) {
    Desenha();
    auto v = e.DoBloco("Viga Superior");
    ASSERT_EQ(v.size(), 15u);
    const double a = std::cos(11.3099 * 3.1415926535897 / 180) * 90;
    EXPECT_NEAR(Pl(v[0]).vertices[3].x, a + 830, 1e-4);
    EXPECT_NEAR(e.c.d.EixoVigaSuperior, 99, 1e-12); // 3 x H(5)
    // The dashed role's layer is never made: the line stays on the grey layer, with the dashed type.
    EXPECT_EQ(v[5]->layer->name, "Camada Cinza");
    ASSERT_NE(v[5]->lineType, nullptr);
    EXPECT_EQ(v[5]->lineType->name, "DASHED");
    EXPECT_EQ(v[6]->lineType->name, "Continuous");
    const double xs[4][2] = {{482.5, 627.5}, {332.5, 477.5}, {182.5, 327.5}, {32.5, 177.5}};
    for (int k = 0; k < 4; ++k)
        for (int lado = 0; lado < 2; ++lado) {
            const auto& p = Pl(v[7 + 2 * k + lado]).vertices;
            EXPECT_NEAR(p[0].x, a + xs[k][0], 1e-9);
            EXPECT_NEAR(p[3].x, a + xs[k][1], 1e-9);
        }
    EXPECT_NE(e.c.d.ContornoVigaSuperior, 0);
}

TEST_F(VigaV003, DegenerateInputGivesAFiniteSketch) {
    struct Caso {
        int medida;
        const char* valor;
    };
    for (auto [m, valor] : {Caso{6, "0"}, Caso{3, "0"}, Caso{7, "90"}}) {
        e.tela.Padrao("V003");
        e.tela.P[m] = valor;
        if (m == 3) e.tela.P[4] = "0";
        Desenha();
        EXPECT_EQ(e.c.d.Forma.NumeroCorte, 9) << m;
        ExpectFinite();
    }
}

TEST_F(VigaV003, AMissingRowIsToldOncePerSketch) {
    auto& s = *e.t.ctx.TabSecoes;
    s.FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(e.t.ctx.Forma.CodigoPecaAtual)) &&
                db::Criteria::Equal("NumeroSecao", 5));
    ASSERT_FALSE(s.NoMatch());
    s.Delete();
    Desenha();
    ASSERT_EQ(e.t.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(e.t.dialogos.Mostradas[0].Texto, "Não encontrei secao para pegar dados");
    EXPECT_EQ(e.c.d.Forma.NumeroCorte, 9);
    Desenha(); // the next sketch tells it again, and the program's own interface is back
    EXPECT_EQ(e.t.dialogos.Mostradas.size(), 2u);
    EXPECT_EQ(e.t.ctx.dialogos, &e.t.dialogos);
}

} // namespace
} // namespace vendrix::teste
