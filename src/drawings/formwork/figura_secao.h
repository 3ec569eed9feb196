// The cross-section figure of the form-work editor: the outline of the current section
// (GeometriaSecao) by its type, dimensioned with the measure names (MostrarValores false) or with the
// measured values (true), on the context's drawing (the editor's section drawing). Origin at the
// lower-left corner of the section's bounding box; cm.
#pragma once

#include "drawings/formwork/contexto_desenho_forma.h"

namespace vendrix {

// Rectangle B1 x H; sets GeometriaSecao.B2 = B1.
void DesenhaSecaoTipo1(ContextoDesenhoForma& c, bool MostrarValores);
// Double T with sloping flange faces meeting the web at AlturaMesa1.
void DesenhaSecaoTipo2(ContextoDesenhoForma& c, bool MostrarValores);
// T with inclined tip faces, sloping undersides and a lower web part; a dimension whose
// construction lines do not cross is left out and the rest drawn.
void DesenhaSecaoTipo3(ContextoDesenhoForma& c, bool MostrarValores);
// The asymmetric T has no figure: the drawing is emptied so that no other section's figure stays.
void DesenhaSecaoTipo4(ContextoDesenhoForma& c, bool MostrarValores);

// The figure of a type 1..4; any other type empties the drawing. Returns whether a figure was drawn.
bool DesenhaFiguraSecao(ContextoDesenhoForma& c, int tipo, bool MostrarValores);

} // namespace vendrix
