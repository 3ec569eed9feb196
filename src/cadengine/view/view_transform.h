// Where a drawing stands in a window: the drawing point at the window's centre and the pixels per
// drawing unit, with the conversions and the zoom steps the view commands make. Plain arithmetic,
// so the window, the off-screen renderer and the printer share it.
#pragma once

#include "cadengine/geometry.h"

namespace vendrix::cadengine {

struct ViewTransform {
    Point centre;       // drawing point shown at the middle of the window
    double scale = 1.0; // pixels per drawing unit
    double width = 1;   // window size in pixels
    double height = 1;

    // Drawing y grows upwards, window y downwards.
    Point ToScreen(Point p) const {
        return {(p.x - centre.x) * scale + width / 2, height / 2 - (p.y - centre.y) * scale};
    }
    Point ToDrawing(double sx, double sy) const {
        return {centre.x + (sx - width / 2) / scale, centre.y - (sy - height / 2) / scale};
    }
    // The part of the drawing the window shows.
    Box Visible() const;

    // Shows the box whole, centred, leaving `marginPixels` free on every side; an empty box leaves
    // the view as it is.
    void Fit(const Box& box, double marginPixels);
    // Multiplies the scale, keeping the drawing point under the window point (sx, sy) in place.
    void ZoomAt(double factor, double sx, double sy);
    // Moves the drawing by a window offset in pixels.
    void PanPixels(double dx, double dy);
};

// Smallest and largest pixels per drawing unit the view accepts, so coordinates stay finite.
inline constexpr double kMinViewScale = 1e-9;
inline constexpr double kMaxViewScale = 1e9;

} // namespace vendrix::cadengine
