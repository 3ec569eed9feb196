// The deflection and the allowed one as a verdict writes them: never two equal numbers for two
// different values.
#include "engine/estado_flecha.h"

#include "base/numeros.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vendrix {
namespace {

// The pattern gains decimals until the two figures show their difference, and only then.
TEST(TextosDaFlecha, DecimaisAteMostrarADiferenca) {
    DefineSeparadorDecimal(',');
    struct {
        const char* nome;
        double flecha, permissivel;
        const char* padrao;
        const char *textoFlecha, *textoPermissivel;
    } casos[] = {
        {"L/427 just over", 3.7474, 3.7471, "#.0", "3,7474", "3,7471"},
        {"L/246 just over", 8.1463, 8.1301, "#.0", "8,15", "8,13"},
        {"the summary's pattern", 3.7474, 3.7471, "0.00", "3,7474", "3,7471"},
        {"just under, a trailing zero kept", 3.7470, 3.7471, "#.0", "3,7470", "3,7471"},
        {"already apart", 3.8, 3.7, "#.0", "3,8", "3,7"},
        {"rounded apart", 2.96, 2.94, "#.0", "3,0", "2,9"},
        {"equal", 3.7, 3.7, "#.0", "3,7", "3,7"},
        {"below one", 0.0504, 0.0501, "#.0", ",0504", ",0501"},
        {"a whole pattern", 12.4, 12.3, "#", "12,4", "12,3"},
        {"alike in fifteen digits", std::nextafter(1.0, 2.0), 1.0, "#.0", "1,0", "1,0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto [flecha, permissivel] = TextosDaFlecha(c.flecha, c.permissivel, c.padrao);
        EXPECT_EQ(flecha, c.textoFlecha);
        EXPECT_EQ(permissivel, c.textoPermissivel);
    }
}

} // namespace
} // namespace vendrix
