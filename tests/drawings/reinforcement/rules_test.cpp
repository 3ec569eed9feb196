// The colour of each gauge and the way the labels write their numbers.
#include "base/numeros.h"
#include "drawings/reinforcement/textos_armadura.h"

#include <gtest/gtest.h>

namespace vendrix {
namespace {

TEST(CorBitola, CatalogueGaugesAndAnythingElse) {
    const std::pair<double, int> casos[] = {{3.2, 79},  {3.4, 120},  {4.0, 154},  {4.2, 56},   {5.0, 102},
                                            {6.0, 214}, {6.3, 6},    {8.0, 236},  {9.0, 20},   {10.0, 5},
                                            {12.5, 1},  {16.0, 222}, {20.0, 98},  {25.0, 178}, {32.0, 219},
                                            {40.0, 240}, {6.4, 251}, {22.0, 251}, {12.5000001, 251}, {0.0, 251}};
    for (auto [bitola, cor] : casos) EXPECT_EQ(CorBitola(bitola), cor) << bitola;
    // 3.4 as a width read back (3.4 / 10 * 10) is not the catalogue's 3.4.
    EXPECT_EQ(CorBitola(3.4 / 10 * 10), 251);
}

TEST(TextosArmadura, NotationsOfTheLabels) {
    DefineSeparadorDecimal(',');
    EXPECT_EQ(TextoStr(10), " 10");
    EXPECT_EQ(TextoStr(12.5), " 12.5");
    EXPECT_EQ(TextoTrimStr(12.5), "12.5");
    EXPECT_EQ(TextoTrimStr(4.2), "4.2");
    EXPECT_EQ(TextoCInt(262.5), "262");
    EXPECT_EQ(TextoCInt(263.5), "264");
    EXPECT_EQ(TextoCInt(350.5), "350");
    EXPECT_EQ(TextoCInt(351.5), "352");
    // Lengths past 16 bits are written, not overflowed.
    EXPECT_EQ(TextoCInt(40000.5), "40000");
    EXPECT_EQ(TextoCStr(4.2), "4,2");
    EXPECT_EQ(TextoCStr(15), "15");
    EXPECT_EQ(TextoCStrInt(900.0 / 2.5), "360");
    EXPECT_EQ(TextoCStrInt(359.99), "359");
    EXPECT_EQ(TextoUmaDecimal(96), "96,0");
    EXPECT_EQ(TextoUmaDecimal(15), "15,0");
    EXPECT_EQ(TextoUmaDecimal(0.5), ",5");
    DefineSeparadorDecimal('.');
    EXPECT_EQ(TextoUmaDecimal(96), "96.0");
    EXPECT_EQ(TextoTrimStr(12.5), "12.5");
    DefineSeparadorDecimal(',');
}

TEST(TextosArmadura, Distancia) {
    EXPECT_DOUBLE_EQ(Distancia(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(Distancia(-1, 2, -1, 2), 0);
}

} // namespace
} // namespace vendrix
