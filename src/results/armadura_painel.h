// The reinforcement section of the result panel: the reinforcement dispatcher plugged into the
// panel's section 3 and the column and beam reinforcement tools.
#pragma once

namespace vendrix {

class Capa;
struct Programa;

// From now on section 3 and the tools "ID_ArmaduraPilar" / "ID_ArmaduraViga" draw the reinforcement
// of the piece TipoPecaAtual on the drawing window's canvas; a failure (results missing or from an
// older run, a run that does not fit its bar) goes to the error reporter once.
void LigaArmadura(Capa& capa, Programa& ctx);

// The drawing window shows no drawing: one drawn from results found not to be the calculation's
// does not stay beside the message that says so.
void ApagaDesenhoPrincipal(Programa& ctx);

} // namespace vendrix
