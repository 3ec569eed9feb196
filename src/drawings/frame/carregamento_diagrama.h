// The load diagram: rows of equal arrows along the loaded members of one load case, with the value of
// each line load, and the six arrow blocks the rows are made of.
#pragma once

#include "drawings/frame/estado_diagramas.h"

namespace vendrix {

struct Programa;

// The arrow blocks "FVEB", "FVDB", "FVEC", "FVDC" (sheared by the current slope, for the rafters) and
// "FHD", "FHE" (for the columns), each of three lines of colour 184 with the tip at the base point.
void DefineBlocosVento(Programa& ctx, CadHandle h, BlocosDiagrama& blocos);

// Arrows per rafter row (49.5 / cos of the slope) and per column row ((100 PeDireito - Vao) / Vao),
// both rounded half to even. Non-finite counts give 0.
int QuantidadeSetasViga(double anguloInclinacao);
int QuantidadeSetasPilar(double vao, double peDireito);

// The text of a line load: the value as the general number format writes it, then " kgf/m.".
std::string TextoCarga(double carga);

// The loads of the wind case (`vento`) or of the gravity case on the frame drawn in `h`; regenerated
// and zoomed to its extents.
void DesenhaCarregamento(Programa& ctx, CadHandle h, CadHandle janela, bool vento, const EstadoDiagramas& est);

} // namespace vendrix
