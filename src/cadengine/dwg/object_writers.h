// Writers of the objects of a DWG file: table control objects and records, dictionaries and
// layouts, block records and the entities they own.
#pragma once

#include "cadengine/dwg/object_plan.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vendrix::cadengine::dwg {

// Fixed object type numbers.
namespace ObjType {
inline constexpr std::uint16_t Text = 1, Block = 4, EndBlock = 5, Insert = 7, MInsert = 8, Arc = 17, Circle = 18,
                               Line = 19, DimLinear = 21, DimAligned = 22, DimAngular2Ln = 24, Solid = 31,
                               Dictionary = 42, BlockControl = 48, BlockHeader = 49, LayerControl = 50, Layer = 51,
                               StyleControl = 52, Style = 53, LineTypeControl = 56, LineType = 57,
                               ViewControl = 60, UcsControl = 62, VportControl = 64, Vport = 65,
                               AppIdControl = 66, AppId = 67, DimStyleControl = 68, DimStyle = 69,
                               VxControl = 70, MLineStyle = 73, LwPolyline = 77, Hatch = 78;
}

struct WrittenObject {
    std::uint64_t handle = 0;
    std::vector<std::uint8_t> bytes; // MS size, data, CRC
};
using ObjectList = std::vector<WrittenObject>;

void WriteTableObjects(const ObjectPlan& p, ObjectList& out);
// False with a message when an entity names a block the drawing lacks.
bool WriteBlockObjects(const ObjectPlan& p, ObjectList& out, std::string& error);

} // namespace vendrix::cadengine::dwg
