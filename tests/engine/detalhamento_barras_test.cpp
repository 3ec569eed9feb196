// Anchorage lengths, the rounding of bar and station counts, and the 166- and 30-byte records.
#include "base/erro.h"
#include "engine/detalhamento_barras.h"
#include "engine/registros_projeto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace vendrix;

TEST(ComprimentoAncoragem, TabelaDeBitolas) {
    const struct {
        double bitola;
        int lb;
    } casos[] = {{4.2, 16}, {5, 19}, {6.3, 24}, {8, 30}, {10, 38}, {12.5, 47}, {16, 61}, {20, 76}, {25, 95}};
    // The shed test passes these arguments as gauge, Fck, Fyk, γc and γs. With these materials the
    // length stays close to 38 gauges.
    for (const auto& c : casos) EXPECT_EQ(ComprimentoAncoragem(c.bitola, 250, 5000, 1.4, 1.15), c.lb) << c.bitola;
}

TEST(ComprimentoAncoragem, NuncaMenosQueDezCentimetrosNemDezDiametros) {
    // A strong concrete and a weak steel make the bond formula short.
    EXPECT_EQ(ComprimentoAncoragem(6.3, 500, 2000, 1.4, 1.15), 10);
    EXPECT_EQ(ComprimentoAncoragem(16, 500, 2000, 1.4, 1.15), 16);
    // Halves go to the even whole number: 12.5 diameters of 10 mm -> 12.
    EXPECT_EQ(ComprimentoAncoragem(12.5, 10000, 1000, 1, 1), 12);
    // A gauge of 1e6 overflows and is reported as EstouroCapacidade. FAIL runs only if nothing is
    // thrown.
    try {
        ComprimentoAncoragem(1e6, 250, 5000, 1.4, 1.15);
        FAIL();
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, NumeroErro::EstouroCapacidade);
    }
}

TEST(ArredondarBarras, FracaoAcimaDeDoisDecimos) {
    const struct {
        double x;
        int barras, estacoes;
    } casos[] = {{2.1, 2, 2}, {2.3, 3, 2}, {-1.5, -1, -2}, {2.2, 3, 2}, {2.7, 3, 2}, {2.9, 3, 3},
                 {2.0, 2, 2}, {0.2, 0, 0}, {0.8, 1, 0},   {32767, 32767, 32767}};
    // Bars round up once the fraction passes 0.2. 2.2 goes to 3 because the double 2.2 lies just
    // above 2.2, while 0.2 itself stays at 0. Among the 2.x rows, only 2.9 rounds stations up. For
    // −1.5 the fraction above the floor is 0.5.
    for (const auto& c : casos) {
        EXPECT_EQ(ArredondarBarras(c.x), c.barras) << c.x;
        EXPECT_EQ(ArredondarEstacoes(c.x), c.estacoes) << c.x;
    }
    double fracao = 0;
    ArredondarBarras(-1.5, &fracao);
    EXPECT_DOUBLE_EQ(fracao, 0.5);
}

TEST(ArredondarBarras, ValorForaDoInteiroDezesseisEhErro) {
    // Once rounded, each value falls outside the 16-bit range (32767.5 goes up to 32768, −32769
    // stays whole) or is not finite.
    for (double x : {32767.5, 40000.0, -32769.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        try {
            ArredondarBarras(x);
            FAIL() << x;
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, NumeroErro::EstouroCapacidade);
            EXPECT_NE(e.Descricao.find("número de barras"), std::string::npos);
        }
    }
    EXPECT_THROW(ArredondarEstacoes(1e9), ErroExecucao);
}

TEST(RegistrosProjeto, RegistroCalculoDe166Bytes) {
    // The record is two 83-byte halves, column then rafter. Each half has a 16-bit code at 0,
    // doubles from 2, one character at 34 and doubles from 35 to 75, with no padding.
    static_assert(RegistroCalculo::Tamanho == 166);
    RegistroCalculo r;
    r.Pilar = {1, 1000, 2, 3, 4, 'D', -12.5, 5, 6, 40, 25, 15};
    r.Viga = {3, 800, 7, 8, 9, 'A', 9.999999e+37, 10, 11, 50, 20, 13.5};
    BufferRegistro b(RegistroCalculo::Tamanho);
    r.Escreve(b);
    EXPECT_EQ(b.Int16(0), 1);
    EXPECT_EQ(b.Bytes()[34], 'D');
    EXPECT_EQ(b.Double(35), -12.5);
    EXPECT_EQ(b.Double(75), 15);  // column stirrup spacing
    EXPECT_EQ(b.Int16(83), 3);
    EXPECT_EQ(b.Double(85), 800);
    EXPECT_EQ(b.Bytes()[83 + 34], 'A');
    EXPECT_EQ(b.Double(83 + 59), 50);
    EXPECT_EQ(b.Double(158), 13.5); // rafter stirrup spacing
    // Every double of both halves at its offset: area, minimum, needed 1 and 2, adopted 1 and 2, H, B1.
    const std::size_t deslocamentos[] = {2, 10, 18, 26, 43, 51, 59, 67};
    const double pilar[] = {1000, 2, 3, 4, 5, 6, 40, 25}, viga[] = {800, 7, 8, 9, 10, 11, 50, 20};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(b.Double(deslocamentos[i]), pilar[i]) << deslocamentos[i];
        EXPECT_EQ(b.Double(83 + deslocamentos[i]), viga[i]) << 83 + deslocamentos[i];
    }
    // The large rafter value comes back unchanged, and reading the buffer rebuilds an equal
    // record.
    EXPECT_EQ(b.Double(83 + 35), 9.999999e+37);
    EXPECT_EQ(RegistroCalculo::Le(b), r);
}

TEST(RegistrosProjeto, RegistroArmaduraDe30Bytes) {
    static_assert(RegistroArmadura::Tamanho == 30);
    RegistroArmadura r{PecaViga, FaceInferior, 2, 3, 47.25, 310.5};
    BufferRegistro b(RegistroArmadura::Tamanho);
    r.Escreve(b);
    // The layout is piece and face as 16-bit codes at 0 and 2, then a double at 4, a 16-bit value
    // at 12 and doubles at 14 and 22.
    const unsigned char esperado[] = {0x01, 0x00, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(b.Bytes().data(), esperado, 4), 0);
    EXPECT_EQ(b.Double(4), 2);
    EXPECT_EQ(b.Int16(12), 3);
    EXPECT_EQ(b.Double(14), 47.25);
    EXPECT_EQ(b.Double(22), 310.5);
    EXPECT_EQ(RegistroArmadura::Le(b), r);
}
