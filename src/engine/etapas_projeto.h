// The steps of a calculation that follow the frame analysis: the section design and the bar layout.
// The driver calls them through this struct so that they can be supplied (or left out, in tests of
// the analysis alone); an empty step does nothing and succeeds.
#pragma once

#include <functional>

namespace vendrix {

struct Programa;

struct EtapasProjeto {
    // Designs every station from gal_resumo.dad and gal_esforcos.dad into gal_calculo.dad; false
    // when the design failed.
    std::function<bool(Programa&)> Dimensionar;
    // Lays out the bars from gal_calculo.dad into gal_armadura.dad; false when it failed.
    std::function<bool(Programa&)> Detalhar;
};

} // namespace vendrix
