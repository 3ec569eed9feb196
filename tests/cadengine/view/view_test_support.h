// What the view tests share: the Qt application, a drawing holding every entity kind made through
// the engine calls, and pixel questions about rendered pictures.
#pragma once

#include "cadengine/cad_api.h"
#include "cadengine/view/view_transform.h"

#include <QColor>
#include <QImage>
#include <QPointF>

namespace vendrix::cadengine::test {

// One entity of each kind (and the styles they need) on drawing h, at known places.
struct EveryKind {
    CadHandle line = 0;       // red, (10,10)-(150,10)
    CadHandle wide = 0;       // blue polyline 4 wide: (10,40)-(60,40)-(60,70)
    CadHandle closed = 0;     // green closed rectangle (80,30)-(140,70)
    CadHandle circle = 0;     // magenta, centre (200,50), radius 30
    CadHandle arc = 0;        // cyan, centre (280,50), radius 30, upper half
    CadHandle text = 0;       // "Vendrix", foreground, height 10, left on the baseline at (10,100)
    CadHandle turned = 0;     // "Giro", red, height 8, centred on (200,110), turned 30 degrees
    CadHandle hatch = 0;      // solid orange disc, centre (300,110), radius 15
    CadHandle lines = 0;      // line hatch (pattern "ANSI31", scale 3) over the square (330,10)-(380,60), red
    CadHandle dimH = 0;       // horizontal dimension of (10,150)-(110,150), line at y = 170, blue
    CadHandle dimV = 0;       // vertical dimension of (330,130)-(330,190), line at x = 360
    CadHandle insert = 0;     // block "Marca" (a 10 x 10 square from its base), 3 columns x 2 rows
                              // 20 apart from (200,150), magenta by block
    CadHandle dashed = 0;     // dashed line (10,200)-(150,200) on "Camada Magenta"
    CadHandle mline = 0;      // multiline (200,220)-(300,220)-(300,245), elements at 0 (foreground) and -3 (blue)
};

// White ground and black foreground, as the drawing window sets them.
void PaperColours();
EveryKind DrawEveryKind(CadHandle h);
// Where the resources of the program (line types) are.
std::string ResourceFile(const std::string& relative);

QPointF Pixel(const ViewTransform& v, Point p);
// Whether a pixel within `radius` of `at` is near `colour`.
bool ColourNear(const QImage& img, QPointF at, QColor colour, int radius = 2, int tolerance = 60);
// Box of the pixels in `area` that differ from the background.
QRect InkBox(const QImage& img, QRect area, QColor background);

} // namespace vendrix::cadengine::test
