// The header variables of a DWG file.
#pragma once

#include "cadengine/dwg/bit_stream.h"
#include "cadengine/dwg/dwg_drawing.h"
#include "cadengine/dwg/object_plan.h"

namespace vendrix::cadengine::dwg {

void WriteHeaderVariables(const ObjectPlan& p, const DwgDrawing& d, BitWriter& w);

} // namespace vendrix::cadengine::dwg
