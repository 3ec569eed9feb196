// One name whatever its letter case: only A to Z fold, as the database engine compares names.
#include "base/nomes.h"

#include <gtest/gtest.h>

#include <clocale>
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
    const std::string antes = std::setlocale(LC_ALL, nullptr);
    for (const char* local : {"C", "C.UTF-8", "pt_BR.ISO-8859-1", "pt_BR.UTF-8"}) {
        if (!std::setlocale(LC_ALL, local)) continue;
        SCOPED_TRACE(local);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.a) + " / " + c.b);
            EXPECT_EQ(MesmoNome(c.a, c.b), c.mesmo);
            EXPECT_EQ(MesmoNome(c.b, c.a), c.mesmo);
        }
    }
    std::setlocale(LC_ALL, antes.c_str());
}

} // namespace
