// Writing a drawing as a DWG file of release 14, 2000, 2004 or 2007.
#pragma once

#include "cadengine/dwg/dwg_drawing.h"
#include "cadengine/dwg/dwg_version.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vendrix::cadengine::dwg {

// The whole file in memory; false with a message (and nothing in `out`) when the drawing cannot
// be written in that version.
bool WriteDwg(const DwgDrawing& d, DwgVersion version, std::vector<std::uint8_t>& out, std::string& error);

// Writes the file only when the whole drawing could be written. `version` as the Save As asks:
// 6 release 14, 7 2000, 8 2004, 9 2007. False with a message for a drawing or version it cannot
// write; a disk that refuses the file raises its disk error (SaveDrawingFile).
bool SaveDwgFile(const DwgDrawing& d, const std::string& path, int version, std::string& error);

} // namespace vendrix::cadengine::dwg
