// The catalogue editors inside the main window: created hidden in its MDI area and registered as the
// record screens of the form-works and of the gauges, their requests passed on to the main window.
#pragma once

namespace vendrix::shell {
class Principal;
}

namespace vendrix {

class TelaCargas;

// Call once the main window exists, before it is shown. `cargas` (may be null) is the calculation
// screen whose lists follow the catalogue while it is open.
void LigaCatalogo(shell::Principal& principal, TelaCargas* cargas);

} // namespace vendrix
