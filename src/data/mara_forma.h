// Where the flange taper of a V002 beam form-work ends (its Mara), as one function of the measures:
// the sketch draws the bevel to it, the store writes it with the measures, and the run ends each
// section's taper at what the store wrote.
#pragma once

#include <string_view>

namespace vendrix {

struct Programa;

// Mara in cm along the top face from the seat's start: the point of the 30-degree bevel rising from
// the seat's end (the seat M04 long at the slope M05, in degrees) that lies the flange depth `hi1` of
// section 6 under the top face of a beam `hReferencia` deep (section 4).
double MaraV002(double M04, double M05, double hReferencia, double hi1);

// The Mara of the current form-work (CodigoPecaAtual) of model code `modeloCodigo`, from MedidasPeca
// and its stored sections 4 and 6; 0 for any other model, which has none of its own. A V002 without
// either section raises, as its store could not be completed. Leaves GeometriaSecao at section 6.
double MaraDaForma(Programa& ctx, std::string_view modeloCodigo);

} // namespace vendrix
