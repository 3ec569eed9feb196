// The V002 haunched beam sketch drawn from the default form-work's boxes, checked against the worked
// values of its side view (editor and 16 m frame), top view, dimensions and section-cut marks.
#include "data/calculo_peso.h"
#include "drawings/formwork/forma_viga_v002.h"
#include "sketch_fixture.h"

#include <cmath>

namespace vendrix::teste {
namespace {

using cadengine::DimensionGeom;
using cadengine::TextGeom;

class VigaV002 : public ::testing::Test {
protected:
    VigaV002() {
        e.Forma("V002");
        Editor();
    }
    // The key sizes the form-work screen sets before the sketch: rows 1, 4 and 6.
    void Editor() {
        auto& d = e.t.ctx.Forma.DimensoesPeca;
        const auto codigo = e.t.ctx.Forma.CodigoPecaAtual;
        const auto s1 = e.t.LeSecao(codigo, 1), s4 = e.t.LeSecao(codigo, 4), s6 = e.t.LeSecao(codigo, 6);
        d.HInicio = s1.H;
        d.B1Referencia = s4.B1, d.HReferencia = s4.H;
        d.HFim = s6.H;
    }
    void Secao(int n, std::initializer_list<std::pair<const char*, double>> campos) {
        e.MudaSecao(n, [&](db::Recordset& s) {
            for (auto [nome, v] : campos) s.SetField(nome, v);
        });
        Editor();
    }
    void Desenha() { DesenharFormaVigaV002(e.c); }
    // The side view alone, as the frame sheet calls it.
    void Lateral(double L) {
        auto& M = e.t.ctx.Forma.MedidasPeca;
        for (int i = 1; i <= 5; ++i) M[static_cast<std::size_t>(i)] = NumeroCaixa(e.tela.P[static_cast<std::size_t>(i)]);
        e.t.ctx.Forma.AnguloInclinacao = GrausParaRadianos(M[5]);
        e.c.d.CriarBlocos = Verdadeiro;
        DesenhaVigaV002(e.c, L);
    }
    Esboco e;
};

// The side view's example: row 4 50 deep, row 6 25 deep with flange tips and lower web of 5.
class VigaV002Exemplo : public VigaV002 {
protected:
    VigaV002Exemplo() {
        Secao(4, {{"H", 50.0}});
        Secao(6, {{"H", 25.0}, {"Hi1", 5.0}, {"Hi2", 5.0}});
        e.t.ctx.Forma.DimensoesPeca.HInicio = 15;
    }
};

TEST_F(VigaV002Exemplo, SideViewOnTheEditor) {
    Desenha();
    const auto& F = e.c.d.Forma;
    EXPECT_NEAR(F.ComprimentoInicial, 81.78, 0.005);
    EXPECT_NEAR(F.ComprimentoProjetado, 799.23, 0.005);
    EXPECT_NEAR(e.t.ctx.Forma.MedidasPeca[3], 679.62, 1e-9);
    EXPECT_NEAR(e.t.ctx.Forma.ComprimentoPeca, 815.0624, 1e-4); // the rafter of a 15.98469 m span
    auto v = e.DoBloco("Viga");
    ASSERT_EQ(v.size(), 5u);
    ExpectPoints(Pl(v[0]).vertices,
                 {{0, 0}, {88.25, -17.65}, {141.91, 7.35}, {816.53, 7.35}, {821.53, 32.35}, {141.91, 32.35},
                  {88.25, 32.35}, {6.47, 32.35}, {-69.53, 32.35}, {-69.53, 17.35}, {0.66, 3.31}},
                 0.005);
    EXPECT_EQ(v[0]->color, 7);
    ExpectPoints(Pl(v[1]).vertices, {{88.25, -17.65}, {114.23, 27.35}, {820.53, 27.35}}, 0.005);
    ExpectPoints(Pl(v[2]).vertices, {{105.57, 12.35}, {817.53, 12.35}}, 0.005);
    EXPECT_EQ(v[1]->color, 252);
    EXPECT_EQ(v[3]->lineType->name, "DASHED"); // the plumb line hidden in the eave
    EXPECT_NEAR(Ln(v[4]).p2.y, 12.35, 0.005);
    EXPECT_NEAR(e.c.d.PontoTiranteX, 95.55, 0.005);
    EXPECT_NEAR(e.c.d.PontoTiranteY, 16.41, 0.005);
    EXPECT_NEAR(e.t.ctx.Forma.MaraPeca, 114.23, 0.005);
    EXPECT_EQ(e.c.d.ComprimentoVigaDesenho, 891);
    ExpectPoints({{F.CotaAnguloX[4], F.CotaAnguloY[4]}, {F.CotaAnguloX[5], F.CotaAnguloY[5]},
                  {F.CotaAnguloX[6], F.CotaAnguloY[6]}},
                 {{26.47, 28.35}, {6.47, 32.35}, {26.47, 32.35}}, 0.005);
    const double pc[6] = {-69.53, 0, 88.25, 141.91, 816.53, 821.53};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(F.PosicoesCorte[static_cast<std::size_t>(k + 1)], pc[k], 0.005) << k;
}

TEST_F(VigaV002Exemplo, SideViewOnASixteenMetreFrame) {
    e.t.ctx.TelaElementos = Falso;
    const std::int32_t contorno = e.c.d.ContornoViga = 4242;
    Lateral(800);
    EXPECT_NEAR(e.t.ctx.Forma.MedidasPeca[3], 680.40, 0.005);
    EXPECT_EQ(e.t.ctx.Forma.ComprimentoPeca, ComprimentoVigaNoVao(16, e.t.ctx.Forma.MedidasPeca[5]));
    EXPECT_EQ(e.t.ctx.CalculoAtual.Vao, 0); // the frame's span is only drawn
    EXPECT_EQ(e.c.d.ComprimentoVigaDesenho, 892);
    EXPECT_EQ(e.c.d.ContornoViga, contorno); // the frame sheet inserts the block itself
    ASSERT_NE(e.c.d.BlocoViga, 0);
    auto v = e.DoBloco("Viga");
    const auto& o = Pl(v[0]).vertices;
    EXPECT_NEAR(o[3].x, 817.31, 0.005);
    EXPECT_NEAR(o[4].x, 822.31, 0.005);
    EXPECT_NEAR(o[2].x, 141.91, 0.005);
    EXPECT_NEAR(Pl(v[1]).vertices[2].x, 821.31, 0.005);
    EXPECT_NEAR(Pl(v[2]).vertices[1].x, 818.31, 0.005);
    EXPECT_NEAR(e.c.d.PontoTiranteX, 95.55, 0.005);
}

TEST_F(VigaV002Exemplo, NoEaveWithoutTheOptionOrTheMeasure) {
    for (bool opcao : {false, true}) {
        e.t.ctx.CalculoAtual.Beiral = ParaBooleano16(opcao);
        e.tela.P[1] = opcao ? "0" : "76";
        Desenha();
        auto v = e.DoBloco("Viga");
        EXPECT_EQ(v.size(), 4u);
        EXPECT_EQ(Pl(v[0]).vertices.size(), 8u);
        EXPECT_EQ(e.c.d.Forma.PosicoesCorte[1], 0);
        EXPECT_EQ(e.DoBloco("Viga Superior").size(), 12u);
        // The end face is dimensioned in place of the eave, and the sketch completes.
        auto cotas = e.DoBloco("Cotas");
        ASSERT_EQ(cotas.size(), 8u);
        EXPECT_EQ(std::get<DimensionGeom>(cotas[0]->geom).textOverride, "");
        EXPECT_EQ(e.c.d.Forma.NumeroCorte, 6);
    }
}

TEST_F(VigaV002Exemplo, ASeatOfNoDepthDrawsNoInnerLineAndKeepsAFreshMara) {
    Desenha();
    Secao(4, {{"H", 0.0}});
    e.t.ctx.Forma.MaraPeca = -12345;
    Desenha();
    auto v = e.DoBloco("Viga");
    EXPECT_EQ(Conta(v, EntityKind::Polyline), 1); // the outline alone
    const double x2 = std::cos(GrausParaRadianos(11.3099)) * 90;
    EXPECT_NEAR(e.t.ctx.Forma.MaraPeca, x2 - 5 * std::tan(GrausParaRadianos(30)), 1e-9);
    EXPECT_TRUE(std::isfinite(e.c.d.PontoTiranteX));
}

TEST_F(VigaV002, TopViewYTable) {
    Lateral(799.23);
    auto& d = e.t.ctx.Forma.DimensoesPeca;
    d.HReferencia = 60, d.B1Referencia = 25;
    auto& g = e.t.ctx.Forma.GeometriaSecao;
    g.B1 = 25, g.B2 = 12, g.Hi1 = 5, g.Ang1 = 45, g.Hi2 = 8, g.Ang3 = 90;
    DesenhaVigaSuperiorV002(e.c);
    EXPECT_EQ(e.c.d.EixoVigaSuperior, 180);
    EXPECT_EQ(e.c.d.Forma.PontoY1, 167.5);
    EXPECT_EQ(e.c.d.Forma.PontoY2, 192.5);
    auto v = e.DoBloco("Viga Superior");
    ASSERT_EQ(v.size(), 13u);
    const double ys[8] = {174, 186, 187.5, 172.5, 174, 186};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(Ln(v[6 + i]).p1.y, ys[i], 1e-9) << i;
    EXPECT_EQ(v[1]->color, 252);
    EXPECT_EQ(Pl(v[12]).vertices.size(), 8u);
    EXPECT_FALSE(Pl(v[12]).closed);
}

TEST_F(VigaV002, DimensionsWorkedExample) {
    Desenha();
    auto v = e.DoBloco("Cotas");
    ASSERT_EQ(v.size(), 8u);
    auto dim = [&](int i) { return std::get<DimensionGeom>(v[i]->geom); };
    const char* textos[7] = {"M01", "M05", "M04", "", "M02", "M03", ""};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(dim(i).textOverride, textos[i]) << i;
    EXPECT_EQ(v[0]->layer->name, "Camada Cian");
    ExpectPoints({dim(0).points[0], dim(0).points[1]}, {{-70.3126, 28.4369}, {5.6874, 28.4369}}, 1e-4);
    ExpectPoints({dim(1).points[0], dim(1).points[1]}, {{25.6874, 24.4369}, {25.6874, 28.4369}}, 1e-4);
    ExpectPoints({dim(2).points[1]}, {{88.2523, -17.6504}}, 1e-4);
    EXPECT_NEAR(dim(3).points[1].x - dim(3).points[0].x, 82.5649, 1e-4);
    ExpectPoints({dim(5).points[0], dim(5).points[1]}, {{141.9123, 28.4369}, {821.5323, 28.4369}}, 1e-4);
    ExpectPoints({dim(6).points[1]}, {{784.4664, -156.8928}}, 1e-4);
    EXPECT_NEAR(std::hypot(dim(6).points[1].x, dim(6).points[1].y), 800.0018, 1e-4);
    ExpectPoints({Ln(v[7]).p1, Ln(v[7]).p2}, {{815.5323, -1.5631}, {784.4664, -156.8928}}, 1e-4);
    EXPECT_EQ(v[7]->color, 252);

    e.tela.P[1] = "0";
    Desenha();
    const auto d0 = std::get<DimensionGeom>(e.DoBloco("Cotas")[0]->geom);
    EXPECT_NEAR(std::hypot(d0.points[0].x - d0.points[1].x, d0.points[0].y - d0.points[1].y), 29.0001, 1e-4);
}

TEST_F(VigaV002, MarksOfTheDefaults) {
    Desenha();
    EXPECT_EQ(e.tela.ListaSecoes, (std::vector<std::string>{"S01", "S02", "S03", "S04", "S05", "S06"}));
    ASSERT_NE(e.Bloco("Viga"), nullptr);
    ASSERT_NE(e.Bloco("Viga Superior"), nullptr);
    ASSERT_NE(e.Bloco("Cotas"), nullptr);
    std::vector<const Entity*> marcas;
    for (const Entity* x : e.Soltas())
        if (x->Kind() != EntityKind::Insert) marcas.push_back(x);
    ASSERT_EQ(marcas.size(), 24u);
    const double H = e.t.ctx.Forma.DimensoesPeca.HReferencia;
    for (int m = 0; m < 6; ++m) {
        EXPECT_EQ(marcas[4 * m]->userData, m + 1);
        EXPECT_NEAR(Pl(marcas[4 * m]).vertices[0].y, H, 1e-9);
        EXPECT_NEAR(Pl(marcas[4 * m]).vertices[1].y, -0.3 * H, 1e-9);
    }

    e.tela.P[1] = "0";
    Desenha();
    EXPECT_EQ(e.tela.ListaSecoes, (std::vector<std::string>{"S03", "S04", "S05", "S06"}));
}

} // namespace
} // namespace vendrix::teste
