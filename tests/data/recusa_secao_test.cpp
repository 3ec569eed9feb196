// Which measure leaves a section without area or centroid, and the words that refuse a section no
// store takes.
#include "data/propriedades_secao.h"
#include "data/recusa_secao.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vendrix {
namespace {

GeometriaSecaoDados Secao(std::int16_t tipo, std::array<double, 9> m) {
    GeometriaSecaoDados g;
    g.TipoSecao = tipo;
    g.H = m[0], g.B1 = m[1], g.B2 = m[2], g.Bw = m[3], g.Hi1 = m[4], g.Hi2 = m[5];
    g.Ang1 = m[6], g.Ang2 = m[7], g.Ang3 = m[8];
    return g;
}

TEST(RecusaSecao, TheMeasureThatLeavesNoSection) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        const char* nome;
        GeometriaSecaoDados g;
        std::optional<std::size_t> medida;
    };
    const Caso casos[] = {
        {"sound rectangle", Secao(1, {50, 20, 0, 0, 0, 0, 0, 0, 0}), std::nullopt},
        {"rectangle, H 0", Secao(1, {0, 20, 0, 0, 0, 0, 0, 0, 0}), 0},
        {"rectangle, B1 0", Secao(1, {50, 0, 0, 0, 0, 0, 0, 0, 0}), 1},
        {"sound double T", Secao(2, {50, 30, 0, 10, 8, 0, 20, 0, 0}), std::nullopt},
        {"double T, Bw 0", Secao(2, {50, 30, 0, 0, 8, 0, 20, 0, 0}), 3},
        {"sound T", Secao(3, {60, 40, 24, 12, 8, 30, 45, 30, 80}), std::nullopt},
        {"T, H 0", Secao(3, {0, 40, 24, 12, 8, 30, 45, 30, 80}), 0},
        {"T, Hi2 not a number", Secao(3, {60, 40, 24, 12, 8, nan, 45, 30, 80}), 5},
        // Parts that overlap or turn inside out: flanges deeper than the depth leaves room for, a
        // flange narrower than its web, faces that cross or turn back; the measure that does it.
        {"T, parts deeper than H", Secao(3, {1, 40, 24, 12, 8, 30, 45, 30, 80}), 4},
        {"T, its web's foot deeper than H", Secao(3, {35, 40, 24, 12, 8, 30, 45, 30, 80}), 5},
        {"T, a top narrower than the web", Secao(3, {30, 0.5, 9, 9, 8, 21, 86.427, 7.5946, 88.636}), 1},
        {"T, tip faces that cross", Secao(3, {60, 40, 24, 12, 30, 20, 45, 30, 80}), 6},
        {"T, web faces that cross", Secao(3, {60, 40, 24, 12, 8, 30, 45, 30, 150}), 8},
        {"double T, a flange face turned back", Secao(2, {50, 30, 0, 10, 0, 0, -80, 0, 0}), 6},
        {"double T, flanges deeper than half of H", Secao(2, {10, 25, 0, 5, 5.5, 0, 17, 0, 0}), 4},
        {"double T, H 0,5", Secao(2, {0.5, 25, 0, 5, 5.5, 0, 17, 0, 0}), 4},
        {"double T, haunches that cross", Secao(2, {12, 25, 0, 5, 5.5, 0, 17, 0, 0}), 6},
        {"double T, flange narrower than the web", Secao(2, {50, 8, 0, 10, 5, 0, 20, 0, 0}), 1},
        {"asymmetric T, bottom flange narrower than the web", Secao(4, {60, 40, 8, 10, 8, 8, 20, 20, 0}), 2},
        {"asymmetric T, flanges deeper than H", Secao(4, {15, 40, 30, 10, 8, 8, 20, 20, 0}), 5},
        {"sound asymmetric T", Secao(4, {60, 40, 30, 10, 8, 8, 20, 20, 0}), std::nullopt},
        {"no figure type", Secao(0, {0, 0, 0, 0, 0, 0, 0, 0, 0}), std::nullopt},
    };
    for (const Caso& c : casos) EXPECT_EQ(MedidaSemSecao(c.g, c.g.TipoSecao), c.medida) << c.nome;
}

TEST(RecusaSecao, WordsNameTheSectionAndTheMeasure) {
    EXPECT_FALSE(RecusaMedidasSecao(Secao(1, {50, 20, 0, 0, 0, 0, 0, 0, 0}), 1));
    auto r = RecusaMedidasSecao(Secao(1, {0, 20, 0, 0, 0, 0, 0, 0, 0}), 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Texto, "A seção S01 não teria área com H = 0.");
    r = RecusaMedidasSecao(Secao(2, {50, 30, 0, 10, 8, 0, -86.42, 0, 0}), 6);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Medida, 6u);
    EXPECT_EQ(r->Texto, "A seção S06 teria Ang1 = -86,42, e uma medida de seção vai de 0 a 100000.");
    r = RecusaMedidasSecao(Secao(3, {1, 40, 24, 12, 8, 30, 45, 30, 80}), 12);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Texto, "A seção S12 não teria área com Hi1 = 8 e H = 1.");
    r = RecusaMedidasSecao(Secao(2, {10, 25, 0, 5, 5.5, 0, 17, 0, 0}), 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Texto, "A seção S02 não teria área com Hi1 = 5,5 e H = 10.");
    // Measures as the boxes show them: two decimals at most.
    r = RecusaMedidasSecao(Secao(2, {50, 30, 0, 10, 8, 0, -86.4236656250052, 0, 0}), 5);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Texto, "A seção S05 teria Ang1 = -86,42, e uma medida de seção vai de 0 a 100000.");
    EXPECT_EQ(RotuloSecao(7), "S07");
    EXPECT_EQ(RotuloSecao(123), "S23");
}

// A T whose flange depths pass H only together names both of them, and flanges that pass it only with
// their haunches every measure they are made of; one deeper than H alone is named with H, as the other
// parts that cross are.
TEST(RecusaSecao, EveryDepthThatTakesPartIsNamed) {
    struct Caso {
        const char* nome;
        GeometriaSecaoDados g;
        const char* valor;
    };
    const Caso casos[] = {
        {"T, 12 and 21 past 30", Secao(3, {30, 40, 24, 12, 12, 21, 45, 30, 80}),
         "Hi1 = 12 e Hi2 = 21 somam mais que H = 30"},
        {"T, 12,5 and 17,5 past 29,99", Secao(3, {29.99, 40, 24, 12, 12.5, 17.5, 45, 30, 80}),
         "Hi1 = 12,5 e Hi2 = 17,5 somam mais que H = 29,99"},
        {"asymmetric T, 8 and 8 past 15", Secao(4, {15, 40, 30, 10, 8, 8, 20, 20, 0}),
         "Hi1 = 8 e Hi2 = 8 somam mais que H = 15"},
        {"T, Hi1 alone past H", Secao(3, {10, 40, 24, 12, 12, 5, 45, 30, 80}), "Hi1 = 12 e H = 10"},
        {"T, Hi2 alone past H", Secao(3, {20, 40, 24, 12, 8, 21, 45, 30, 80}), "Hi2 = 21 e H = 20"},
        {"asymmetric T, Hi2 alone past H", Secao(4, {15, 40, 30, 10, 2, 16, 20, 20, 0}), "Hi2 = 16 e H = 15"},
        // Flanges within H by their tips that pass it with their haunches: each flange's depth at the
        // web is made of its tip, its width, its angle and the web's width.
        {"asymmetric T, flanges past H with their haunches", Secao(4, {15, 40, 30, 10, 4, 4, 20, 20, 0}),
         "a mesa superior, de Hi1 = 4, B1 = 40 e Ang1 = 20, e a inferior, de Hi2 = 4, B2 = 30 e Ang2 = 20, somam com "
         "as mísulas 17,1 na alma de Bw = 10, mais que H = 15"},
        {"double T, flanges past H with their haunches", Secao(2, {12, 25, 0, 5, 5.5, 0, 17, 0, 0}),
         "as duas mesas, de Hi1 = 5,5, B1 = 25 e Ang1 = 17, somam com as mísulas 17,11 na alma de Bw = 5, mais que "
         "H = 12"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = RecusaMedidasSecao(c.g, 1);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Valor, c.valor);
        const bool soma = std::string(c.valor).find("somam") != std::string::npos;
        EXPECT_EQ(r->Texto, std::string("A seção S01 não teria área") + (soma ? ": " : " com ") + c.valor + ".");
    }
}

} // namespace
} // namespace vendrix
