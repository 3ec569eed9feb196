// The frame under every result diagram: its axes, the tie rod, and the symbols of its supports and
// joints, drawn from the current calculation in centimetres with the origin at the left column's head.
#pragma once

#include "drawings/frame/estado_diagramas.h"

namespace vendrix {

struct Programa;

// The four symbol blocks "Engaste", "Ponto", "Rotula" and "Apoio" of drawing `h`; their ids go to
// `blocos`, and the shared list of block entities is left holding the last one's.
void DefineBlocosApoio(Programa& ctx, CadHandle h, BlocosDiagrama& blocos);

// The symbol blocks, the frame's one slope (AnguloDoCalculo) into AnguloInclinacao, the ridge height, the axes of
// the structure type (user data 2 on a column, 1 on a rafter), the tie rod of type 0 (user data 3,
// between two locked circles), then the supports; regenerated and zoomed to its extents.
void DesenhaEstrutura(Programa& ctx, CadHandle h, CadHandle janela, EstadoDiagramas& est);

// Erases the block inserts of `h`, then inserts the locked support and joint symbols of the structure
// type at the symbol scale (EscalaSimbolos of the drawing state), on the layer of role 5.
void InsereApoios(Programa& ctx, CadHandle h, const EstadoDiagramas& est);

} // namespace vendrix
