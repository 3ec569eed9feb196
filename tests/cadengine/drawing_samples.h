// Drawings for the file tests, built through the engine calls: every kind of entity and table.
#pragma once

#include "cadengine/cad_api.h"

namespace vendrix::cadengine::samples {

// Restyles `h` like the program and draws one or more of every kind: lines, polylines (open,
// closed, with width), circle, arc, texts (accents and a character outside code page 1252),
// a solid hatch, dimensions of the four kinds (one with fixed text), a closed multiline, a block
// with a single insert and a rows x columns insert, a locked entity and user data.
void BuildSample(CadHandle h, const std::string& linFile);

// The program's restyle of a purged drawing: nine layers, "Texto", "dashed" from `linFile`, the
// dimension styles "Secao" and "Elemento" and the multiline styles "Elemento" and "Secao" (line 1
// at the cover and at the main bar's axis).
void Restyle(CadHandle h, const std::string& linFile, double cobrimento, double ferro1);
// Makes the line type and layer of a layer role current; roles outside 1..10 change nothing.
void DefinirCamada(CadHandle h, int role);

// Restyles `h` like the program and draws pieces of each of its drawings through every entity,
// block, edit and selection call they make: the frame sheet with its mirrored half, support and
// load-arrow blocks with a filled dot and rows of arrows, a sketch with its dimension block and
// cut marks turned by the slope, a reinforcement outline exploded, trimmed, extended and joined,
// a level section angle, and texts of every alignment code.
void BuildProgramDrawing(CadHandle h, const std::string& linFile);

} // namespace vendrix::cadengine::samples
