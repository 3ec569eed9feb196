// The gauge change plugged into the result panel: the drawing window's click on a bar, and the
// question of the reinforcement section.
#pragma once

#include "results/mudanca_bitola.h"

namespace vendrix {

class Capa;
struct Programa;

// The windows of the panel as the gauge change sees them: the modal dialog over the main window,
// the drawing window hidden and shown, the reinforcement drawing of the panel's section 3.
AmbienteMudancaBitola AmbienteDoPainel(Capa& capa, Programa& ctx);

// The click in the drawing window: the drawing clicked becomes the selected one; unless the
// form-work editor is open, a left click on a bar starts the gauge change.
void AoClicarDesenhoBitola(Programa& ctx, CadHandle desenho, int botao, AmbienteMudancaBitola& ambiente);

// From now on a click on a bar of the panel's drawing window changes its gauge, and the
// reinforcement section asks whether to keep changed gauges.
void LigaMudancaBitola(Capa& capa, Programa& ctx);

} // namespace vendrix
