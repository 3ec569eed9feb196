// A drawing with every kind of entity the DWG writer knows, for the tests of each version.
#pragma once

#include "cadengine/dwg/dwg_drawing.h"

namespace vendrix::cadengine::dwg::testing {

DwgDrawing SampleDrawing();

// A drawing the size of a large reinforcement sheet: `bars` wide polylines with their marks and
// dimensions, stirrup blocks inserted in rows, a frame of lines.
DwgDrawing LargeDrawing(int bars);

} // namespace vendrix::cadengine::dwg::testing
