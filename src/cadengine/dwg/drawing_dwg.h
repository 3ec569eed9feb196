// Saving a drawing of the CAD model as DWG: the model described for the DWG writer, and the
// entry points the engine's "save as" reaches.
#pragma once

#include "cadengine/drawing.h"
#include "cadengine/dwg/dwg_drawing.h"

#include <string>

namespace vendrix::cadengine {
class Engine;
}

namespace vendrix::cadengine::dwg {

// The drawing's tables, blocks and model-space entities; multilines become one polyline per
// element, dimensions keep the parts the model draws them with.
DwgDrawing DescribeDrawing(const Drawing& d);

// `version` 6 (release 14), 7 (2000), 8 (2004), 9 (2007). False with the reason when the drawing
// could not be written in that version; a disk that refuses the file raises its disk error. Either
// way the file at `path` is left as it was.
bool SaveDwg(const Drawing& d, const std::string& path, int version, std::string& error);

// Makes the engine's "save as" of a ".dwg" name write through SaveDwg (failures raise
// ErroExecucao, which the engine reports).
void InstallDwgWriter(Engine& engine);

} // namespace vendrix::cadengine::dwg
