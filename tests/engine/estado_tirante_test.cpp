// The state of the tie rod from its gravity force: pulled enough, pulled too little, pushed, or
// carrying nothing, with the safety factor each output quotes.
#include "engine/estado_tirante.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vendrix {
namespace {

TEST(EstadoTirante, FromTheForceTheResistanceAndTheSafetyFactor) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using E = EstadoTirante;
    struct Caso {
        double forca, resistencia, gamaF;
        E estado;
        double coeficiente; // NaN: not a number
    };
    const Caso casos[] = {
        {1000, 3000, 2, E::Suficiente, 3},
        {1000, 2000, 2, E::Suficiente, 2}, // equal to GamaF passes
        {1000, std::nextafter(2000.0, 0.0), 2, E::Insuficiente, std::nextafter(2000.0, 0.0) / 1000},
        {4000, 3400, 1.5, E::Insuficiente, 0.85},
        {1.5, 6000, 2, E::Suficiente, 4000},
        // No force, or one every output writes as 0 kgf (halves to even).
        {0, 3000, 2, E::NaoSolicitado, 0},
        {0.4, 3000, 2, E::NaoSolicitado, 0},
        {0.5, 3000, 2, E::NaoSolicitado, 0},
        {-0.5, 3000, 2, E::NaoSolicitado, 0},
        {0, 3000, 0, E::NaoSolicitado, 0},
        {0, 0, 2, E::NaoSolicitado, 0},
        // Pushed: no resistance helps.
        {-1000, 3000, 2, E::Comprimido, -3},
        {-0.6, 1e9, 0, E::Comprimido, 1e9 / -0.6},
        // A resistance that is not a number fails.
        {1000, nan, 2, E::Insuficiente, nan},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.forca << " kgf, " << c.resistencia << " kgf, GamaF " << c.gamaF);
        const E estado = AvaliaTirante(c.forca, c.resistencia, c.gamaF);
        EXPECT_EQ(estado, c.estado);
        EXPECT_EQ(TiranteReprovado(estado), c.estado == E::Insuficiente || c.estado == E::Comprimido);
        const double coef = CoeficienteDoTirante(c.resistencia, c.forca);
        if (std::isnan(c.coeficiente)) EXPECT_TRUE(std::isnan(coef));
        else EXPECT_DOUBLE_EQ(coef, c.coeficiente);
    }
}

} // namespace
} // namespace vendrix
