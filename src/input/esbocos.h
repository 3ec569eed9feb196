// The pictures of the calculation screen: one frame sketch per structure type and the six wind
// sketches over which the pressure coefficient boxes stand.
#pragma once

#include <QLineF>
#include <QPixmap>
#include <QPolygonF>
#include <QRectF>
#include <QSize>

#include <vector>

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

// One arrow of a wind sketch: the coefficient box it stands for (26 CoefTa, 27 CoefTb, 28 CoefParEsq,
// 29 CoefParDir), the roof slope or wall it acts on, and its tail and tip. Pressure points at the
// surface, suction away from it, on the surface's outer side.
struct SetaVento {
    int Caixa = 0;
    QLineF Superficie;
    QPointF De, Para;
};

// What a wind sketch is made of, in its pixels: the members as polylines, the walls, the existing
// building a lateral extension leans on, the ground marks and the coefficient arrows.
struct FigurasVento {
    std::vector<QPolygonF> Pecas;
    std::vector<QRectF> Paredes;
    std::vector<QRectF> Predios;
    std::vector<QPointF> Solos;
    std::vector<SetaVento> Setas;
};

FigurasVento FigurasEsbocoVento(int esboco);

} // namespace vendrix
