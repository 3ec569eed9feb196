// Envelopes and handling moments: the moments the precast pieces take while they are lifted, the
// largest positive and most negative moment of each station over gravity, the two halves of the
// wind and handling (each with its normal force and load case), and the gravity forces on their own.
#pragma once

#include "engine/analise_portico.h"

namespace vendrix {

struct Programa;

// Fills gal_man.dad (written in reverse order), gal_resumo.dad and gal_esforcos.dad of the analysis
// from its gravity and wind files, the piece lengths and weights and PeDireito.
void GravaResumo(Programa& ctx, AnalisePortico& a);

} // namespace vendrix
