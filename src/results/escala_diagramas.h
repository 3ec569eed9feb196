// The diagram-scale slider of the result panel: which diagram it scales and the scale a position
// gives, kept in the drawing state for the whole run.
#pragma once

#include "data/estado_desenho.h"

#include <string>

namespace vendrix {

// Index in EscalaDiagramas of the diagram the slider scales: the first set of MostraFletor,
// MostraCortante, MostraNormal and MostraDeformacao; -1 when none is set.
int DiagramaDaEscala(const EstadoDesenho& d);

// A new slider position: the flagged diagram's scale becomes the position (whole) times its slider
// step. Returns the scale as the panel shows it (the user's number format), or "" when no diagram
// is flagged and nothing changed.
std::string AlteraEscala(EstadoDesenho& d, int posicao);

} // namespace vendrix
