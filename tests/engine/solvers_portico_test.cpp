// The frame solvers against a stiffness model of the whole frame (prismatic members, where Simpson's
// rule is exact), against closed forms, and the tie-rod record with its compressed-tie fall-backs.
#include "engine/solvers_portico.h"

#include "base/erro.h"
#include "support/fixture_programa.h"
#include "support/portico_rigidez.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace vendrix {
namespace {

using teste::PorticoRigidez;
using teste::ResultadoRigidez;

// Second moment of area b·h³/12 of a 0.25 by 0.40 section: 0.25 × 0.064 / 12 ≈ 1.333e-3 m4, filled
// into every column station so the member is prismatic.
constexpr double InerciaPilar = 0.25 * 0.40 * 0.40 * 0.40 / 12; // 25 x 40 cm
// Same formula for the 0.20 by 0.40 rafter: 0.20 × 0.064 / 12 ≈ 1.067e-3 m4, smaller than the
// column's.
constexpr double InerciaViga = 0.20 * 0.40 * 0.40 * 0.40 / 12;  // 20 x 40 cm
// Area in m2, 2 × 4.909e-4 = 9.818e-4, multiplied by the steel modulus in Rigidez to give the
// tie's axial stiffness.
constexpr double AreaTirante = 2 * 4.909e-4;                    // two bars of 25 mm, m2

// Builds a 16 m span, 6 m column frame whose inertias are equal at every station, the case where
// Simpson's rule matches the stiffness model. The default slope has a rise of 0.2 per unit run.
// CodigoCalculo 77 is what the tie-rod record tests expect as its first field.
DadosPortico Prismatico(double angulo = std::atan(0.2)) {
    DadosPortico d;
    d.Vao = 16;
    d.PeDireito = 6;
    d.Angulo = angulo;
    d.ModuloEc = 25000;
    d.ModuloEs = 210000;
    d.AreaTiranteM2 = AreaTirante;
    d.CodigoCalculo = 77;
    d.InerciaPilar.fill(InerciaPilar);
    d.InerciaViga.fill(InerciaViga);
    return d;
}

// Translates solver input into the stiffness model. Only station 0's inertia is read, which holds
// because Prismatico fills every station alike. Both moduli get the same 100000 factor. A zero tie
// stiffness removes the tie. Loads are left for the caller to set.
PorticoRigidez Rigidez(const DadosPortico& d, bool tirante, bool rotulada) {
    PorticoRigidez p;
    p.Vao = d.Vao;
    p.PeDireito = d.PeDireito;
    p.Angulo = d.Angulo;
    p.Ec = d.ModuloEc * 100000;
    p.InerciaPilar = d.InerciaPilar[0];
    p.InerciaViga = d.InerciaViga[0];
    p.RigidezTirante = tirante ? d.ModuloEs * 100000 * d.AreaTiranteM2 : 0;
    p.Rotulada = rotulada;
    return p;
}

// Largest magnitude in the array, 0 when every entry is zero; used only to scale comparison
// tolerances.
double MaiorAbsoluto(const std::array<double, 39>& v) {
    double m = 0;
    for (double x : v) m = std::max(m, std::abs(x));
    return m;
}

// Moments, shears and normal forces at every station; displacements at the even stations, where the
// kink of the virtual moment falls on a Simpson panel boundary and the rule stays exact.
void ComparaMembro(const char* nome, const ValoresEstacoes& momento, const ValoresEstacoes& cortante,
                   const ValoresEstacoes& normal, const ValoresEstacoes& deslocamento,
                   const teste::MembroRigidez& ref) {
    // The +1 keeps the tolerance above zero when the reference member carries no moment at all, so
    // 1e-6 becomes an absolute bound instead of demanding exact equality.
    const double escalaM = MaiorAbsoluto(ref.Momento) + 1;
    const double escalaV = MaiorAbsoluto(ref.Cortante) + 1;
    const double escalaN = MaiorAbsoluto(ref.Normal) + 1;
    // Displacements are far smaller than forces, so the floor is 1e-6 rather than 1.
    const double escalaD = MaiorAbsoluto(ref.Deslocamento) + 1e-6;
    for (int k = 0; k < 39; ++k) {
        SCOPED_TRACE(std::string(nome) + " station " + std::to_string(k));
        EXPECT_NEAR(momento[k], ref.Momento[k], 1e-6 * escalaM);
        EXPECT_NEAR(cortante[k], ref.Cortante[k], 1e-6 * escalaV);
        EXPECT_NEAR(normal[k], ref.Normal[k], 1e-6 * escalaN);
        // Odd stations fall inside a Simpson panel, where the integral is not exact, so only a
        // 5e-3 relative match is required there.
        const double tolerancia = k % 2 == 0 ? 1e-6 : 5e-3;
        EXPECT_NEAR(deslocamento[k], ref.Deslocamento[k], tolerancia * escalaD);
    }
}

// Only the left column and rafter are compared. Solver results hold one half, and the symmetric
// tests check the mirror on the reference alone.
void ComparaEsquerda(const ResultadoSolver& r, const ResultadoRigidez& ref) {
    ComparaMembro("column", r.Pilar.Momento, r.Pilar.Cortante, r.Pilar.Normal, r.Pilar.Deslocamento, ref.PilarEsquerdo);
    ComparaMembro("rafter", r.Viga.Momento, r.Viga.Cortante, r.Viga.Normal, r.Viga.Deslocamento, ref.VigaEsquerda);
}

// Over 38 panels the weights run 1, 4, 2, …, 2, 4, 1. Summed: 2 ends + 19 odd × 4 + 18 interior
// even × 2 = 114 = 3 × 38, the factor that makes a constant integrate exactly.
TEST(PesoSimpson, EndsOneOddFourEvenTwo) {
    EXPECT_EQ(PesoSimpson(0), 1);
    EXPECT_EQ(PesoSimpson(38), 1);
    EXPECT_EQ(PesoSimpson(1), 4);
    EXPECT_EQ(PesoSimpson(37), 4);
    EXPECT_EQ(PesoSimpson(2), 2);
    EXPECT_EQ(PesoSimpson(36), 2);
    double soma = 0;
    for (int k = 0; k < 39; ++k) soma += PesoSimpson(k);
    EXPECT_EQ(soma, 3 * 38); // integrates 1 exactly
}

// Rows and columns 1 to 3 form the matrix. Expanding along row 1: 2·(30+14) + 1·(24+2) + 3·(28−5)
// = 88 + 26 + 69 = 183. The 2×2 is the top-left of that block: 2·5 − (−1)·4 = 14.
TEST(Determinantes, SarrusAndTwoByTwoUseRowsAndColumnsOneToThree) {
    MatrizFlexibilidade m{};
    // Row 0 and, through the loop below, column 0 are filled with 99, so any use of index 0 would
    // change both results.
    m[0] = {99, 99, 99, 99}; // row and column 0 are not part of either determinant
    m[1] = {99, 2, -1, 3};
    m[2] = {99, 4, 5, -2};
    m[3] = {99, 1, 7, 6};
    for (auto& linha : m) linha[0] = 99;
    EXPECT_DOUBLE_EQ(DeterminanteTres(m), 2 * (5 * 6 + 14) + 1 * (4 * 6 + 2) + 3 * (28 - 5));
    EXPECT_DOUBLE_EQ(DeterminanteDois(m), 2 * 5 - (-1) * 4);
}

// One two-slope solver paired with the reference model's flags. q is the roof load on each slope
// and w the wall load.
struct CasoDuasAguas {
    const char* nome;
    std::function<ResultadoSolver(const DadosPortico&, double, double)> resolve;
    bool tirante, rotulada;
    double q, w;
};

class SolversDuasAguas : public ::testing::TestWithParam<CasoDuasAguas> {};

// Loads each solver with equal roof loads on both slopes and opposite wall loads, then checks the
// left members, the tie force and, on the reference, the mirrored right column.
TEST_P(SolversDuasAguas, MatchTheStiffnessModelOfTheWholeSymmetricFrame) {
    const auto& c = GetParam();
    const auto d = Prismatico();
    const auto r = c.resolve(d, c.q, c.w);
    auto p = Rigidez(d, c.tirante, c.rotulada);
    p.QEsquerda = p.QDireita = c.q;
    p.WEsquerda = c.w;
    // With q = 33 and w = 24 this is the symmetric half of the VentoComParedes case split in
    // VentoContraRigidez.
    p.WDireita = -c.w; // the symmetric part pushes the columns apart or together
    const auto ref = teste::ResolveDuasAguasRigidez(p);
    ComparaEsquerda(r, ref);
    if (c.tirante) {
        // X[1] is compared with the tie force only when the frame has a tie. Otherwise the
        // reference has no tie stiffness and no force to match.
        EXPECT_NEAR(r.X[1], ref.ForcaTirante, 1e-6 * std::abs(ref.ForcaTirante));
    }
    // The right half mirrors the left one.
    for (int k = 0; k < 39; k += 6) EXPECT_NEAR(ref.PilarDireito.Momento[k], ref.PilarEsquerdo.Momento[k], 1e-6 * MaiorAbsoluto(ref.PilarEsquerdo.Momento));
}

// Four solvers, each with a gravity load (411, no wall) and a wind-type load. The no-tie frames
// take a negative roof load, which lifts the roof.
INSTANTIATE_TEST_SUITE_P(
    Casos, SolversDuasAguas,
    ::testing::Values(CasoDuasAguas{"TieRigidGravity", ResolveGalpaoTirante, true, false, 411, 0},
                      CasoDuasAguas{"TieRigidWind", ResolveGalpaoTirante, true, false, 33, 24},
                      CasoDuasAguas{"TieHingedGravity", ResolveGalpaoTiranteRotulado, true, true, 411, 0},
                      CasoDuasAguas{"TieHingedWind", ResolveGalpaoTiranteRotulado, true, true, 33, 24},
                      CasoDuasAguas{"NoTieRigidGravity", ResolveGalpaoSemTirante, false, false, 411, 0},
                      CasoDuasAguas{"NoTieRigidWind", ResolveGalpaoSemTirante, false, false, -80, 60},
                      CasoDuasAguas{"NoTieHingedGravity", ResolveGalpaoSemTiranteRotulado, false, true, 411, 0},
                      CasoDuasAguas{"NoTieHingedWind", ResolveGalpaoSemTiranteRotulado, false, true, -80, 60}),
    [](const auto& info) { return std::string(info.param.nome); });


// The far end is held in the reference (flag true). The second pair uses a negative roof load with
// a wall load, as in the wind tests.
TEST(SolversUmaAgua, LateralExtensionMatchesTheStiffnessModelWithItsFarEndHeld) {
    const auto d = Prismatico();
    for (auto [q, w] : {std::pair{411.0, 0.0}, std::pair{-63.0, 168.0}}) {
        const auto r = ResolveAmpliacaoLateral(d, q, w);
        auto p = Rigidez(d, false, false);
        p.QEsquerda = q;
        p.WEsquerda = w;
        ComparaEsquerda(r, teste::ResolveUmaAguaRigidez(p, true));
    }
}

// Free cantilever in the reference (flag false), so the solver must also match the statically
// determinate closed forms below.
TEST(SolversUmaAgua, LateralShelterIsTheFreeCantilever) {
    const auto d = Prismatico();
    const double q = 300, w = 150;
    const auto r = ResolveAbrigoLateral(d, q, w);
    auto p = Rigidez(d, false, false);
    p.QEsquerda = q;
    p.WEsquerda = w;
    ComparaEsquerda(r, teste::ResolveUmaAguaRigidez(p, false));
    // Closed forms of the statically determinate frame.
    const double c = std::cos(d.Angulo), qh = q / c, L = d.Vao, h = d.PeDireito;
    for (int k = 0; k < 39; ++k) {
        // Station 0 is the column base (y = 0) and station 0 of the rafter is at the column (x =
        // 0). Both run in 38 equal steps, to h and to half the span.
        const double y = k * h / 38, x = k * (L / 2) / 38;
        // The column carries the rafter root moment qh·8²/2 = qh·L²/8 everywhere, plus the wall
        // cantilever. At the base with q = 300 and w = 150: −305.9·32 − 150·36/2 ≈ −9790 − 2700 =
        // −12490.
        EXPECT_NEAR(r.Pilar.Momento[k], -qh * L * L / 8 - w * (h - y) * (h - y) / 2, 1e-9);
        EXPECT_NEAR(r.Viga.Momento[k], -qh * (L / 2 - x) * (L / 2 - x) / 2, 1e-9);
        // Column normal force is the whole half-span roof load, negative for compression: −qh·8 ≈
        // −2447.6.
        EXPECT_NEAR(r.Pilar.Normal[k], -qh * L / 2, 1e-9);
    }
    // Exactly zero at the free tip, not merely within tolerance: (L/2 − x) vanishes at station 38.
    EXPECT_EQ(r.Viga.Momento[38], 0);
    // Without wall load the column moment is the same over the whole height.
    const auto semParede = ResolveAbrigoLateral(d, q, 0);
    for (double m : semParede.Pilar.Momento) EXPECT_DOUBLE_EQ(m, -qh * L * L / 8);
}

// At zero slope the tie force X[1] must be exactly zero while X[3] still carries a value.
TEST(SolversPortico, FlatRoofLeavesTheTieRodWithoutForce) {
    const auto r = ResolveGalpaoTirante(Prismatico(0.0), 411, 0);
    EXPECT_EQ(r.X[1], 0.0);
    EXPECT_NE(r.X[3], 0.0);
}

// With AbscissaEstacaoZero = 0.5, station 0 sits at x = 0.5, giving −qh·7.5²/2. Station 1 keeps
// its evenly spaced position 8/38, so only station 0 moves.
TEST(SolversPortico, StationZeroOfAHaunchedRafterIsTakenWhereItsFirstSegmentEnds) {
    auto d = Prismatico();
    d.AbscissaEstacaoZero = 0.5;
    const auto r = ResolveAbrigoLateral(d, 300, 0);
    const double qh = 300 / std::cos(d.Angulo), meio = d.Vao / 2;
    EXPECT_DOUBLE_EQ(r.Viga.Momento[0], -qh * (meio - 0.5) * (meio - 0.5) / 2);
    EXPECT_DOUBLE_EQ(r.Viga.Momento[1], -qh * (meio - meio / 38) * (meio - meio / 38) / 2);
}

// ---- the wind case of the two-slope sheds: symmetric part, then the antisymmetric part ----------

struct Vento {
    // Roof loads of the left (Ta) and right (Tb) slopes and the two wall loads, as handed to the
    // reference model.
    double Ta, Tb, ParEsq, ParDir;
};

// Records k + 1 and k + 40 of a wind file image, station by station.
std::pair<ValoresEstacoes, ValoresEstacoes> Metades(const ImagemArquivo<RegistroEstacao>& img, bool pilar) {
    // Left half is records 1 to 39, right half 40 to 78. value() throws if either record is
    // missing.
    ValoresEstacoes esq{}, dir{};
    for (int k = 0; k < 39; ++k) {
        const auto e = img.Le(k + 1).value();
        const auto d = img.Le(k + 40).value();
        esq[k] = pilar ? e.ValorPilar : e.ValorViga;
        dir[k] = pilar ? d.ValorPilar : d.ValorViga;
    }
    return {esq, dir};
}

ValoresEstacoes Negado(ValoresEstacoes v) {
    for (auto& x : v) x = -x;
    return v;
}

// Splits a full wind load into halves. VentoComParedes gives a symmetric part q = (129 − 63)/2 =
// 33, w = (168 − 120)/2 = 24 and an antisymmetric part qa = 96, wa = 144. Check: −63 = 33 − 96 on
// the left and 129 = 33 + 96 on the right.
void VentoContraRigidez(void (*solver)(AnalisePortico&, bool, double, double), bool tirante, bool rotulada,
                        const Vento& v, double angulo = std::atan(0.2)) {
    AnalisePortico a;
    a.Dados = Prismatico(angulo);
    // The boolean true selects the wind branch, which writes all 78 records with the right half
    // repeating the left.
    solver(a, true, (v.Tb + v.Ta) / 2, (v.ParEsq - v.ParDir) / 2);
    ASSERT_EQ(a.Arquivos.VentoMomentos.Registros.size(), 78u);
    // Before the antisymmetric part the right half repeats the left one.
    for (int k = 1; k <= 39; ++k) EXPECT_EQ(a.Arquivos.VentoMomentos.Le(k), a.Arquivos.VentoMomentos.Le(k + 39));
    const double qa = (v.Tb - v.Ta) / 2, wa = (v.ParDir + v.ParEsq) / 2;
    // Adds the antisymmetric part in place: plus on the left half, minus on the right, without
    // changing the record count.
    CalculaVentoAntissimetrico(a, qa, wa);
    ASSERT_EQ(a.Arquivos.VentoMomentos.Registros.size(), 78u);

    const auto anti = ResolveVentoAntissimetrico(a.Dados, qa, wa);
    const auto [mcE, mcD] = Metades(a.Arquivos.VentoMomentos, true);
    const auto [mbE, mbD] = Metades(a.Arquivos.VentoMomentos, false);
    for (int k = 0; k < 39; ++k) {
        // Left minus right cancels the symmetric part and doubles the antisymmetric one. The
        // tolerance is relative to the stored moment.
        EXPECT_NEAR(mcE[k] - mcD[k], 2 * anti.Pilar.Momento[k], 1e-9 * (1 + std::abs(mcE[k])));
        EXPECT_NEAR(mbE[k] - mbD[k], 2 * anti.Viga.Momento[k], 1e-9 * (1 + std::abs(mbE[k])));
    }

    // The reference gets the unsplit loads, so agreement also checks that splitting and
    // superposing give the whole asymmetric frame.
    auto p = Rigidez(a.Dados, tirante, rotulada);
    p.QEsquerda = v.Ta;
    p.QDireita = v.Tb;
    p.WEsquerda = v.ParEsq;
    p.WDireita = v.ParDir;
    const auto ref = teste::ResolveDuasAguasRigidez(p);
    const auto [ncE, ncD] = Metades(a.Arquivos.VentoNormais, true);
    const auto [nbE, nbD] = Metades(a.Arquivos.VentoNormais, false);
    const auto [dcE, dcD] = Metades(a.Arquivos.VentoDeformacoes, true);
    const auto [dbE, dbD] = Metades(a.Arquivos.VentoDeformacoes, false);
    const auto [vcE, vcD] = Metades(a.Arquivos.VentoCortantes, true);
    const auto [vbE, vbD] = Metades(a.Arquivos.VentoCortantes, false);
    // The right half's shears keep the left half's sign: the negated slope of the moment along its
    // mirrored stations.
    ComparaMembro("left column", mcE, vcE, Negado(ncE), dcE, ref.PilarEsquerdo);
    ComparaMembro("left rafter", mbE, vbE, Negado(nbE), dbE, ref.VigaEsquerda);
    ComparaMembro("right column", mcD, Negado(vcD), Negado(ncD), dcD, ref.PilarDireito);
    ComparaMembro("right rafter", mbD, Negado(vbD), Negado(nbD), dbD, ref.VigaDireita);
}

// Wall loads 0.7 and 0.5, roof loads of the default coefficients on 225 kgf/m (tie in tension).
constexpr Vento VentoComParedes{-63, 129, 168, 120};
// No walls and the leeward roof load above the windward one: the load term of the antisymmetric
// part is positive, where the base moment's sign matters.
constexpr Vento VentoSemParedes{-63, 129, 0, 0};

// VentoSemParedes splits into q = 33, w = 0 and qa = 96, wa = 0, the roof-only antisymmetric load
// checked for sign below.
TEST(VentoAntissimetrico, WindCaseOfEveryTwoSlopeShedMatchesTheStiffnessModel) {
    for (const auto& v : {VentoComParedes, VentoSemParedes}) {
        SCOPED_TRACE(v.ParEsq == 0 ? "without walls" : "with walls");
        VentoContraRigidez(CalculaGalpaoTirante, true, false, v);
        VentoContraRigidez(CalculaGalpaoTiranteRotulado, true, true, v);
        VentoContraRigidez(CalculaGalpaoSemTirante, false, false, v);
        VentoContraRigidez(CalculaGalpaoSemTiranteRotulado, false, true, v);
    }
}

// At zero slope the rafter stations stand at column height, a second geometry for the same
// superposition.
TEST(VentoAntissimetrico, FlatRoofHasItsRafterStationsAtTheColumnHeight) {
    for (const auto& v : {VentoComParedes, VentoSemParedes}) {
        SCOPED_TRACE(v.ParEsq == 0 ? "without walls" : "with walls");
        VentoContraRigidez(CalculaGalpaoTirante, true, false, v, 0.0);
        VentoContraRigidez(CalculaGalpaoSemTiranteRotulado, false, true, v, 0.0);
    }
}

// The base moment is −d10/d11. With d10 > 0 it must come out negative, and with both loads it must
// equal the sum of roof-only and wall-only results.
TEST(VentoAntissimetrico, BaseMomentIsTheNegatedQuotientAndLinearInTheLoads) {
    const auto d = Prismatico();
    const auto soTelhado = ResolveVentoAntissimetrico(d, 96, 0);
    ASSERT_GT(soTelhado.Matriz[1][0], 0); // d10 > 0: the absolute value would flip the sign
    EXPECT_DOUBLE_EQ(soTelhado.X[1], -soTelhado.Matriz[1][0] / soTelhado.Matriz[1][1]);
    EXPECT_LT(soTelhado.X[1], 0);
    const auto soParede = ResolveVentoAntissimetrico(d, 0, 144);
    const auto ambos = ResolveVentoAntissimetrico(d, 96, 144);
    // The relative tolerance keeps the linearity check meaningful whatever the size of the
    // combined moment.
    EXPECT_NEAR(ambos.X[1], soTelhado.X[1] + soParede.X[1], 1e-9 * std::abs(ambos.X[1]));
    for (int k = 0; k < 39; ++k)
        EXPECT_NEAR(ambos.Pilar.Momento[k], soTelhado.Pilar.Momento[k] + soParede.Pilar.Momento[k], 1e-8);
}

// Reference 25 by 35 cm section everywhere. No tie area or steel modulus is set, since the
// antisymmetric solver is not expected to read them.
TEST(VentoAntissimetrico, WorkedValuesOfAFrameOfTheReferenceSection) {
    // Span 20 m, columns 6 m, slope 10 degrees, every section the 25 x 35 cm reference.
    DadosPortico d;
    d.Vao = 20;
    d.PeDireito = 6;
    d.Angulo = 10 * 3.1415926535897 / 180;
    d.ModuloEc = 25000;
    d.InerciaPilar.fill(0.25 * 0.35 * 0.35 * 0.35 / 12);
    d.InerciaViga.fill(0.25 * 0.35 * 0.35 * 0.35 / 12);
    // Roof alone: the load term is positive, so the base moment is negative.
    const auto telhado = ResolveVentoAntissimetrico(d, 96, 0);
    EXPECT_NEAR(telhado.Matriz[1][0], 4124.36, 0.005);
    EXPECT_NEAR(telhado.Matriz[1][1], 9.38476, 5e-6);
    // −4124.36 / 9.38476 ≈ −439.47, the roof-only base moment.
    EXPECT_NEAR(telhado.X[1], -439.47, 0.005);
    // Superposition: −439.47 + 2039.61 = 1600.14, so the wall load outweighs the roof's opposite
    // contribution.
    EXPECT_NEAR(ResolveVentoAntissimetrico(d, 96, 144).X[1], 1600.14, 0.005);
    EXPECT_NEAR(ResolveVentoAntissimetrico(d, 0, 144).X[1], 2039.61, 0.005);
}

// Zero antisymmetric loads leave moments, normals and deformations unchanged, so the only effect
// left is flipping the sign of shears in records 40 to 78.
TEST(VentoAntissimetrico, ZeroLoadsChangeOnlyTheSignOfTheRightHalfShears) {
    AnalisePortico a;
    a.Dados = Prismatico();
    CalculaGalpaoSemTirante(a, true, 96, 24);
    // A full copy of the result files taken before the call, so later comparisons are against the
    // earlier values.
    const auto antes = a.Arquivos;
    CalculaVentoAntissimetrico(a, 0, 0);
    for (int n = 1; n <= 78; ++n) {
        EXPECT_EQ(a.Arquivos.VentoMomentos.Le(n), antes.VentoMomentos.Le(n));
        EXPECT_EQ(a.Arquivos.VentoNormais.Le(n), antes.VentoNormais.Le(n));
        EXPECT_EQ(a.Arquivos.VentoDeformacoes.Le(n), antes.VentoDeformacoes.Le(n));
        const auto v = *a.Arquivos.VentoCortantes.Le(n), v0 = *antes.VentoCortantes.Le(n);
        const double sinal = n <= 39 ? 1 : -1;
        EXPECT_EQ(v.ValorPilar, sinal * v0.ValorPilar);
        EXPECT_EQ(v.ValorViga, sinal * v0.ValorViga);
    }
}

// ---- result files and the tie-rod record ------------------------------------------------------

TEST(RegistroTirante, CompressedTieUnderWindHandsTheWindCaseToTheShedWithoutTie) {
    AnalisePortico a;
    a.Dados = Prismatico();
    // A roof load of −300 in the wind branch makes the tie force negative, and the run hands the
    // wind files over to the no-tie solver.
    CalculaGalpaoTirante(a, true, -300, 0); // strong suction lifts the roof
    const auto semTirante = ResolveGalpaoSemTirante(a.Dados, -300, 0);
    const auto comTirante = ResolveGalpaoTirante(a.Dados, -300, 0);
    ASSERT_LT(comTirante.X[1], 0);
    // Written before the hand-over: the wind force, nothing else of this calculation yet.
    EXPECT_EQ(a.Arquivos.Tirante.Le(1), (RegistroTirante{0, 0, comTirante.X[1]}));
    for (int k = 0; k < 39; ++k) {
        // Exact equality: the wind files hold the no-tie solver's own results, not a
        // recomputation.
        EXPECT_EQ(a.Arquivos.VentoMomentos.Le(k + 1)->ValorPilar, semTirante.Pilar.Momento[k]);
        EXPECT_EQ(a.Arquivos.VentoMomentos.Le(k + 40)->ValorViga, semTirante.Viga.Momento[k]);
    }
    // The gravity run fills the calculation code 77 and the gravity tie force while keeping the
    // wind force from the earlier run.
    CalculaGalpaoTirante(a, false, 411, 0);
    const auto gravidade = ResolveGalpaoTirante(a.Dados, 411, 0);
    EXPECT_EQ(a.Arquivos.Tirante.Le(1), (RegistroTirante{77, gravidade.X[1], comTirante.X[1]}));
    EXPECT_GT(gravidade.X[1], 0);
}

// For the hinged ridge, a compressed tie under wind leaves the wind field at 0 and the code
// already at 77.
TEST(RegistroTirante, CompressedTieWithHingedRidgeEndsWithZeroWindForce) {
    AnalisePortico a;
    a.Dados = Prismatico();
    CalculaGalpaoTiranteRotulado(a, true, -300, 0);
    ASSERT_LT(ResolveGalpaoTiranteRotulado(a.Dados, -300, 0).X[1], 0);
    EXPECT_EQ(a.Arquivos.Tirante.Le(1), (RegistroTirante{77, 0, 0}));
    const auto semTirante = ResolveGalpaoSemTiranteRotulado(a.Dados, -300, 0);
    EXPECT_EQ(a.Arquivos.VentoMomentos.Le(1)->ValorPilar, semTirante.Pilar.Momento[0]);
    CalculaGalpaoTiranteRotulado(a, false, 411, 0);
    EXPECT_EQ(a.Arquivos.Tirante.Le(1), (RegistroTirante{77, ResolveGalpaoTiranteRotulado(a.Dados, 411, 0).X[1], 0}));
}

TEST(RegistroTirante, EachStructureLeavesItsOwnRecord) {
    {
        // The tie file is opened but never written. gal_tir.dad still appears with zero bytes.
        // Each station record takes 16 bytes: 39 × 16 = 624 for gravity and 78 × 16 = 1248 for the
        // two wind halves.
        AnalisePortico a; // shed without tie rod, rigid ridge: the file is opened but stays empty
        a.Dados = Prismatico();
        CalculaGalpaoSemTirante(a, true, 33, 24);
        CalculaGalpaoSemTirante(a, false, 411, 0);
        EXPECT_TRUE(a.Arquivos.Tirante.Aberto);
        EXPECT_TRUE(a.Arquivos.Tirante.Registros.empty());
        teste::ProgramaFixture p("tirante_vazio");
        GravaResultados(a.Arquivos, p.ctx.PastaDados());
        EXPECT_TRUE(std::filesystem::exists(p.Arquivo("gal_tir.dad")));
        EXPECT_EQ(std::filesystem::file_size(p.Arquivo("gal_tir.dad")), 0u);
        EXPECT_EQ(std::filesystem::file_size(p.Arquivo("gal_mom.dad")), 39u * 16);
        EXPECT_EQ(std::filesystem::file_size(p.Arquivo("gal_vento_mom.dad")), 78u * 16);
    }
    {
        // The hinged no-tie gravity run writes 0 for the gravity force but keeps the ForcaVento
        // already held in a.Tirante (5).
        AnalisePortico a; // hinged ridge: the field of the case set to 0
        a.Dados = Prismatico();
        a.Tirante.ForcaVento = 5;
        CalculaGalpaoSemTiranteRotulado(a, false, 411, 0);
        EXPECT_EQ(a.Arquivos.Tirante.Le(1), (RegistroTirante{77, 0, 5}));
    }
    // Single-slope solvers overwrite whatever tie state they start with ({1, 2, 3}) with {77, 0,
    // 0} and write only the left half of the wind files.
    for (auto solver : {CalculaAmpliacaoLateral, CalculaAbrigoLateral}) {
        AnalisePortico a;
        a.Dados = Prismatico();
        a.Tirante = {1, 2, 3};
        solver(a, true, -63, 168);
        EXPECT_EQ(a.Arquivos.Tirante.Le(1), (RegistroTirante{77, 0, 0}));
        // One half only: records 40 to 78 are absent.
        EXPECT_EQ(a.Arquivos.VentoMomentos.Registros.size(), 39u);
        EXPECT_FALSE(a.Arquivos.VentoMomentos.Le(40));
    }
}

// Stations 0, 19 and 38. Gravity normals are negated in both members and displacement only in the
// column. Wind deformations and gravity shears keep the solver's sign.
TEST(RegistroTirante, GravityFilesStoreNormalsAndColumnDisplacementNegated) {
    AnalisePortico a;
    a.Dados = Prismatico();
    CalculaGalpaoTirante(a, false, 411, 0);
    CalculaGalpaoTirante(a, true, 411, 0);
    const auto r = ResolveGalpaoTirante(a.Dados, 411, 0);
    for (int k = 0; k < 39; k += 19) {
        EXPECT_EQ(a.Arquivos.Normais.Le(k + 1), (RegistroEstacao{-r.Pilar.Normal[k], -r.Viga.Normal[k]}));
        EXPECT_EQ(a.Arquivos.Deformacoes.Le(k + 1), (RegistroEstacao{-r.Pilar.Deslocamento[k], r.Viga.Deslocamento[k]}));
        EXPECT_EQ(a.Arquivos.VentoDeformacoes.Le(k + 1), (RegistroEstacao{r.Pilar.Deslocamento[k], r.Viga.Deslocamento[k]}));
        EXPECT_EQ(a.Arquivos.Cortantes.Le(k + 1), (RegistroEstacao{r.Pilar.Cortante[k], r.Viga.Cortante[k]}));
    }
    EXPECT_EQ(a.Arquivos.Momentos.Registros.size(), 39u);
}

// ---- divisors ------------------------------------------------------------------------------------

struct CasoDivisor {
    const char* nome;
    std::function<void(DadosPortico&)> altera;
    std::function<ResultadoSolver(const DadosPortico&, double, double)> resolve;
    int numero;
    const char* palavra; // in the message
};

class DivisoresPortico : public ::testing::TestWithParam<CasoDivisor> {};

// Zeroed divisors are expected to report 11 and NaN ones 6. Reaching FAIL means the solver
// returned normally.
TEST_P(DivisoresPortico, StopWithAnErrorNamingTheDivisor) {
    const auto& c = GetParam();
    auto d = Prismatico();
    c.altera(d);
    try {
        c.resolve(d, 411, 24);
        FAIL() << "no error";
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, c.numero);
        EXPECT_NE(e.Descricao.find(c.palavra), std::string::npos) << e.Descricao;
    }
}

// Column height −1.6 cancels the rise of half the 16 m span at slope 0.2, leaving the ridge at
// height zero. Inertias of 1e300 shrink the flexibility terms until the determinant check fails.
INSTANTIATE_TEST_SUITE_P(
    Casos, DivisoresPortico,
    ::testing::Values(
        CasoDivisor{"Span", [](DadosPortico& d) { d.Vao = 0; }, ResolveAbrigoLateral, 11, "vão"},
        CasoDivisor{"ColumnHeight", [](DadosPortico& d) { d.PeDireito = 0; }, ResolveAmpliacaoLateral, 11, "pé-direito"},
        CasoDivisor{"Slope", [](DadosPortico& d) { d.Angulo = std::nan(""); }, ResolveGalpaoSemTirante, 6, "cosseno"},
        CasoDivisor{"ConcreteModulus", [](DadosPortico& d) { d.ModuloEc = 0; }, ResolveVentoAntissimetrico, 11, "concreto"},
        CasoDivisor{"TieArea", [](DadosPortico& d) { d.AreaTiranteM2 = 0; }, ResolveGalpaoTirante, 11, "tirante"},
        CasoDivisor{"SteelModulus", [](DadosPortico& d) { d.ModuloEs = 0; }, ResolveGalpaoTiranteRotulado, 11, "tirante"},
        CasoDivisor{"RafterInertia", [](DadosPortico& d) { d.InerciaViga[5] = 0; }, ResolveGalpaoSemTiranteRotulado, 11, "viga"},
        CasoDivisor{"ColumnInertia", [](DadosPortico& d) { d.InerciaPilar[3] = std::nan(""); }, ResolveAbrigoLateral, 6, "pilar"},
        CasoDivisor{"RidgeHeight", [](DadosPortico& d) { d.PeDireito = -0.2 * 8; }, ResolveGalpaoSemTirante, 11, "cumeeira"},
        CasoDivisor{"Determinant", [](DadosPortico& d) { d.InerciaPilar.fill(1e300); d.InerciaViga.fill(1e300); },
                    ResolveGalpaoTirante, 11, "determinante"}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
} // namespace vendrix
