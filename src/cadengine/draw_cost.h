// What showing a drawing for the first time costs, worked out without drawing it: the view flattens
// every entity with each insert expanded and draws it fitted to the window, so the work grows with
// the entities and points it draws and with the pixels its filled areas and glyphs cover. The
// figures are the view's own, measured (bench/vec_worst) on a 1920 x 1080 window.
#pragma once

#include "cadengine/drawing.h"

namespace vendrix::cadengine {

// The estimate, in microseconds, of reading the drawing and showing it fitted to a 1920 x 1080
// window. Reads inserts through any depth (the caller bounds the expanded count first).
double FirstPictureMicroseconds(const Drawing& d);

// Above this a drawing file is refused: read and first picture stay under a second.
inline constexpr double kMaxFirstPictureMicroseconds = 500000;

} // namespace vendrix::cadengine
