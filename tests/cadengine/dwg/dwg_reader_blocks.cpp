// The test reader's blocks: the block records, their BLOCK and ENDBLK, and the entities of each
// block, model space and paper space.
#include "dwg_file_reader.h"

namespace vendrix::cadengine::dwg::testing::reading {

void Reader::Blocks() {
    std::vector<BlockRec> recs;
    for (std::uint64_t h : ControlEntries(hh_.blockControl, 48, 2)) recs.push_back(BlockRecord(h));
    Require(recs.size() >= 2 && recs[recs.size() - 2].handle == hh_.modelSpace &&
                recs.back().handle == hh_.paperSpace,
            "block control: model and paper space");
    for (const BlockRec& rec : recs) CheckBlockAndEndBlock(rec);
    // Anonymous blocks first: dimensions refer to them.
    for (const BlockRec& rec : recs)
        if (rec.anonymous) anonymous_[rec.handle] = BlockEntities(rec.handle, rec.first, rec.owned);
    for (const BlockRec& rec : recs) {
        if (rec.anonymous) continue;
        std::vector<DwgEntity> ents = BlockEntities(rec.handle, rec.first, rec.owned);
        if (rec.handle == hh_.modelSpace) {
            r_.drawing.entities = std::move(ents);
        } else if (rec.handle == hh_.paperSpace) {
            Require(ents.empty(), "entities in paper space");
        } else {
            r_.drawing.blocks.push_back(DwgBlock{rec.name, rec.base, std::move(ents)});
        }
    }
}

Reader::BlockRec Reader::BlockRecord(std::uint64_t handle) {
    RawObject& o = Object(handle, 49);
    Parts p = OpenObject(o);
    BitReader& b = p.data;
    BlockRec rec{};
    rec.handle = handle;
    // The block record as the published DWG description lays it out for each release.
    BlockRecordFields fields;
    TableCommon(p, rec.name); // name, 64-flag (to 2004), external reference index, dependence (to 2004)
    fields.name = rec.name;
    rec.anonymous = fields.anonymous = b.B(); // anonymous
    b.B();                                    // has attributes
    const bool isXref = b.B();                // is an external reference
    const bool overlaid = b.B();              // external reference overlaid
    if (R2000()) b.B();                       // loaded
    std::uint32_t ownedCount = R2004() ? b.BL() : 0;
    Point3 base = b.BD3();
    rec.base = {base.x, base.y};
    T(b); // external reference path
    if (R2000()) {
        // Insert count: non-zero bytes up to a zero; then description and preview.
        while (b.RC() != 0) ++fields.insertCount;
        fields.description = T(b);
        fields.previewSize = b.BL();
        for (std::uint32_t k = 0; k < fields.previewSize; ++k) b.RC();
    }
    if (R2007()) {
        b.BS(); // insert units
        b.B();  // explodable
        b.RC(); // block scaling
    }
    rec.blockEntity = p.handles.H().value;
    if (!R2004()) {
        if (!isXref && !overlaid) {
            rec.first = p.handles.H().value;
            p.handles.H(); // last entity
        }
    } else {
        for (std::uint32_t k = 0; k < ownedCount; ++k) rec.owned.push_back(p.handles.H().value);
    }
    rec.endBlock = p.handles.H().value;
    if (R2000()) {
        for (int k = 0; k < fields.insertCount; ++k) p.handles.H();
        p.handles.H(); // layout
    }
    r_.blockRecords.push_back(fields);
    CloseObject(o, p);
    Require(p.owner == hh_.blockControl, "block record owner");
    blockNames_[handle] = rec.name;
    return rec;
}

// The BLOCK and ENDBLK entities of a record.
void Reader::CheckBlockAndEndBlock(const BlockRec& rec) {
    for (std::uint64_t h : {rec.blockEntity, rec.endBlock}) {
        RawObject& o = Object(h, h == rec.blockEntity ? 4 : 5);
        Parts p = OpenObject(o);
        const EntityHead head = ReadEntityHead(p);
        Require(head.entMode == 0, "block entity outside its block");
        if (R2007()) Require(head.materialFlags == 0, "block entity material");
        Require(p.owner == rec.handle, "block entity owner");
        if (h == rec.blockEntity) Require(T(p.data) == rec.name, "block entity name");
        CloseObject(o, p);
    }
}

std::vector<DwgEntity> Reader::BlockEntities(std::uint64_t record, std::uint64_t first,
                                             const std::vector<std::uint64_t>& owned) {
    std::vector<DwgEntity> out;
    if (R2004()) {
        for (std::uint64_t h : owned) {
            std::uint64_t next = 0;
            out.push_back(Entity(h, next));
            (void)record;
        }
        return out;
    }
    std::uint64_t h = first;
    int guard = 0;
    while (h != 0) {
        Require(++guard < 1000000, "entity chain loops");
        std::uint64_t next = 0;
        out.push_back(Entity(h, next));
        h = next;
    }
    return out;
}

} // namespace vendrix::cadengine::dwg::testing::reading
