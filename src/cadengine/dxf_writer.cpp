// DXF output, AutoCAD R14 and 2000. The sections are written after every handle is known, the
// header last (it carries the handle seed) but placed first.
// The parts of the writer are in dxf_output.h; each section has its own file.
#include "cadengine/dxf_writer.h"
#include "cadengine/dxf_output.h"

#include "base/nomes.h"
#include "base/numeros.h"
#include "cadengine/file_save.h"

namespace vendrix::cadengine {

namespace dxf {

// The values of a dimension style as files carry them, in the DIMSTYLE record and, for the current
// style, as the header's $DIM variables, which some readers draw dimensions from.
std::vector<DimVar> DimVars(const DimStyle& s) {
    // Ticks depend on the first arrow only: an oblique first arrow sets $DIMTSZ to the arrow size,
    // and any other arrow gives 0.
    const bool ticks = s.arrows[0] == ArrowKind::Oblique;
    const int place = s.textPlace;
    const bool centred = place == static_cast<int>(DimTextPlace::CentredHorizontal);
    // A negative decimals count also sets trailing-zero suppression. With leading-zero suppression
    // and linearDecimals -1 this gives 4 | 8 = 12, and $DIMDEC falls back to 4.
    const int zin = (s.suppressLeadingZero ? 4 : 0) | (s.suppressTrailingZeros || s.linearDecimals < 0 ? 8 : 0);
    // The angular flags use 1 and 2 where the linear ones use 4 and 8.
    const int azin = (s.suppressLeadingZero ? 1 : 0) | (s.suppressTrailingZeros || s.angularDecimals < 0 ? 2 : 0);
    // Each entry gives the record code, then header code 40 for reals or 70 for integers.
    // $DIMSCALE is always 1, and $DIMGAP is a quarter of the text height, so a height of 2.5 gives
    // 0.625.
    return {
        {"$DIMSCALE", 40, 40, 1.0, false, false},
        {"$DIMASZ", 41, 40, s.arrowSize, false, false},
        {"$DIMEXO", 42, 40, s.extOffset, false, false},
        {"$DIMEXE", 44, 40, s.extBeyond, false, false},
        {"$DIMRND", 45, 40, s.round, false, false},
        {"$DIMTXT", 140, 40, s.textHeight, false, false},
        {"$DIMTSZ", 142, 40, ticks ? s.arrowSize : 0.0, false, false},
        {"$DIMGAP", 147, 40, s.textHeight * 0.25, false, false},
        {"$DIMTIH", 73, 70, centred ? 1.0 : 0.0, true, false},
        {"$DIMTOH", 74, 70, centred ? 1.0 : 0.0, true, false},
        {"$DIMTAD", 77, 70, place == static_cast<int>(DimTextPlace::AboveAligned) ? 1.0 : 0.0, true, false},
        {"$DIMZIN", 78, 70, static_cast<double>(zin), true, false},
        {"$DIMCLRD", 176, 70, static_cast<double>(s.dimLineColor), true, false},
        {"$DIMCLRE", 177, 70, static_cast<double>(s.extLineColor), true, false},
        {"$DIMCLRT", 178, 70, static_cast<double>(s.textColor), true, false},
        {"$DIMDEC", 271, 70, static_cast<double>(s.linearDecimals < 0 ? 4 : s.linearDecimals), true, false},
        {"$DIMADEC", 179, 70, static_cast<double>(s.angularDecimals < 0 ? 4 : s.angularDecimals), true, true},
        {"$DIMAZIN", 79, 70, static_cast<double>(azin), true, true},
        {"$DIMDSEP", 278, 70, static_cast<double>(static_cast<unsigned char>(SeparadorDecimal())), true, true},
    };
}

void Writer::AssignHandles() {
    // New hands out handles in a fixed order: line types, layers, text styles, dimension styles,
    // mline styles, then blocks. Continuous, the default layer and styles matched to Standard take
    // fixed handles instead. Each map gets an entry for every drawing item, and the table writers'
    // at() calls depend on that.
    for (const auto& lt : d.LineTypes()) ltHandle[lt.get()] = lt.get() == d.Continuous() ? H::LtContinuous : New();
    for (const auto& l : d.Layers()) layerHandle[l.get()] = l.get() == d.DefaultLayer() ? H::LayerZero : New();
    for (const auto& s : d.TextStyles()) styleHandle[s.get()] = MesmoNome(s->name, "Standard") ? H::StyleStandard : New();
    for (const auto& s : d.DimStyles()) dimHandle[s.get()] = MesmoNome(s->name, "Standard") ? H::DimStandard : New();
    for (const auto& s : d.MlineStyles()) mlineHandle[s.get()] = MesmoNome(s->name, "Standard") ? H::StandardMline : New();
    for (const auto& b : d.Blocks()) {
        BlockOut o;
        o.name = b->name;
        o.block = b.get();
        // Each named block takes three handles in a row: record, begin and end.
        o.record = New();
        o.begin = New();
        o.end = New();
        // The index is taken before push_back, so it is the block's position in blocks.
        blockIndex[b.get()] = blocks.size();
        blocks.push_back(o);
    }
    // Dimension blocks are numbered *D1, *D2 and so on, first across model space and then through
    // each block in drawing order. Erased dimensions get no block.
    int n = 0;
    auto addDims = [&](const std::vector<Entity*>& list) {
        for (const Entity* e : list)
            if (!e->erased && e->Kind() == EntityKind::Dimension) {
                BlockOut o;
                o.name = "*D" + std::to_string(++n);
                o.dimension = e;
                o.anonymous = true;
                o.record = New();
                o.begin = New();
                o.end = New();
                dimBlockName[e] = o.name;
                blocks.push_back(o);
            }
    };
    addDims(d.ModelEntities());
    for (const auto& b : d.Blocks()) addDims(b->entities);
}

Handle Writer::TextStyleHandle(const TextStyle* s) const {
    auto it = styleHandle.find(s);
    return it == styleHandle.end() ? H::StyleStandard : it->second;
}

} // namespace dxf

std::string WriteDxfString(const Drawing& d, DxfVersion version) {
    dxf::Writer w(d, version);
    // Handles are assigned before any section is written, so tables, blocks and objects can look
    // them up with at().
    w.AssignHandles();
    w.extents = DrawingExtents(d);
    w.saved = JulianDateNow();
    dxf::Out body;
    // The reserve is 4096 bytes plus 160 per entity, so 100 entities reserve 20096 bytes.
    body.s.reserve(4096 + d.EntityCount() * 160);
    body.Str(0, "SECTION");
    body.Str(2, "CLASSES");
    body.Str(0, "ENDSEC");
    w.Tables(body);
    w.Blocks(body);
    w.Entities(body);
    w.Objects(body);
    body.Str(0, "EOF");
    // The header is built after the body, so $HANDSEED reads the final next, and it is then placed
    // before the body.
    dxf::Out head;
    w.Header(head);
    return head.s + body.s;
}

void WriteDxfFile(const Drawing& d, const std::string& path, DxfVersion version) {
    SaveDrawingFile(path, WriteDxfString(d, version));
}

} // namespace vendrix::cadengine
