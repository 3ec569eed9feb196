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
// "V003", "P001") that follow the dominant section of type `tipoSecaoPeca` or, for section 5 of a
// V002, its section 6, as GravaSecoesForma writes them. The sections whose depth and width it works
// out from the measures are not among them.
MedidasSeguidas MedidasSeguidasDaSecao(const std::string& codigoModelo, int numero, std::int16_t tipoSecaoPeca);

} // namespace vendrix
