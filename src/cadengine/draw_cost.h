// What showing a drawing for the first time costs, worked out without drawing it: the view flattens
// every entity with each insert expanded and draws it fitted to the window, so the work grows with
// the entities and points it draws and with the pixels its filled areas and glyphs cover. The
// figures are the view's own, measured (bench/vec_worst) on a 1920 x 1080 window.
#pragma once

#include "cadengine/drawing.h"

#include <cstdint>

namespace vendrix::cadengine {

// The estimate, in microseconds, of reading the drawing and showing it fitted to a 1920 x 1080
// window. Reads inserts through any depth (the caller bounds the expanded count first).
double FirstPictureMicroseconds(const Drawing& d);

// Above this a drawing file is refused: read and first picture stay under a second.
inline constexpr double kMaxFirstPictureMicroseconds = 500000;

// Above this many entities drawn with every insert expanded a drawing is refused unestimated.
inline constexpr std::uint64_t kMaxExpanded = 500000;

// Entities of the drawing with every insert expanded through all its levels (array inserts count
// each copy), worked out once per block and saturating just above kMaxExpanded.
std::uint64_t ExpandedCount(const Drawing& d);

// Why the drawing window could not show the drawing in time, in words for the user, or nullptr
// when it can. The native file's reader refuses such a drawing and its writer refuses to save one,
// both through this one check, so a drawing saved is a drawing read back.
const char* WhyTooHeavyToShow(const Drawing& d);

} // namespace vendrix::cadengine
