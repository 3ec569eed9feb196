// A drawing with every kind of entity the DWG writer knows, for the tests of each version.
#pragma once

#include "cadengine/dwg/dwg_drawing.h"

namespace vendrix::cadengine::dwg::testing {

DwgDrawing SampleDrawing();

} // namespace vendrix::cadengine::dwg::testing
