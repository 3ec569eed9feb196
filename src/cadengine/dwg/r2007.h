// AutoCAD 2007 (AC1021) files: written by a second developer; the 2004 work stays in its own files.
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
