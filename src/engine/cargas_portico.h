// The two load cases of a calculation: the wind line loads, the wind case (split into a symmetric
// and an antisymmetric part on the two-slope sheds) and the gravity case, each handed to the solver
// of the structure type.
#pragma once

#include "engine/analise_portico.h"

namespace vendrix {

struct Programa;

// The four wind line loads of CalculoAtual (kgf/m) into ctx.Calculo: the roof loads of slopes A and
// B (dead load less the wind suction) and the horizontal loads on the left and right walls.
void CalculaCargasVento(Programa& ctx);

// The wind case into the analysis' wind files.
void CalculaVento(Programa& ctx, AnalisePortico& a);
// The gravity case (line load with live load, no horizontal load) into the analysis' gravity files.
void CalculaCargasVerticais(Programa& ctx, AnalisePortico& a);

} // namespace vendrix
