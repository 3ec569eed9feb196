// The column's bar-run details: which part of a main-bar detail a run of extra bars keeps.
#pragma once

#include "drawings/reinforcement/geometria_barras.h"

#include <cstdint>

namespace vendrix {

// How a run is cut from its template, by its face, start and end:
//  a negative face, from the foot end, not to the top: the run's length from the foot end;
//  b negative face, from the foot end to the top: the whole template;
//  c negative face, neither: between |PI| and |PF| back from the bend;
//  d negative face, not from the foot end, to the top: from |PI| back from the bend to the end;
//  e positive face, to the top: from |PI| back from the top corner to the end;
//  f positive face, from the foot end, not to the top: the run's length from the foot end;
//  g positive face, neither: between |PI - XIB| and |PF - XIB| from the foot end.
char CasoTrechoPilar(std::int16_t faceNegativa, double posicaoInicial, double posicaoFinal, double xInicioBarra);

// The part of `modelo` (a main-bar detail: its vertex 0 the foot end, vertex 1 the bend of the
// negative-face bar or the top corner of the positive-face bar) that the run keeps. A cut that
// meets no bar raises an error rather than leaving the run uncut under a wrong label.
Polilinha CortaTrechoPilar(const Polilinha& modelo, char caso, double posicaoInicial, double posicaoFinal,
                           double xInicioBarra);

} // namespace vendrix
