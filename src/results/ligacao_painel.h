// The result panel inside the main window: made at start-up, registered as the main window's panel
// with the Save As of the selected drawing, the CAD engine's interface texts and event handlers.
#pragma once

namespace vendrix {

namespace shell {
class Principal;
}
class TelaCargas;
class Capa;

// Creates the panel, hidden, in a frameless sub-window that fills the main window's MDI area, and
// moves the calculation screen into its first section. Call it once the calculation screen is
// registered, before the main window loads (Entrada::PreparaPrincipal). The drawing families plug
// their routines into the returned panel's Rotinas.
Capa* LigaPainel(shell::Principal& principal, TelaCargas* cargas);

} // namespace vendrix
