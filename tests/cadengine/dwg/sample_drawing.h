// A drawing with every kind of entity the DWG writer knows, for the tests of each version.
#pragma once

#include "cadengine/cad_api.h"
#include "cadengine/dwg/dwg_drawing.h"

namespace vendrix::cadengine::dwg::testing {

DwgDrawing SampleDrawing();

// A drawing the size of a large reinforcement sheet: `bars` wide polylines with their marks and
// dimensions, stirrup blocks inserted in rows, a frame of lines.
DwgDrawing LargeDrawing(int bars);

// `lines` lines in rows, with a text after every tenth: a drawing of many plain entities.
DwgDrawing LinesDrawing(int lines);

// Through the engine calls into drawing `h`: two layers (one locked), "Texto", a dimension and a
// multiline style, a line, a wide polyline, circle, arc, text, solid hatch, dimensions of the four
// kinds, a closed multiline, a block with an insert and a rows x columns insert; the texts after
// the first are centred and right on their baseline, one with a character outside code page 1252.
void BuildModelSample(CadHandle h);

} // namespace vendrix::cadengine::dwg::testing
