// What the drawing window does with the events of its drawing: the cursor position in the status
// bar, F1 the help of the piece shown (owned by the main window, so that no other window is loaded
// for it), and a click that makes the drawing the selected one (the gauge change, when plugged into
// the panel, takes the click over).
#pragma once

#include "cad/eventos_desenho.h"

namespace vendrix {

class Capa;

ManipuladoresDesenho EventosJanelaDesenho(Capa& capa);

} // namespace vendrix
