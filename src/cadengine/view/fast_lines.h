// One-pixel solid lines written straight into a 32-bit image. Qt's raster engine draws such lines
// a pixel at a time through its blending layer; a drawing of many thousand lines redraws several
// times faster when they are set here instead.
#pragma once

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QVector>

class QImage;
class QPainter;

namespace vendrix::cadengine {

// Cuts the segment a-b to the rectangle (Liang-Barsky), in floating point; false when nothing of it
// is inside or a coordinate is not a finite number. The ends kept lie on or inside the rectangle.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r);
// Cuts a closed polygon to the rectangle (Sutherland-Hodgman), in floating point; false when
// nothing of it is left or a coordinate is not a finite number.
bool ClipPolygon(QList<QPointF>& poly, const QRectF& r);

// The image the painter draws on, when lines may be written into it directly: an opaque 32-bit
// image, no antialiasing, no clipping and no transform other than the image's pixel ratio.
QImage* DirectLineTarget(QPainter& p);
// Lines in the painter's (logical) coordinates, in one opaque colour.
void DrawLinesDirect(QImage& image, const QVector<QLineF>& lines, QRgb colour);

} // namespace vendrix::cadengine
