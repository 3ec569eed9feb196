// One name whatever its letter case: only A to Z fold, as the database engine compares names.
#include "base/nomes.h"
#include "support/localidades.h"

#include <gtest/gtest.h>

#include <string>

using namespace vendrix;

namespace {

TEST(MesmoNome, OnlyTheLettersAToZFoldWhateverTheLocale) {
    struct Caso {
        const char* a;
        const char* b;
        bool mesmo;
    };
    const Caso casos[] = {
        {"Secoes", "SECOES", true},
        {"CodigoPeca", "codigopeca", true},
        {"Continuous", "CONTINUOUS", true},
        {"", "", true},
        {"Secoes", "Secoes ", false},
        {"Secoes", "Secao", false},
        {"[", "{", false}, // 0x5B and 0x7B lie 32 apart, as upper and lower case letters do
        {"@", "`", false},
        {"Seção", "Seção", true},
        {"Seção", "SEÇÃO", false}, // letters beyond A to Z keep their case
        {"É", "é", false},
        {"\xC9", "\xE9", false}, // the Latin-1 bytes of É and é: bytes, not letters
    };
    // The rule holds in any locale the program is started in.
    teste::EmCadaLocalidade([&] {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.a) + " / " + c.b);
            EXPECT_EQ(MesmoNome(c.a, c.b), c.mesmo);
            EXPECT_EQ(MesmoNome(c.b, c.a), c.mesmo);
        }
    });
}

// Names written in one case (the drawing files' tables, the database's kinds of objects, file
// extensions) follow the same rule: a Turkish "i" is "I", and a byte of a letter beyond A to Z, or of
// a multi-byte character, is never touched.
TEST(MesmoNome, CaseOfANameChangesOnlyTheLettersAToZ) {
    struct Caso {
        const char* nome;
        const char* maiusculas;
        const char* minusculas;
    };
    const Caso casos[] = {
        {"dashed", "DASHED", "dashed"},
        {"Index", "INDEX", "index"},
        {"Camada Índigo", "CAMADA ÍNDIGO", "camada Índigo"},
        {"ação", "AçãO", "ação"},
        {"\xE7\xE9i\xFD\xDDI", "\xE7\xE9I\xFD\xDDI", "\xE7\xE9i\xFD\xDDi"}, // Latin bytes of ç é ı İ
        {".VEC", ".VEC", ".vec"},
        {"", "", ""},
    };
    teste::EmCadaLocalidade([&] {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            EXPECT_EQ(MaiusculasAscii(c.nome), c.maiusculas);
            EXPECT_EQ(MinusculasAscii(c.nome), c.minusculas);
            EXPECT_TRUE(MesmoNome(MaiusculasAscii(c.nome), c.nome));
        }
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char c = static_cast<char>(b);
            EXPECT_EQ(MaiusculaAscii(c), c) << b;
            EXPECT_EQ(MinusculaAscii(c), c) << b;
        }
    });
}

// Digits and blanks follow one rule too: 0 to 9 and the six ASCII blanks, and no byte of a letter
// beyond them, nor of a multi-byte character (a no-break space, a superscript two), in any locale.
TEST(MesmoNome, DigitsAndBlanksAreTheAsciiOnes) {
    teste::EmCadaLocalidade([&] {
        for (int b = 0; b <= 0xFF; ++b) {
            const char c = static_cast<char>(b);
            EXPECT_EQ(DigitoAscii(c), b >= '0' && b <= '9') << b;
            EXPECT_EQ(EspacoAscii(c), b == ' ' || b == '\t' || b == '\n' || b == '\v' || b == '\f' || b == '\r') << b;
        }
    });
}

} // namespace
