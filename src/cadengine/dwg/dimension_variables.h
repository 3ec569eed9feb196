// The dimension variables, in the order both the header and a dimension style record keep them.
#pragma once

#include "cadengine/dwg/bit_stream.h"
#include "cadengine/dwg/dwg_drawing.h"
#include "cadengine/dwg/dwg_version.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vendrix::cadengine::dwg {

// Where the texts, colours and (in the header) handles of the variables go.
struct DimensionVariableOutput {
    std::function<void(const std::string&)> text;
    std::function<void(int)> color;
    // The header keeps the text style and arrow block handles among the variables; a record keeps
    // them after its data (then this is empty and the caller writes them).
    std::function<void(std::uint64_t textStyle)> inlineHandles;
};

// From DIMPOST (2000 on) or DIMTOL (release 14) to DIMLWE; `textStyle` the handle of DIMTXSTY.
void WriteDimensionVariables(BitWriter& d, DwgVersion v, const DwgDimStyle& s, std::uint64_t textStyle,
                             const DimensionVariableOutput& out);

} // namespace vendrix::cadengine::dwg
