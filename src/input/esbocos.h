// The pictures of the calculation screen: one frame sketch per structure type and the six wind
// sketches over which the pressure coefficient boxes stand.
#pragma once

#include <QPixmap>
#include <QSize>

namespace vendrix {

// Frame of structure type 0..3: two slopes with tie rod, two slopes without, lateral extension
// leaning on an existing building, cantilever shelter.
QPixmap EsbocoPortico(int tipo, QSize tamanho);

// Size of the wind sketches (pixels); they stand at the origin of the wind frame's drawing area,
// where the coefficient boxes are placed in twips (15 twips to the pixel).
inline constexpr int LarguraEsbocoVento = 600;
inline constexpr int AlturaEsbocoVento = 190;
// Wind sketch 0..5: structure pair k = sketch / 2 (types 0 and 1, type 2, type 3), with side walls
// for even sketches and without for odd ones.
QPixmap EsbocoVento(int esboco);

} // namespace vendrix
