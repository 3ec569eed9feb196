// Window <-> drawing conversions and the zoom steps.
#include "cadengine/view/view_transform.h"

#include <algorithm>

namespace vendrix::cadengine {

Box ViewTransform::Visible() const {
    Box b;
    b.Add(ToDrawing(0, height));
    b.Add(ToDrawing(width, 0));
    return b;
}

void ViewTransform::Fit(const Box& box, double marginPixels) {
    if (box.empty) return;
    double w = std::max(width - 2 * marginPixels, 1.0);
    double h = std::max(height - 2 * marginPixels, 1.0);
    double bw = box.maxX - box.minX, bh = box.maxY - box.minY;
    centre = {(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2};
    if (bw <= 0 && bh <= 0) return; // a single point: centre it at the scale it has
    double s = std::min(bw > 0 ? w / bw : kMaxViewScale, bh > 0 ? h / bh : kMaxViewScale);
    scale = std::clamp(s, kMinViewScale, kMaxViewScale);
}

void ViewTransform::ZoomAt(double factor, double sx, double sy) {
    if (!(factor > 0)) return;
    Point fixed = ToDrawing(sx, sy);
    scale = std::clamp(scale * factor, kMinViewScale, kMaxViewScale);
    // Put `fixed` back under (sx, sy).
    centre.x = fixed.x - (sx - width / 2) / scale;
    centre.y = fixed.y + (sy - height / 2) / scale;
}

void ViewTransform::PanPixels(double dx, double dy) {
    centre.x -= dx / scale;
    centre.y += dy / scale;
}

} // namespace vendrix::cadengine
