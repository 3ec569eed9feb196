// The diagram section of the result panel: the diagram dispatcher plugged into the panel, which
// gives it its scale label, slider and scale caption.
#pragma once

namespace vendrix {

class Capa;
struct Programa;

// From now on the panel's section 2, the diagram tools and the scale slider redraw the diagram the
// drawing state asks for on the drawing window's canvas.
void LigaDiagramas(Capa& capa, Programa& ctx);

} // namespace vendrix
