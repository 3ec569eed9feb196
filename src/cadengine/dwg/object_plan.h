// The handles of every object a drawing becomes in a DWG file, given out before any object is
// written so that objects can refer to each other in any order.
#pragma once

#include "cadengine/dwg/dwg_drawing.h"
#include "cadengine/dwg/dwg_version.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <string>
#include <vector>

namespace vendrix::cadengine::dwg {

// A block record with its BLOCK and ENDBLK entities and the entities it holds.
struct BlockPlan {
    std::string name;
    Xy base;
    bool anonymous = false;
    bool paperSpace = false;
    std::uint64_t record = 0, blockEntity = 0, endBlock = 0, layout = 0;
    const std::vector<DwgEntity>* entities = nullptr;
    std::vector<std::uint64_t> handles; // one per entity
    std::vector<std::uint64_t> inserts; // inserts of this block
};

// Object types of classes, numbered from 500 in the order of the class list.
struct ClassPlan {
    std::string dxfName, cppName, appName;
    bool isEntity = false;
    int proxyFlags = 0;
};

struct ObjectPlan {
    DwgVersion version = DwgVersion::R2000;
    std::uint64_t blockControl = 0, layerControl = 0, styleControl = 0, lineTypeControl = 0, viewControl = 0,
                  ucsControl = 0, vportControl = 0, appIdControl = 0, dimStyleControl = 0, vxControl = 0;
    std::uint64_t namedObjects = 0, groupDict = 0, mlineStyleDict = 0, mlineStandard = 0, layoutDict = 0,
                  plotSettingsDict = 0, plotStyleDict = 0, plotStyleNormal = 0;
    std::uint64_t lineTypeByBlock = 0, lineTypeByLayer = 0, lineTypeContinuous = 0;
    std::uint64_t appIdAcad = 0, vportActive = 0;
    std::vector<std::uint64_t> lineTypes, layers, textStyles, dimStyles; // parallel to the tables below
    std::vector<DwgLineType> lineTypeTable;
    std::vector<DwgLayer> layerTable;
    std::vector<DwgTextStyle> textStyleTable;
    std::vector<DwgDimStyle> dimStyleTable;
    std::vector<BlockPlan> blocks; // [0] *Model_Space, [1] *Paper_Space, then named, then anonymous
    std::vector<ClassPlan> classes;
    std::uint64_t nextHandle = 1;  // HANDSEED
    DwgDate saved;                 // TDCREATE and TDUPDATE, wherever a file repeats them
    std::size_t currentDimStyle = 0; // in dimStyleTable

    // Handles of named records, case-insensitive; 0 when missing.
    std::uint64_t LineType(const std::string& name) const;
    std::uint64_t Layer(const std::string& name) const;
    std::uint64_t TextStyle(const std::string& name) const;
    std::uint64_t DimStyle(const std::string& name) const;
    const BlockPlan* Block(const std::string& name) const;
    int ClassType(const std::string& dxfName) const; // 0 when not a class

    std::map<const DwgEntity*, std::size_t> dimensionBlocks; // dimension -> index in blocks
    std::unordered_map<std::string, std::uint64_t> byName; // "L:", "T:", "S:", "D:" + upper name; "B:" block index + 1
};

// Fills the tables every drawing needs (layer "0", "Standard" styles, ...) and gives out handles.
ObjectPlan MakeObjectPlan(const DwgDrawing& d, DwgVersion version);

std::string UpperName(const std::string& s);

// The local time now, as the header variables keep dates.
DwgDate DwgDateNow();

} // namespace vendrix::cadengine::dwg
