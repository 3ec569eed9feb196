// Handles of the objects of a DWG file.
#include "cadengine/dwg/object_plan.h"

#include "base/nomes.h"

#include <algorithm>

namespace vendrix::cadengine::dwg {

std::string UpperName(const std::string& s) { return MaiusculasAscii(s); }

DwgDate DwgDateNow() { return JulianDateNow(); }

namespace {

template <class T>
void AddIfMissing(std::vector<T>& table, T record) {
    std::string key = UpperName(record.name);
    bool found = std::any_of(table.begin(), table.end(), [&](const T& r) { return UpperName(r.name) == key; });
    if (!found) table.insert(table.begin(), std::move(record));
}

std::uint64_t Lookup(const ObjectPlan& p, const char* table, const std::string& name) {
    auto it = p.byName.find(table + UpperName(name));
    return it == p.byName.end() ? 0 : it->second;
}

template <class T>
void Index(ObjectPlan& p, const char* table, const std::vector<T>& records, const std::vector<std::uint64_t>& handles) {
    for (std::size_t i = 0; i < records.size(); ++i) p.byName.emplace(table + UpperName(records[i].name), handles[i]);
}

} // namespace

std::uint64_t ObjectPlan::LineType(const std::string& name) const {
    std::string key = UpperName(name);
    if (key == "BYLAYER") return lineTypeByLayer;
    if (key == "BYBLOCK") return lineTypeByBlock;
    if (key == "CONTINUOUS") return lineTypeContinuous;
    return Lookup(*this, "T:", name);
}

std::uint64_t ObjectPlan::Layer(const std::string& name) const { return Lookup(*this, "L:", name); }
std::uint64_t ObjectPlan::TextStyle(const std::string& name) const { return Lookup(*this, "S:", name); }
std::uint64_t ObjectPlan::DimStyle(const std::string& name) const { return Lookup(*this, "D:", name); }

const BlockPlan* ObjectPlan::Block(const std::string& name) const {
    std::uint64_t index = Lookup(*this, "B:", name);
    return index ? &blocks[index - 1] : nullptr;
}

int ObjectPlan::ClassType(const std::string& dxfName) const {
    for (std::size_t i = 0; i < classes.size(); ++i)
        if (classes[i].dxfName == dxfName) return 500 + static_cast<int>(i);
    return 0;
}

// Entities of one block whose list of two-byte references still shares its 2007 pages with enough
// other objects for them to compress.
constexpr std::size_t kListThatCompressesAlone = 0x2000;

namespace {

std::uint64_t Next(ObjectPlan& p) { return p.nextHandle++; }

// The classes, and the tables with the records every file has added where missing.
void PlanClassesAndTables(ObjectPlan& p, const DwgDrawing& d) {
    const bool r2000 = AtLeast(p.version, DwgVersion::R2000);
    if (r2000) {
        p.classes.push_back({"ACDBPLACEHOLDER", "AcDbPlaceHolder", "ObjectDBX Classes", false, 0});
        p.classes.push_back({"LAYOUT", "AcDbLayout", "ObjectDBX Classes", false, 0});
    } else {
        // Light-weight polylines and hatches were still class-based objects in release 14.
        p.classes.push_back({"LWPOLYLINE", "AcDbPolyline", "AutoCAD", true, 0});
        p.classes.push_back({"HATCH", "AcDbHatch", "AutoCAD", true, 0});
    }

    p.lineTypeTable = d.lineTypes;
    std::erase_if(p.lineTypeTable, [](const DwgLineType& l) {
        std::string k = UpperName(l.name);
        return k == "BYLAYER" || k == "BYBLOCK" || k == "CONTINUOUS";
    });
    p.layerTable = d.layers;
    AddIfMissing(p.layerTable, DwgLayer{"0", 7, "Continuous", -3, false, false});
    p.textStyleTable = d.textStyles;
    AddIfMissing(p.textStyleTable, DwgTextStyle{"Standard", "txt", 0, 1.0, 0});
    p.dimStyleTable = d.dimStyles;
    AddIfMissing(p.dimStyleTable, DwgDimStyle{.name = "Standard"});
    for (std::size_t i = 0; i < p.dimStyleTable.size(); ++i)
        if (UpperName(p.dimStyleTable[i].name) == UpperName(d.currentDimStyle)) p.currentDimStyle = i;
    p.saved = d.saved.day ? d.saved : DwgDateNow();
}

// The handles of the table controls, the dictionaries and every table record.
void PlanControlsAndRecords(ObjectPlan& p) {
    const bool r2000 = AtLeast(p.version, DwgVersion::R2000);
    p.blockControl = Next(p);
    p.layerControl = Next(p);
    p.styleControl = Next(p);
    p.lineTypeControl = Next(p);
    p.viewControl = Next(p);
    p.ucsControl = Next(p);
    p.vportControl = Next(p);
    p.appIdControl = Next(p);
    p.dimStyleControl = Next(p);
    if (!AtLeast(p.version, DwgVersion::R2004)) p.vxControl = Next(p);
    p.namedObjects = Next(p);
    p.groupDict = Next(p);
    p.mlineStyleDict = Next(p);
    p.mlineStandard = Next(p);
    if (r2000) {
        p.layoutDict = Next(p);
        p.plotSettingsDict = Next(p);
        p.plotStyleDict = Next(p);
        p.plotStyleNormal = Next(p);
    }
    p.lineTypeByBlock = Next(p);
    p.lineTypeByLayer = Next(p);
    p.lineTypeContinuous = Next(p);
    for (std::size_t i = 0; i < p.lineTypeTable.size(); ++i) p.lineTypes.push_back(Next(p));
    for (std::size_t i = 0; i < p.layerTable.size(); ++i) p.layers.push_back(Next(p));
    for (std::size_t i = 0; i < p.textStyleTable.size(); ++i) p.textStyles.push_back(Next(p));
    for (std::size_t i = 0; i < p.dimStyleTable.size(); ++i) p.dimStyles.push_back(Next(p));
    p.appIdAcad = Next(p);
    p.vportActive = Next(p);
    Index(p, "T:", p.lineTypeTable, p.lineTypes);
    Index(p, "L:", p.layerTable, p.layers);
    Index(p, "S:", p.textStyleTable, p.textStyles);
    Index(p, "D:", p.dimStyleTable, p.dimStyles);
}

void AddBlock(ObjectPlan& p, const std::string& name, Xy base, const std::vector<DwgEntity>* ents, bool anonymous) {
    BlockPlan b;
    b.name = name;
    b.base = base;
    b.anonymous = anonymous;
    b.entities = ents;
    b.record = Next(p);
    b.blockEntity = Next(p);
    b.endBlock = Next(p);
    if (AtLeast(p.version, DwgVersion::R2000) && p.blocks.size() < 2) b.layout = Next(p);
    p.blocks.push_back(std::move(b));
}

// Model space, paper space, the drawing's blocks and the anonymous block of each dimension.
void PlanBlocks(ObjectPlan& p, const DwgDrawing& d) {
    static const std::vector<DwgEntity> kNone;
    AddBlock(p, "*Model_Space", {}, &d.entities, false);
    AddBlock(p, "*Paper_Space", {}, &kNone, false);
    p.blocks[1].paperSpace = true;
    for (const auto& b : d.blocks) AddBlock(p, b.name, b.base, &b.entities, false);

    // Dimensions draw through anonymous blocks *D1, *D2, ...; collected from every block.
    int dimCount = 0;
    auto collectDims = [&](const std::vector<DwgEntity>& ents) {
        for (const auto& e : ents)
            if (const auto* dim = std::get_if<DwgDimension>(&e.shape)) {
                p.dimensionBlocks[&e] = p.blocks.size();
                AddBlock(p, "*D" + std::to_string(++dimCount), {}, &dim->graphics, true);
            }
    };
    collectDims(d.entities);
    for (const auto& b : d.blocks) collectDims(b.entities);
}

// The handles of the entities of every block, and the inserts of each block.
void PlanEntities(ObjectPlan& p) {
    // A block lists its entities by handle. Below 0x10000 each reference takes two bytes that
    // never repeat three in a row, and a 2007 page of such a list does not compress; from 0x10000
    // on the first two of three bytes recur, so a long list starts its entities there.
    std::size_t longestList = 0;
    for (const auto& b : p.blocks) longestList = std::max(longestList, b.entities->size());
    if (p.version == DwgVersion::R2007 && longestList > kListThatCompressesAlone)
        p.nextHandle = std::max<std::uint64_t>(p.nextHandle, 0x10000);
    for (auto& b : p.blocks)
        for (std::size_t i = 0; i < b.entities->size(); ++i) b.handles.push_back(Next(p));
    for (std::size_t i = 0; i < p.blocks.size(); ++i) p.byName.emplace("B:" + UpperName(p.blocks[i].name), i + 1);

    for (const auto& b : p.blocks)
        for (std::size_t i = 0; i < b.entities->size(); ++i)
            if (const auto* ins = std::get_if<DwgInsert>(&(*b.entities)[i].shape)) {
                std::uint64_t target = Lookup(p, "B:", ins->block);
                if (target) p.blocks[target - 1].inserts.push_back(b.handles[i]);
            }
}

} // namespace

ObjectPlan MakeObjectPlan(const DwgDrawing& d, DwgVersion version) {
    ObjectPlan p;
    p.version = version;
    PlanClassesAndTables(p, d);
    PlanControlsAndRecords(p);
    PlanBlocks(p, d);
    PlanEntities(p);
    return p;
}

} // namespace vendrix::cadengine::dwg
