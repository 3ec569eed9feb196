// The sketch of a haunched beam form-work of model V003: side view, top view, dimensions and
// section-cut marks, and the driver that draws them from the form-work screen's boxes.
//
// Frame: x along the beam's top face towards the ridge end, y up; the origin is the outer lower
// corner of the bearing seat, which falls at the slope so that the block turned by the slope sits
// level; the top face lies at DimensoesPeca.CotaTopo and the top view above, about EixoVigaSuperior.
#pragma once

#include "drawings/formwork/contexto_desenho_forma.h"

namespace vendrix {

// Side view, block "Viga" (inserted only while the form-work screen is open; the frame sheet
// inserts BlocoViga itself). L is the horizontal length between the plumb lines. Leaves the key
// sizes in DimensoesPeca, the overhang and far-cut points, ComprimentoInicial, the varying length
// M02 + M03 + M04, the drawn length and ComprimentoPeca (the rafter over the span drawn, which the
// form-work store weighs); the calculation is not touched.
void DesenhaVigaV003(ContextoDesenhoForma& c, double L);

// Top view, block "Viga Superior", its axis in EixoVigaSuperior. A step that cannot be computed is
// left out and the next one drawn.
void DesenhaVigaSuperiorV003(ContextoDesenhoForma& c, double L);

// Dimensions, block "Cotas"; leaves in PontosCorteX(0) the near plumb cut's upper corner.
void CotarVigaV003(ContextoDesenhoForma& c, double L);

// One section-cut mark across both views at x, as deep as the deeper of rows 4 and 5.
void DesenhaCorteVigaV003(ContextoDesenhoForma& c, int TipoCorte, double PosicaoCorte);

// The whole sketch from the screen's boxes: views, dimensions and marks S01 to S09 in block
// "Cortes", inserted and exploded.
void DesenharFormaVigaV003(ContextoDesenhoForma& c);

} // namespace vendrix
