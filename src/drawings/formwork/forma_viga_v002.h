// The sketch of a haunched beam form-work of model V002: side view, top view, dimensions and
// section-cut marks, and the driver that draws them from the form-work screen's boxes.
//
// Frame: x along the beam's top face towards the ridge end, y up; the origin is the start of the
// seat on the near plumb line, the seat falling at the slope so that the block turned by the slope
// sits level. The top view lies above, about EixoVigaSuperior = 3 x the reference depth.
#pragma once

#include "drawings/formwork/contexto_desenho_forma.h"

namespace vendrix {

// Side view, block "Viga" (inserted only while the form-work screen is open; the frame sheet
// inserts BlocoViga itself, turned by the slope). L is the horizontal length from the near plumb
// line to the far end; M03 is fitted to it. Leaves the outline, the marks' positions, the inner
// lines' ends, MaraPeca, the tie rod's anchor, the drawn length and ComprimentoPeca (the rafter over
// the span drawn, which the form-work store weighs); the layer of role 1 current. The calculation is
// not touched.
void DesenhaVigaV002(ContextoDesenhoForma& c, double L);

// Top view, block "Viga Superior", from the side view's points and Secoes row 6 (GeometriaSecao).
void DesenhaVigaSuperiorV002(ContextoDesenhoForma& c);

// Dimensions, block "Cotas", from the side view's points.
void CotarVigaV002(ContextoDesenhoForma& c);

// The whole sketch from the screen's boxes: views, dimensions and marks S01 to S06 in block
// "Cortes", inserted and exploded. DimensoesPeca holds rows 1, 4 and 6 as the screen sets them.
void DesenharFormaVigaV002(ContextoDesenhoForma& c);

} // namespace vendrix
