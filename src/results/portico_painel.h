// The frame sheet plugged into the result panel's section 1.
#pragma once

namespace vendrix {

class Capa;
struct Programa;

// From now on the panel's section 1 draws the frame sheet of the current calculation on the drawing
// window's canvas.
void LigaPortico(Capa& capa, Programa& ctx);

} // namespace vendrix
