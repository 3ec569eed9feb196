// The styles and layer roles the form-work sketches draw with, in one place so the sketches do not
// care where the program keeps them.
#pragma once

#include "cadengine/cad_api.h"

namespace vendrix {

struct Programa;

// The layers, text style, line types and dimension style of a freshly purged drawing.
void CriaEstilosForma(Programa& ctx, CadHandle desenho);
// Makes the layer and line type of a layer role current.
void DefineCamadaForma(Programa& ctx, CadHandle desenho, int papel);

} // namespace vendrix
