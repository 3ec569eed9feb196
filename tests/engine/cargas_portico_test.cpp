// The wind line loads and the solver each load case goes to.
#include "engine/cargas_portico.h"

#include "data/programa.h"
#include "engine/solvers_portico.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vendrix {
namespace {

// Builds a program whose current calculation has the given structure type, hinge flag and wall
// flag. The expected wall loads equal spacing × pressure × wall coefficient: 5 × 48 × 0.7 = 168
// and 5 × 48 × 0.5 = 120.
Programa ComCargas(std::int16_t estrutura, bool rotulada, bool paredes) {
    Programa p;
    auto& c = p.CalculoAtual;
    c.Estrutura = estrutura;
    c.Rotulada = ParaBooleano16(rotulada);
    c.OpcaoParedes = ParaBooleano16(paredes);
    c.Espacamento = 5;
    c.PressaoVento = 48;
    c.CoefTa = 1.2;
    c.CoefTb = 0.4;
    c.CoefParEsq = 0.7;
    c.CoefParDir = 0.5;
    c.CargaNoDezavazAemAC = 225;
    c.CargaNoPorticoComAC = 350;
    return p;
}

// The result and the expectation share these frame data, so any difference in the compared files
// comes only from how the loads reach the solvers.
DadosPortico Dados() {
    DadosPortico d;
    d.Vao = 16;
    d.PeDireito = 6;
    d.Angulo = std::atan(0.2);
    d.ModuloEc = 25000;
    d.ModuloEs = 210000;
    d.AreaTiranteM2 = 9.818e-4;
    d.CodigoCalculo = 5;
    d.InerciaPilar.fill(0.00133);
    d.InerciaViga.fill(0.00107);
    return d;
}

struct CasoVento {
    std::int16_t estrutura;
    bool paredes;
    double ta, tb, parEsq, parDir;
};

TEST(CalculaCargasVento, LineLoadsByStructureTypeAndWalls) {
    // Types 2 and 3 leave Tb and the right wall at zero. Walls off zeroes both wall loads, and the
    // unknown type 7 zeroes all four.
    const CasoVento casos[] = {
        {0, true, -63, 129, 168, 120}, {1, true, -63, 129, 168, 120}, {0, false, -63, 129, 0, 0},
        {2, true, -63, 0, 168, 0},     {3, true, -63, 0, 168, 0},     {3, false, -63, 0, 0, 0},
        {7, true, 0, 0, 0, 0}, // no such structure type
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(::testing::Message() << "Estrutura " << c.estrutura << (c.paredes ? " with" : " without") << " walls");
        auto p = ComCargas(c.estrutura, false, c.paredes);
        // Every output starts at 999, so a zero expectation proves that CalculaCargasVento writes
        // the field rather than leaving it as it was.
        p.Calculo.CargaVentoTa = p.Calculo.CargaVentoTb = p.Calculo.CargaVentoParEsq = p.Calculo.CargaVentoParDir = 999;
        CalculaCargasVento(p);
        EXPECT_DOUBLE_EQ(p.Calculo.CargaVentoTa, c.ta);
        EXPECT_DOUBLE_EQ(p.Calculo.CargaVentoTb, c.tb);
        EXPECT_DOUBLE_EQ(p.Calculo.CargaVentoParEsq, c.parEsq);
        EXPECT_DOUBLE_EQ(p.Calculo.CargaVentoParDir, c.parDir);
    }
}

// Compares the records of seven result files. The analysis under test must leave the same records
// as the solvers called directly, in the same order.
void EsperaImagensIguais(const ResultadosAnalise& a, const ResultadosAnalise& b) {
    EXPECT_EQ(a.VentoMomentos.Registros, b.VentoMomentos.Registros);
    EXPECT_EQ(a.VentoCortantes.Registros, b.VentoCortantes.Registros);
    EXPECT_EQ(a.VentoNormais.Registros, b.VentoNormais.Registros);
    EXPECT_EQ(a.VentoDeformacoes.Registros, b.VentoDeformacoes.Registros);
    EXPECT_EQ(a.Momentos.Registros, b.Momentos.Registros);
    EXPECT_EQ(a.Deformacoes.Registros, b.Deformacoes.Registros);
    EXPECT_EQ(a.Tirante.Registros, b.Tirante.Registros);
}

TEST(CalculaVento, TwoSlopeShedsTakeTheSymmetricThenTheAntisymmetricPart) {
    using Solver = void (*)(AnalisePortico&, bool, double, double);
    // For types 0 and 1 the hinge flag picks the hinged solver. The solvers' bool is true in the
    // wind cases and false in the gravity case.
    const std::tuple<std::int16_t, bool, Solver> casos[] = {{0, false, CalculaGalpaoTirante},
                                                            {0, true, CalculaGalpaoTiranteRotulado},
                                                            {1, false, CalculaGalpaoSemTirante},
                                                            {1, true, CalculaGalpaoSemTiranteRotulado}};
    for (const auto& [estrutura, rotulada, solver] : casos) {
        auto p = ComCargas(estrutura, rotulada, true);
        AnalisePortico a, esperado;
        a.Dados = esperado.Dados = Dados();
        CalculaVento(p, a);
        // Ta -63, Tb 129, walls 168 and 120: symmetric q 33, w 24; antisymmetric q 96, w 144.
        solver(esperado, true, 33, 24);
        CalculaVentoAntissimetrico(esperado, 96, 144);
        EsperaImagensIguais(a.Arquivos, esperado.Arquivos);
        // Both runs append to the same wind files, so this run gives 78 records, twice the 39 of a
        // single-slope structure.
        EXPECT_EQ(a.Arquivos.VentoMomentos.Registros.size(), 78u);
    }
}

TEST(CalculaVento, SingleSlopeStructuresTakeTheWholeWindOnOneHalf) {
    using Solver = void (*)(AnalisePortico&, bool, double, double);
    for (auto [estrutura, solver] : {std::pair<std::int16_t, Solver>{2, CalculaAmpliacaoLateral},
                                     std::pair<std::int16_t, Solver>{3, CalculaAbrigoLateral}}) {
        auto p = ComCargas(estrutura, true, true);
        AnalisePortico a, esperado;
        a.Dados = esperado.Dados = Dados();
        CalculaVento(p, a);
        // No split here: the solver gets Ta and the left-wall load whole, −63 and 168.
        solver(esperado, true, -63, 168);
        EsperaImagensIguais(a.Arquivos, esperado.Arquivos);
        EXPECT_EQ(a.Arquivos.VentoMomentos.Registros.size(), 39u);
    }
}

TEST(CalculaCargasVerticais, GravityCaseTakesTheLoadWithLiveLoadAndNoWallLoad) {
    using Solver = void (*)(AnalisePortico&, bool, double, double);
    const std::tuple<std::int16_t, bool, Solver> casos[] = {
        {0, false, CalculaGalpaoTirante},    {0, true, CalculaGalpaoTiranteRotulado},
        {1, false, CalculaGalpaoSemTirante}, {1, true, CalculaGalpaoSemTiranteRotulado},
        {2, false, CalculaAmpliacaoLateral}, {2, true, CalculaAmpliacaoLateral},
        {3, false, CalculaAbrigoLateral},    {3, true, CalculaAbrigoLateral}};
    for (const auto& [estrutura, rotulada, solver] : casos) {
        SCOPED_TRACE(::testing::Message() << "Estrutura " << estrutura << (rotulada ? " hinged" : " rigid"));
        auto p = ComCargas(estrutura, rotulada, true);
        AnalisePortico a, esperado;
        a.Dados = esperado.Dados = Dados();
        CalculaCargasVerticais(p, a);
        // Gravity passes CargaNoPorticoComAC (350), not CargaNoDezavazAemAC (225), with a zero
        // wall load. Types 2 and 3 use one solver whether hinged or rigid.
        solver(esperado, false, 350, 0);
        EsperaImagensIguais(a.Arquivos, esperado.Arquivos);
        EXPECT_EQ(a.Arquivos.Momentos.Registros.size(), 39u);
        EXPECT_TRUE(a.Arquivos.VentoMomentos.Registros.empty());
    }
}

TEST(CalculaVento, AStructureTypeOutsideTheFourRunsNoSolver) {
    auto p = ComCargas(4, false, true);
    AnalisePortico a;
    a.Dados = Dados();
    CalculaVento(p, a);
    CalculaCargasVerticais(p, a);
    // With type 4 neither call opens a result file, and the closed flags show that no solver ran.
    EXPECT_FALSE(a.Arquivos.VentoMomentos.Aberto);
    EXPECT_FALSE(a.Arquivos.Momentos.Aberto);
    EXPECT_FALSE(a.Arquivos.Tirante.Aberto);
}

} // namespace
} // namespace vendrix
