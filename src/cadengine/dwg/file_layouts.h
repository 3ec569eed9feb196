// The file layouts: release 14 and 2000 (sections one after another, located by the file
// header), 2004 (compressed pages located by section maps).
#pragma once

#include "cadengine/dwg/object_plan.h"
#include "cadengine/dwg/object_writers.h"

#include <cstdint>
#include <vector>

namespace vendrix::cadengine::dwg {

std::vector<std::uint8_t> LayoutR2000(const ObjectPlan& p, const DwgDrawing& d, const ObjectList& objects);
std::vector<std::uint8_t> LayoutR2004(const ObjectPlan& p, const DwgDrawing& d, const ObjectList& objects);

} // namespace vendrix::cadengine::dwg
