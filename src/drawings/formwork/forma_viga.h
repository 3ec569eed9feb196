// The sketch of a beam form-work of model V001: side view, top view, dimensions and section-cut
// marks, and the driver that draws them from the form-work screen's boxes.
//
// Frame: x along the beam's top face from the bottom corner at the column face, y across the beam,
// the top face at the depth of the reference section (DimensoesPeca.HReferencia); cm, z = 0. The
// top view lies above the side view, centred on y = 3 x that depth.
#pragma once

#include "drawings/formwork/contexto_desenho_forma.h"

namespace vendrix {

// Side view, block "Viga" (inserted by the view only while the form-work screen is open; the frame
// sheet inserts BlocoViga itself, turned by the slope). MeioVao is the half span between the outer
// column faces. Re-reads the start and end sections into DimensoesPeca, leaves the dimension points,
// ComprimentoVigaDesenho, ComprimentoPeca (the rafter over the span drawn, which the form-work store
// weighs) and the layer of role 4 current; the calculation is not touched.
void DesenhaViga(ContextoDesenhoForma& c, double MeioVao);

// Top view, block "Viga Superior", its axis in EixoVigaSuperior. A step that fails is skipped and
// the next one drawn.
void DesenhaVigaSuperior(ContextoDesenhoForma& c, double MeioVao);

// Dimensions, block "Cotas". Leaves in MeioVao the top face's length from the column face's top
// corner to the ridge end.
void CotarViga(ContextoDesenhoForma& c, double& MeioVao);

// One section-cut mark across both views at x, numbered NumeroCorte + 1: kind 1 a straight cut
// line, 2 with its foot and label towards the start of the beam, 3 towards the ridge end. Its four
// entities carry the section number and go to the handle list; its label goes to the screen's list.
void DesenhaCorteViga(ContextoDesenhoForma& c, int TipoCorte, double PosicaoCorte);

// The whole sketch on the drawing, from the screen's boxes: views, dimensions and the marks S01 to
// S07 gathered in block "Cortes", inserted and exploded.
void DesenharFormaViga(ContextoDesenhoForma& c);

} // namespace vendrix
