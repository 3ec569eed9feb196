// Handling moments, the force envelopes with their load-case origins, and the gravity forces record.
#include "engine/resumo_esforcos.h"

#include "base/erro.h"
#include "data/programa.h"

#include <gtest/gtest.h>

namespace vendrix {
namespace {

struct Resumo : ::testing::Test {
    Programa p;
    AnalisePortico a;

    void SetUp() override {
        p.CalculoAtual.PeDireito = 6;
        p.Forma.ComprimentoPilar = 7;
        p.Forma.ComprimentoViga = 6;
        p.Forma.PesoMetroPilar = 200;
        p.Forma.PesoMetroViga = 150;
        // A gravity case and both halves of a wind case, all zero unless a test sets them.
        for (int n = 1; n <= 39; ++n) {
            a.Arquivos.Momentos.Grava(n, {});
            a.Arquivos.Normais.Grava(n, {});
            a.Arquivos.Cortantes.Grava(n, {});
        }
        for (int n = 1; n <= 78; ++n) {
            a.Arquivos.VentoMomentos.Grava(n, {});
            a.Arquivos.VentoNormais.Grava(n, {});
        }
    }
    RegistroResumo Estacao(int k) { return *a.Arquivos.Resumo.Le(k + 1); }
};

TEST_F(Resumo, HandlingMomentsAreStoredInReverseOrderOfTheColumnStations) {
    GravaResumo(p, a);
    const auto& man = a.Arquivos.Manuseio;
    ASSERT_EQ(man.Registros.size(), 39u);
    // Record 1 is analysis station 0, 6 m below the column top of a 7 m piece: xi = 6/7.
    EXPECT_NEAR(man.Le(1)->ValorPilar, 600, 1e-9);
    EXPECT_EQ(man.Le(39)->ValorPilar, 0); // the column top
    // The rafter function is symmetric: mid-span 150 x 6 x 6 / 8.
    EXPECT_NEAR(man.Le(20)->ValorViga, 675, 1e-9);
    EXPECT_EQ(man.Le(1)->ValorViga, 0);
    EXPECT_NEAR(man.Le(39)->ValorViga, 0, 1e-9);
    for (int j = 0; j < 39; ++j) {
        const double xi = j * (6.0 / 38) / 7;
        EXPECT_NEAR(man.Le(39 - j)->ValorPilar, (xi - xi * xi) * 49 * 200 / 2, 1e-9);
    }
}

TEST_F(Resumo, ExtremesKeepTheEarlierCaseOnTiesAndCarryTheirNormalForce) {
    auto& arq = a.Arquivos;
    // Station 10: gravity +3000 (N 10); wind left ties it (N 20); wind right beats it (N 30). The
    // handling moments there (about 1140 and 524) stay inside these.
    arq.Momentos.Grava(11, {3000, -500});
    arq.Normais.Grava(11, {10, 5});
    arq.VentoMomentos.Grava(11, {3000, -800});
    arq.VentoNormais.Grava(11, {20, 6});
    arq.VentoMomentos.Grava(50, {4000, -800});
    arq.VentoNormais.Grava(50, {30, 7});
    arq.Cortantes.Grava(11, {-12, 13});
    GravaResumo(p, a);
    const auto r = Estacao(10);
    EXPECT_EQ(r.MomentoMaxPilar, 4000);
    EXPECT_EQ(r.NormalMaxPilar, 30);
    EXPECT_EQ(r.OrigemMaxPilar, OrigemVentoDireita);
    // The rafter: gravity -500, wind left -800 (N 6), wind right ties at -800 and is not taken.
    EXPECT_EQ(r.MomentoMinViga, -800);
    EXPECT_EQ(r.NormalMinViga, 6);
    EXPECT_EQ(r.OrigemMinViga, OrigemVentoEsquerda);
    // No positive rafter moment in any case but handling, which has no normal force.
    const double xi = 10 * (6.0 / 38) / 6;
    EXPECT_NEAR(r.MomentoMaxViga, (xi - xi * xi) * 36 * 150 / 2, 1e-9);
    EXPECT_EQ(r.NormalMaxViga, 0);
    EXPECT_EQ(r.OrigemMaxViga, OrigemManuseio);
    // The column's only negative moment is the handling one (record 39 - 10 of its reverse order).
    EXPECT_NEAR(r.MomentoMinPilar, -a.Arquivos.Manuseio.Le(11)->ValorPilar, 1e-12);
    EXPECT_EQ(r.OrigemMinPilar, OrigemManuseio);
    EXPECT_EQ(r.CortantePilar, 12);
    EXPECT_EQ(r.CortanteViga, 13);
    EXPECT_EQ(*arq.Esforcos.Le(11), (RegistroEsforcos{3000, -500, 12, 13, 10, 5}));
}

TEST_F(Resumo, AWindMomentEqualToTheGravityOneKeepsTheGravityCase) {
    auto& arq = a.Arquivos;
    // Station 38 (column top, rafter end: no handling moment). Gravity +2000 / -900, both wind
    // halves equal to them with other normal forces.
    arq.Momentos.Grava(39, {2000, -900});
    arq.Normais.Grava(39, {11, 12});
    for (int registro : {39, 78}) {
        arq.VentoMomentos.Grava(registro, {2000, -900});
        arq.VentoNormais.Grava(registro, {21, 22});
    }
    GravaResumo(p, a);
    const auto r = Estacao(38);
    EXPECT_EQ(r.MomentoMaxPilar, 2000);
    EXPECT_EQ(r.NormalMaxPilar, 11);
    EXPECT_EQ(r.OrigemMaxPilar, OrigemGravidade);
    EXPECT_EQ(r.MomentoMinViga, -900);
    EXPECT_EQ(r.NormalMinViga, 12);
    EXPECT_EQ(r.OrigemMinViga, OrigemGravidade);
}

TEST_F(Resumo, AHandlingMomentEqualToAnExtremeKeepsTheEarlierCase) {
    GravaResumo(p, a);
    const double manuseio = a.Arquivos.Manuseio.Le(11)->ValorPilar; // station 10
    a.Arquivos.Momentos.Grava(11, {manuseio, 0});
    a.Arquivos.Normais.Grava(11, {33, 0});
    a.Arquivos.VentoMomentos.Grava(11, {-manuseio, 0});
    a.Arquivos.VentoNormais.Grava(11, {44, 0});
    GravaResumo(p, a);
    const auto r = Estacao(10);
    EXPECT_EQ(r.OrigemMaxPilar, OrigemGravidade);
    EXPECT_EQ(r.NormalMaxPilar, 33);
    EXPECT_EQ(r.OrigemMinPilar, OrigemVentoEsquerda);
    EXPECT_EQ(r.NormalMinPilar, 44);
}

TEST_F(Resumo, WhereTheHandlingMomentIsZeroTheMinimumStaysZeroFromGravity) {
    GravaResumo(p, a);
    const auto topo = Estacao(38); // column top and rafter end: no handling moment
    EXPECT_EQ(topo.MomentoMinPilar, 0);
    EXPECT_EQ(topo.OrigemMinPilar, OrigemGravidade);
    EXPECT_EQ(Estacao(0).MomentoMinViga, 0);
    EXPECT_EQ(Estacao(0).OrigemMinViga, OrigemGravidade);
}

TEST_F(Resumo, SingleSlopeStructuresHaveNoRightHalfToConsider) {
    a.Arquivos.VentoMomentos.Registros.resize(39);
    a.Arquivos.VentoNormais.Registros.resize(39);
    a.Arquivos.VentoMomentos.Grava(5, {0, 1e6});
    GravaResumo(p, a);
    EXPECT_EQ(Estacao(4).MomentoMaxViga, 1e6);
    EXPECT_EQ(Estacao(4).OrigemMaxViga, OrigemVentoEsquerda);
    EXPECT_EQ(a.Arquivos.Resumo.Registros.size(), 39u);
    EXPECT_EQ(a.Arquivos.Esforcos.Registros.size(), 39u);
}

TEST_F(Resumo, APieceWithoutLengthStopsTheRun) {
    p.Forma.ComprimentoViga = 0;
    EXPECT_THROW(GravaResumo(p, a), ErroExecucao);
}

} // namespace
} // namespace vendrix
