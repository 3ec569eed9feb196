// The reinforcement drawing of the current calculation's column or beam: the dispatcher loads the
// measures, model and key sections of the piece's form-work and calls the drawing of its model
// ("P001"; any other model has none and the drawing shown stays as it was).
#pragma once

#include "drawings/reinforcement/contexto_armadura.h"

#include <cstdint>
#include <optional>

namespace vendrix {

struct Programa;

// The drawing of the piece TipoPecaAtual (0 column, 1 beam) on the program's main drawing
// (DesenhoPrincipal, JanelaDesenho), or on the drawing given. The busy pointer shows while it runs
// and is put back on every path; an error reaches the caller with the drawing as far as it was
// built. A request made while a drawing is being made is refused: false, nothing drawn.
bool DesenhaArmadura(Programa& ctx);
bool DesenhaArmadura(Programa& ctx, CadHandle desenho, CadHandle janela);

// The form-work of the calculation's column (tipoPeca 0) or beam (1): its measures and model, and
// for a beam model the B1 and H of its three key sections (V001: rows 2, 1 and 7 into elements 3,
// 1 and 2; V002 and V003: rows 4, 1 and 6 / 9), H and B1 from the first. A missing section row
// keeps the value the form-work state holds. None when the calculation has no such form-work.
std::optional<PecaArmadura> CarregaPecaArmadura(Programa& ctx, std::int16_t tipoPeca);

void DesenhaArmaduraP001(ContextoArmadura& a);

} // namespace vendrix
