// Section geometry: interpolation, line intersection, flange and web depths, and the properties of
// the four section types, including the asymmetric T whose second flange depth is derived.
#include "base/erro.h"
#include "data/leitura_secao.h"
#include "data/programa.h"
#include "data/propriedades_secao.h"
#include "programa_teste.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vendrix;

namespace {

GeometriaSecaoDados Secao(std::int16_t tipo, double H, double B1, double B2, double Bw, double Hi1, double Hi2,
                          double a1, double a2, double a3) {
    GeometriaSecaoDados g;
    g.TipoSecao = tipo;
    g.H = H, g.B1 = B1, g.B2 = B2, g.Bw = Bw, g.Hi1 = Hi1, g.Hi2 = Hi2, g.Ang1 = a1, g.Ang2 = a2, g.Ang3 = a3;
    return g;
}

} // namespace

TEST(GeometriaSecao, InterpolacaoSemLimites) {
    struct { double pos, L, a, b, esperado; } casos[] = {
        {2, 8, 10, 30, 15}, {12, 8, 10, 30, 40}, {5, 0, 10, 30, 10}, {0, 8, 10, 30, 10}, {8, 8, 10, 30, 30},
        {-25, -50, 0, 100, 50}, // a column runs downward: the ratio still works
    };
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(InterpolarMedida(c.pos, c.L, c.a, c.b), c.esperado) << c.pos;
}

TEST(GeometriaSecao, IntersecaoDeRetas) {
    auto p = IntersecaoRetas(0, 0, 1, 1, 0, 1, 1, 0);
    EXPECT_DOUBLE_EQ(p.X, 0.5);
    EXPECT_DOUBLE_EQ(p.Y, 0.5);
    // A vertical first line takes Y from the second line.
    p = IntersecaoRetas(2, 0, 2, 5, 0, 1, 4, 3);
    EXPECT_DOUBLE_EQ(p.X, 2);
    EXPECT_DOUBLE_EQ(p.Y, 2);
    p = IntersecaoRetas(0, 0, 1, 1, 0, 1, 1, 2); // parallel: no error, no finite point
    EXPECT_FALSE(std::isfinite(p.X));

    Programa ctx;
    IntersecaoRetas(ctx, 0, 0, 1, 1, 0, 1, 1, 0);
    EXPECT_DOUBLE_EQ(ctx.PontoGiradoX, 0.5);
    EXPECT_DOUBLE_EQ(ctx.PontoGiradoY, 0.5);
}

TEST(GeometriaSecao, GiraPontoGiraEDesloca) {
    // Angle 0 only moves the point; a quarter turn maps (x, y) to (dx - y, dy + x).
    auto p = GiraPonto(3, 4, 0, 10, 20);
    EXPECT_DOUBLE_EQ(p.X, 13);
    EXPECT_DOUBLE_EQ(p.Y, 24);
    p = GiraPonto(3, 4, Pi / 2, 10, 20);
    EXPECT_NEAR(p.X, 6, 1e-12);
    EXPECT_NEAR(p.Y, 23, 1e-12);

    Programa ctx;
    GiraPonto(ctx, 1, 0, Pi, 0, 0);
    EXPECT_NEAR(ctx.PontoGiradoX, -1, 1e-12);
    EXPECT_NEAR(ctx.PontoGiradoY, 0, 1e-12);
}

TEST(GeometriaSecao, AlturasDasMesas) {
    auto g = Secao(2, 40, 23.56, 0, 5, 5.5, 0, 17, 0, 0);
    DerivaAlturasMesa(g);
    EXPECT_NEAR(g.AlturaMesa1, 8.337181, 1e-6);
    g.Ang1 = 90; // exactly vertical: no tangent at all
    DerivaAlturasMesa(g);
    EXPECT_DOUBLE_EQ(g.AlturaMesa1, 14.78);

    // The second flange follows its own width, thickness and angle.
    g = Secao(4, 40, 20, 30, 10, 5, 4, 45, 30, 0);
    DerivaAlturasMesa(g);
    EXPECT_NEAR(g.AlturaMesa1, 10, 1e-9);
    EXPECT_NEAR(g.AlturaMesa2, 4 + 10 * std::tan(30 * Pi / 180), 1e-12);
    g.Ang2 = 90;
    DerivaAlturasMesa(g);
    EXPECT_DOUBLE_EQ(g.AlturaMesa2, 14);
}

TEST(GeometriaSecao, CotaDaAlmaInclinada) {
    auto g = Secao(3, 30, 25, 9, 9, 8, 0, 86.427, 7.5946, 88.636);
    EXPECT_NEAR(CalculaCotaInclinada(g), 21.066825, 1e-6);
    // Vertical faces use the huge tangent of 90 degrees, not a special case.
    EXPECT_NEAR(std::tan(90 * Pi / 180), 21417587553015.5, 1.0);
}

TEST(GeometriaSecao, PropriedadesDosQuatroTipos) {
    struct Caso {
        const char* nome;
        GeometriaSecaoDados g;
        double area, centro, inercia, tolInercia;
    };
    auto duploT = Secao(2, 40, 20, 0, 10, 5, 0, 45, 0, 0);
    auto tipo3b = Secao(3, 30, 25, 9, 9, 8, 0, 86.427, 7.5946, 88.636);
    tipo3b.Hi2 = CalculaCotaInclinada(tipo3b);
    auto tipo4 = Secao(4, 40, 20, 20, 10, 5, 5, 45, 45, 0);
    DerivaAlturasMesa(duploT);
    DerivaAlturasMesa(tipo4);
    Caso casos[] = {
        {"retangulo", Secao(1, 40, 20, 7, 0, 0, 0, 0, 0, 0), 800, 20, 20 * 40.0 * 40 * 40 / 12, 1e-6},
        {"duplo T", duploT, 550, 20, 9.3125e4, 1},
        {"T vertical", Secao(3, 40, 20, 0, 10, 5, 10, 90, 0, 90), 575, 22.971014, 7.3570e4, 1},
        {"T inclinado", tipo3b, 412.04, 18.420, 3.1817e4, 1},
        {"T assimetrico igual ao duplo T", tipo4, 550, 20, 9.3125e4, 1},
    };
    for (auto& c : casos) {
        PropriedadesSecao(c.g, c.g.TipoSecao);
        EXPECT_NEAR(c.g.AreaConcreto, c.area, 0.01) << c.nome;
        EXPECT_NEAR(c.g.CentroGravidade, c.centro, 1e-3) << c.nome;
        EXPECT_NEAR(c.g.MomentoInercia, c.inercia, c.tolInercia) << c.nome;
        auto copia = c.g;
        copia.AreaConcreto = -1;
        EXPECT_NEAR(AreaSecao(copia, copia.TipoSecao), c.area, 0.01) << c.nome;
    }
    EXPECT_DOUBLE_EQ(casos[0].g.B2, 20);        // a rectangle takes B2 = B1
    EXPECT_DOUBLE_EQ(casos[2].g.B2, 20);        // vertical tip faces
    EXPECT_NEAR(casos[3].g.B2, 24.0009, 1e-4);  // width at the foot of the tip faces
}

TEST(GeometriaSecao, TAssimetricoSegueOContornoDaSegundaMesa) {
    // Unequal flanges: the second flange's haunch must count; with a zero depth at the web face the
    // area would fall to that of a section without the haunch.
    auto g = Secao(4, 50, 30, 20, 10, 6, 4, 30, 20, 0);
    DerivaAlturasMesa(g);
    PropriedadesSecao(g, 4);
    double m1 = 6 + 10 * std::tan(30 * Pi / 180), m2 = 4 + 5 * std::tan(20 * Pi / 180);
    double area = 20 * 4 + 30 * 6 + (50 - m1 - m2) * 10 + (10 + 30) * (m1 - 6) / 2 + (10 + 20) * (m2 - 4) / 2;
    EXPECT_NEAR(g.AreaConcreto, area, 1e-9);
    // Mirrored flanges give the mirrored centroid and the same inertia.
    auto espelho = Secao(4, 50, 20, 30, 10, 4, 6, 20, 30, 0);
    DerivaAlturasMesa(espelho);
    PropriedadesSecao(espelho, 4);
    EXPECT_NEAR(espelho.AreaConcreto, g.AreaConcreto, 1e-9);
    EXPECT_NEAR(espelho.CentroGravidade, 50 - g.CentroGravidade, 1e-9);
    EXPECT_NEAR(espelho.MomentoInercia, g.MomentoInercia, 1e-6);
}

TEST(GeometriaSecao, TipoDesconhecidoEAreaNula) {
    auto g = Secao(1, 40, 20, 7, 0, 0, 0, 0, 0, 0);
    g.AreaConcreto = 123, g.CentroGravidade = 4, g.MomentoInercia = 5;
    for (std::int16_t tipo : {0, 5}) {
        PropriedadesSecao(g, tipo);
        EXPECT_EQ(g.AreaConcreto, 123);
        EXPECT_EQ(g.MomentoInercia, 5);
        EXPECT_EQ(g.B2, 7);
        EXPECT_EQ(AreaSecao(g, tipo), 123);
    }
    g.H = 0;
    EXPECT_EQ(AreaSecao(g, 1), 0);
    try {
        PropriedadesSecao(g, 1);
        FAIL() << "a zero area must raise";
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, NumeroErro::DivisaoPorZero);
    }
}

TEST(LeituraSecao, CarregaLinhaOuAvisaSemMudarNada) {
    teste::ProgramaTeste t;
    auto codigo = t.NovaForma("VT", 1, "V001.vec");
    t.Secao(codigo, {4, 2, 32.87, 23.56, 0, 5, 5.5, 0, 17, 0, 0});
    t.ctx.Forma.CodigoPecaAtual = codigo;
    ASSERT_TRUE(LerSecao(t.ctx, 4));
    const auto& g = t.ctx.Forma.GeometriaSecao;
    EXPECT_EQ(g.TipoSecao, 2);
    EXPECT_DOUBLE_EQ(g.H, 32.87);
    EXPECT_NEAR(g.AlturaMesa1, 8.337181, 1e-6);
    EXPECT_TRUE(t.dialogos.Mostradas.empty());

    auto antes = g;
    EXPECT_FALSE(LerSecao(t.ctx, 9));
    ASSERT_EQ(t.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto, "Não encontrei secao para pegar dados");
    EXPECT_EQ(t.dialogos.Mostradas[0].Titulo, TituloPrograma);
    EXPECT_EQ(t.dialogos.Mostradas[0].Icone, Icone::Nenhum);
    EXPECT_EQ(g.H, antes.H);
    EXPECT_EQ(g.TipoSecao, antes.TipoSecao);
    // Another piece's section of the same number is not taken.
    t.ctx.Forma.CodigoPecaAtual = codigo + 1;
    EXPECT_FALSE(LerSecao(t.ctx, 4));
}
