// Stirrups of the rafter (shear limits, minimum and shear stirrups, the shear failure mark) and the
// column's detailing rules; the material values they stand on.
#include "base/erro.h"
#include "engine/dimensionamento_estribos.h"
#include "projeto_teste.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vendrix;
using teste::Materiais25;
using teste::Retangulo;

TEST(LerMateriais, ValoresDerivadosDoConcretoEDoAco) {
    auto a = Materiais25("CA50A");
    EXPECT_DOUBLE_EQ(a.Fck, 250);
    EXPECT_EQ(a.ClasseAco, "A");
    EXPECT_DOUBLE_EQ(a.Fyk, 5000);
    EXPECT_DOUBLE_EQ(a.ModuloAco, 2100000);
    EXPECT_NEAR(a.TensaoConcreto, 151.7857, 1e-4);
    EXPECT_NEAR(a.Fyd, 4347.826, 1e-3);
    EXPECT_NEAR(a.FydEstribo, 4347.826, 1e-3);
    EXPECT_NEAR(a.TauC, 7.6949, 1e-4);
    EXPECT_NEAR(a.Eyd, 2.07039, 1e-5);
    EXPECT_NEAR(a.TensaoAco2, 4200.0, 1e-9);
    EXPECT_NEAR(a.TaxaEstriboMinima, 0.0010315, 1e-7);
    EXPECT_NEAR(a.TauRd2, 43.3929, 1e-4);

    auto b = Materiais25("CA60B");
    EXPECT_EQ(b.ClasseAco, "B");
    EXPECT_DOUBLE_EQ(b.Fyk, 6000);
    EXPECT_NEAR(b.Fyd, 5217.391, 1e-3);
    EXPECT_DOUBLE_EQ(b.FydEstribo, 4350);
    EXPECT_NEAR(b.Eyd, 4.48447, 1e-5);
    EXPECT_NEAR(b.TensaoAco2, 3996.613, 1e-3);
    EXPECT_NEAR(b.TaxaEstriboMinima, 0.0008596, 1e-7);

    // A designation of four characters leaves the class blank.
    Materiais c;
    MateriaisAco(c, 25, "CA50");
    EXPECT_EQ(c.ClasseAco, " ");
    EXPECT_DOUBLE_EQ(c.Fyk, 5000);
    try {
        MateriaisAco(c, 25, "CAXXA");
        FAIL();
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, NumeroErro::TipoIncompativel);
    }
}

TEST(DimensionarEstribos, PilarArmaduraMinimaEEspacamento) {
    auto m = Materiais25();
    auto g = Retangulo(25, 40);
    const double ac = 1000;
    struct Caso {
        double taxa; // 0.15 Nd / (fyd Ac)
        double taxaAdotada;
    } casos[] = {{0.012, 0.008}, {0.001, 0.004}, {0.006, 0.006}};
    for (const auto& c : casos) {
        const double nu = c.taxa * m.Fyd / (0.15 * m.TensaoConcreto);
        auto r = DimensionarEstribos({0, ac, nu, 0, 2, 10, 12.5}, g, m);
        EXPECT_NEAR(r.AsMinimo, ac * c.taxaAdotada / 2, 1e-9) << c.taxa;
        // 12 diameters of the larger gauge (12.5 mm) under the smaller side (25 cm).
        EXPECT_DOUBLE_EQ(r.EspacamentoEstribos, 15);
    }
    auto estreito = Retangulo(12, 40);
    EXPECT_DOUBLE_EQ(DimensionarEstribos({0, 480, 0.1, 0, 2, 10, 12.5}, estreito, m).EspacamentoEstribos, 12);
}

TEST(DimensionarEstribos, VigaLimitesDeEspacamento) {
    // A large stirrup area keeps the minimum and shear stirrups out of the way of the limits.
    auto m = Materiais25("CA50A", 5.0);
    auto g = Retangulo(20, 84); // d = 80 with a cover of 4
    auto vd = [&](double tau) { return tau * 20 * 80; };

    auto baixo = DimensionarEstribos({1, 1680, 0, vd(0.5 * m.TauRd2), 4, 10, 0}, g, m);
    EXPECT_DOUBLE_EQ(baixo.EspacamentoEstribos, 30); // 0.6 d = 48, at most 30
    auto medio = DimensionarEstribos({1, 1680, 0, vd(0.8 * m.TauRd2), 4, 10, 0}, g, m);
    EXPECT_DOUBLE_EQ(medio.EspacamentoEstribos, 20); // 0.3 d = 24, at most 20
    auto limite = DimensionarEstribos({1, 1680, 0, vd(m.TauRd2), 4, 10, 0}, g, m);
    EXPECT_DOUBLE_EQ(limite.EspacamentoEstribos, 20);
    EXPECT_FALSE(limite.SecaoInsuficiente);
    // At 0.67 tauRd2 exactly the wider limit still holds (Bw d = 1024 keeps the stress exact).
    auto exato = Retangulo(16, 68); // d = 64: 0.6 d = 38.4 cut to 30; 0.3 d = 19.2
    const double tau067 = 0.67 * m.TauRd2;
    EXPECT_DOUBLE_EQ(DimensionarEstribos({1, 1088, 0, tau067 * 1024, 4, 10, 0}, exato, m).EspacamentoEstribos, 30);
    EXPECT_DOUBLE_EQ(
        DimensionarEstribos({1, 1088, 0, std::nextafter(tau067, 1e9) * 1024, 4, 10, 0}, exato, m).EspacamentoEstribos,
        0.3 * 64);
    auto raso = Retangulo(20, 34); // d = 30: 0.6 d = 18 under 30
    EXPECT_DOUBLE_EQ(DimensionarEstribos({1, 680, 0, 0, 4, 10, 0}, raso, m).EspacamentoEstribos, 18);
}

TEST(DimensionarEstribos, VigaSecaoInsuficienteParaACortante) {
    auto m = Materiais25();
    auto g = Retangulo(20, 84);
    // The section only is marked: the design run tells the user, once for all its stations.
    auto r = DimensionarEstribos({1, 1680, 0, 1.01 * m.TauRd2 * 20 * 80, 4, 10, 0}, g, m);
    EXPECT_TRUE(r.SecaoInsuficiente);
    EXPECT_EQ(r.EspacamentoEstribos, 0);
}

TEST(DimensionarEstribos, VigaEstribosMinimosEDeCortante) {
    auto m = Materiais25(); // 4.2 mm stirrups, two legs of 0.1385 cm2
    auto g = Retangulo(20, 44);
    // No shear: the minimum ratio of stirrups governs.
    auto minimo = DimensionarEstribos({1, 880, 0, 0, 4, 10, 0}, g, m);
    EXPECT_NEAR(minimo.EspacamentoEstribos, 100 / (m.TaxaEstriboMinima * 100 * 20 / (2 * 0.1385)), 1e-9);
    EXPECT_NEAR(minimo.EspacamentoEstribos, 13.43, 0.01);
    // tau_wd = 20 kgf/cm2: (20 - tau_c) 1.11 of stirrup stress.
    const double tau = 20;
    auto cortante = DimensionarEstribos({1, 880, 0, tau * 20 * 40, 4, 10, 0}, g, m);
    const double asw = 20 * 100 * (tau - m.TauC) * 1.11 / m.FydEstribo;
    EXPECT_NEAR(cortante.EspacamentoEstribos, 100 / (asw / (2 * 0.1385)), 1e-9);
    // Minimum flexural steel of the rafter: 0.784 (Fck/10)^(2/3) / (Fyk/1.15), at least 0.15 %.
    EXPECT_NEAR(minimo.AsMinimo, 880 * 0.784 * std::pow(25, 2.0 / 3) / (5000 / 1.15), 1e-9);
    auto b = Materiais25("CA60B");
    EXPECT_NEAR(DimensionarEstribos({1, 880, 0, 0, 4, 10, 0}, g, b).AsMinimo, 880 * 0.0015, 1e-9);
}

TEST(DimensionarEstribos, VigaSemAlmaUsaB1ESemEstriboFalha) {
    auto m = Materiais25();
    auto g = Retangulo(20, 44);
    g.Bw = 0;
    DimensionarEstribos({1, 880, 0, 1000, 4, 10, 0}, g, m);
    EXPECT_EQ(g.Bw, 20);
    // A stirrup gauge missing from the catalogue leaves no area to divide by.
    auto semEstribo = Materiais25("CA50A", 0);
    try {
        DimensionarEstribos({1, 880, 0, 1000, 4, 10, 0}, g, semEstribo);
        FAIL();
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, NumeroErro::DivisaoPorZero);
    }
}
