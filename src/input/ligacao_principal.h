// The calculation screen inside the main window: created in its MDI area, registered as the record
// screen of the calculation, its requests (toolbars, status bar, pop-up menus, help) passed on.
#pragma once

namespace vendrix::shell {
class Principal;
}

namespace vendrix {

class TelaCargas;

// Creates the screen, hidden, in a sub-window of the main window's MDI area and registers it as the
// calculation screen: the record commands reach it, and while no result panel hosts it the main
// window opens and closes it on its own. Call it once the main window exists, before it is shown
// (Entrada::PreparaPrincipal).
TelaCargas* LigaTelaCargas(shell::Principal& principal);

} // namespace vendrix
