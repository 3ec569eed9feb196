// The bar geometry kernel: inward offsets, cuts at a distance, parts, joins and extensions.
#include "base/erro.h"
#include "drawings/reinforcement/geometria_barras.h"

#include <gtest/gtest.h>

namespace vendrix {
namespace {

void Perto(Ponto a, Ponto b) {
    EXPECT_NEAR(a.X, b.X, 1e-9);
    EXPECT_NEAR(a.Y, b.Y, 1e-9);
}

TEST(GeometriaBarras, ClockwiseOutlineOffsetsInwardWithMitres) {
    // A 20 x 30 section, clockwise from its top left corner: the stirrup at 2 inside is 16 x 26.
    const Polilinha secao{{0, 30}, {20, 30}, {20, 0}, {0, 0}};
    const Polilinha e = DeslocaContorno(secao, 2);
    ASSERT_EQ(e.size(), 4u);
    Perto(e[0], {2, 28});
    Perto(e[2], {18, 2});
    EXPECT_DOUBLE_EQ(Comprimento(e, true), 84);
    // A sloped side: the mitre keeps the distance to both sides.
    const Polilinha t{{0, 0}, {10, 0}, {10, -10}, {0, -20}};
    const Polilinha o = DeslocaContorno(t, 1);
    Perto(o[0], {1, -1});
    EXPECT_NEAR(o[1].X, 9, 1e-9);
}

TEST(GeometriaBarras, CutAtStraightDistanceAlongThePath) {
    const Polilinha p{{0, 0}, {100, 0}, {100, 20}};
    // Forwards from the start: 40 along the first leg.
    EXPECT_NEAR(*AbscissaNaDistancia(p, p[0], 40, 0, +1), 40, 1e-9);
    // Backwards from the corner: a circle of 10 about it meets the first leg at x = 90.
    EXPECT_NEAR(*AbscissaNaDistancia(p, p[1], 10, 100, -1), 90, 1e-9);
    // A circle that misses the path.
    EXPECT_FALSE(AbscissaNaDistancia(p, p[0], 500, 0, +1));
    const Polilinha t = Trecho(p, 110, 50);
    ASSERT_EQ(t.size(), 3u);
    Perto(t[0], {50, 0});
    Perto(t[1], {100, 0});
    Perto(t[2], {100, 10});
}

TEST(GeometriaBarras, VertexReadsAreBoundsChecked) {
    const Polilinha p{{0, 0}, {1, 0}, {1, 1}};
    Perto(Vertice(p, 2, 3), {1, 1});
    EXPECT_THROW(Vertice(p, 3, 3), ErroExecucao);
    EXPECT_THROW(Vertice(p, 0, 5), ErroExecucao);
}

TEST(GeometriaBarras, JoinAndExtend) {
    const Polilinha a{{0, 0}, {10, 0}};
    const auto j = Junta(a, {{10, 10}, {10.5, 0}}, 1.0);
    ASSERT_TRUE(j);
    ASSERT_EQ(j->size(), 3u);
    Perto(j->back(), {10, 10});
    EXPECT_FALSE(Junta(a, {{20, 0}, {30, 0}}, 1.0));
    const auto x = ProlongaAteReta(a, {10, 0}, {25, -5}, {25, 5});
    ASSERT_TRUE(x);
    Perto(x->back(), {25, 0});
    EXPECT_FALSE(ProlongaAteReta(a, {10, 0}, {0, 5}, {10, 5}));
}

} // namespace
} // namespace vendrix
