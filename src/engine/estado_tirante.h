// What the tie rod of a shed with tie rod does under the gravity loads, judged from its force: the
// one rule the run's check, the report, the frame sheet and the command-line summary all follow.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vendrix {

enum class EstadoTirante {
    NaoSolicitado, // the force rounds to 0 kgf (a flat roof): nothing to resist, no safety factor
    Comprimido,    // the rod is pushed: a rod resists no compression, whatever its section
    Suficiente,    // pulled, with a safety factor of at least GamaF
    Insuficiente,  // pulled, with a safety factor below GamaF or not a number
};

// ResistenciaTirante / ForcaTirante; 0 when the force rounds to 0 kgf, as the outputs write it.
double CoeficienteDoTirante(double resistencia, double forca);

// Under this safety factor the rod breaks: the outputs say so apart from a factor under GamaF.
inline constexpr double CoeficienteDeRuptura = 1.0;

// The safety factor and its minimum as a verdict sets them side by side (TextosDoVeredito), the
// factor also with the decimals that tell it from CoeficienteDeRuptura: a rod that breaks and one
// that holds never show the same number.
std::pair<std::string, std::string> TextosDoCoeficiente(double coeficiente, double gamaF, std::string_view padrao,
                                                        std::string_view padraoMinimo);

// The state of a tie rod carrying `forca` kgf (tension positive) with `resistencia` kgf, against the
// safety factor `gamaF`. A force under half a kgf either way counts as none: every output writes it
// as 0 kgf.
EstadoTirante AvaliaTirante(double forca, double resistencia, double gamaF);

// Whether the state fails the calculation.
constexpr bool TiranteReprovado(EstadoTirante e) {
    return e == EstadoTirante::Comprimido || e == EstadoTirante::Insuficiente;
}

} // namespace vendrix
