// The measures of a form-work's section that its store and its redraw set from elsewhere (the
// dominant section, another section), so that the section boxes take no value a store would drop.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vendrix {

// The nine measures of a section row, in the order of the section boxes; they also label the boxes.
inline constexpr std::array<const char*, 9> CamposMedidasSecao = {"H",   "B1",   "B2",   "Bw",  "Hi1",
                                                                   "Hi2", "Ang1", "Ang2", "Ang3"};

struct MedidasSeguidas {
    // Per measure, in the order of CamposMedidasSecao: set by GravaSecoesForma from elsewhere.
    std::array<bool, 9> Campos{};
    // Where they are set, as the screen says it; empty when none is.
    std::string Onde;
};

// The measures of section `numero` of a form-work of model code `codigoModelo` ("V001", "V002",
// "V003", "P001") that GravaSecoesForma sets from elsewhere: from the dominant section of type
// `tipoSecaoPeca`; for section 5 of a V002, from its section 6; for section 1 of a column, to 0 (it
// is a rectangle); for section 4 of a V003 while `m02` (M02 as the store reads it, 0 for a box
// holding no number) is 0, its depth and width from section 5. The sections whose depth and width it
// works out from the measures are not among them.
MedidasSeguidas MedidasSeguidasDaSecao(const std::string& codigoModelo, int numero, std::int16_t tipoSecaoPeca,
                                       double m02);

} // namespace vendrix
