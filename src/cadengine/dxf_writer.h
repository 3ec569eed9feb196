// DXF output for AutoCAD R14 (AC1014) and AutoCAD 2000 (AC1015): header, tables (line types,
// layers, text styles, views, UCS, application ids, dimension styles, block records), blocks
// (with the geometry block of each dimension), entities and objects. Texts are written in code
// page 1252; characters outside it as \U+XXXX.
#pragma once

#include "cadengine/drawing.h"

#include <string>

namespace vendrix::cadengine {

enum class DxfVersion { R14, R2000 };

std::string WriteDxfString(const Drawing& d, DxfVersion version);
// Throws ErroExecucao 3043 when the file cannot be written.
void WriteDxfFile(const Drawing& d, const std::string& path, DxfVersion version);

} // namespace vendrix::cadengine
