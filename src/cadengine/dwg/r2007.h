// AutoCAD 2007 (AC1021) files: the file header, the Reed-Solomon coded system pages and the data pages.
#pragma once

#include "cadengine/dwg/object_plan.h"
#include "cadengine/dwg/object_writers.h"

#include <cstdint>
#include <vector>

namespace vendrix::cadengine::dwg {

// The whole AC1021 file: Reed-Solomon coded file header and system pages, compressed data
// pages, section and page maps, objects with their string streams.
std::vector<std::uint8_t> LayoutR2007(const ObjectPlan& p, const DwgDrawing& d, const ObjectList& objects);

} // namespace vendrix::cadengine::dwg
