// The order and equality of names: case and accents ignored, the same answer whether a name is
// plain text, accented, or not well-formed text at all.
#include "dbengine/name_collation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vendrix::db;

namespace {
int Sinal(int v) { return (v > 0) - (v < 0); }
} // namespace

TEST(OrdemDeNomes, CaixaEAcentosNaoContam) {
    struct { const char* a; const char* b; int sinal; } casos[] = {
        {"José", "jose", 0},         {"JOSE", "josé", 0},       {"José", "JOSE", 0},
        {"Álvaro", "alvaro", 0},     {"ÇÃO", "cao", 0},         {"Straße", "strase", 0},
        {"alpha", "Álvaro", -1},     {"Álvaro", "beta", -1},    {"Viga A", "viga b", -1},
        {"jose", "josef", -1},       {"josé", "Josef", -1},     {"", "a", -1},
        {"Galpão 2", "galpao 10", 1}, {"obra", "OBRA ", -1},    {"é", "f", -1},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Sinal(CompareNames(c.a, c.b)), c.sinal) << c.a << " | " << c.b;
        EXPECT_EQ(Sinal(CompareNames(c.b, c.a)), -c.sinal) << c.b << " | " << c.a;
    }
}

// The comparison gives the byte order of the folded names, whatever the names hold: plain text,
// accents, characters outside Latin-1, stray bytes and characters cut short at the end.
TEST(OrdemDeNomes, ComparacaoConcordaComONomeDobrado) {
    const std::vector<std::string> nomes = {
        "", "a", "A", "ab", "aB", "á", "Á", "áb", "ab\xc3", "ab\xe2\x82", "ab\x80", "a\xff", "€", "a€",
        "a€b", "ñandu", "Nandu", "nandú", "Ølbert", "olbert", "ß", "s", "st", "Æ", "ae", "z", "Z\xc3\xa9",
        "\xf0\x9f\x98\x80", "abc\xf0\x9f", "×", "x", "þ", "t", "Ÿ", "y"};
    for (const auto& a : nomes)
        for (const auto& b : nomes) {
            const std::string fa = FoldName(a), fb = FoldName(b);
            const int esperado = fa < fb ? -1 : (fa > fb ? 1 : 0);
            EXPECT_EQ(Sinal(CompareNames(a, b)), esperado) << a << " | " << b;
        }
}
