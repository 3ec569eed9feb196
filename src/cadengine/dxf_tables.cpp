// The TABLES section of the DXF output: viewport, line types, layers, text styles, application
// names, dimension styles and block records.
#include "cadengine/dxf_output.h"

#include <algorithm>

namespace vendrix::cadengine::dxf {

void Writer::Tables(Out& o) {
    o.Str(0, "SECTION");
    o.Str(2, "TABLES");
    ViewportTable(o);
    LineTypeTable(o);
    LayerTable(o);
    TextStyleTable(o);
    // VIEW and UCS are written with a count of 0 and no records. APPID holds only the ACAD record
    // under its fixed handle.
    TableHead(o, "VIEW", H::ViewTable, 0);
    o.Str(0, "ENDTAB");
    TableHead(o, "UCS", H::UcsTable, 0);
    o.Str(0, "ENDTAB");
    TableHead(o, "APPID", H::AppidTable, 1);
    RecordHead(o, "APPID", H::AppidAcad, H::AppidTable, "AcDbRegAppTableRecord");
    o.Str(2, "ACAD");
    o.Int(70, 0);
    o.Str(0, "ENDTAB");
    DimStyleTable(o);
    BlockRecordTable(o);
    o.Str(0, "ENDSEC");
}

void Writer::TableHead(Out& o, const char* name, Handle h, std::size_t count) {
    o.Str(0, "TABLE");
    o.Str(2, name);
    o.Hex(5, h);
    // A table has no owner, so its 330 is 0. The 70 count is worked out by each caller to match
    // the records it then writes.
    o.Hex(330, 0);
    o.Str(100, "AcDbSymbolTable");
    o.Int(70, static_cast<long long>(count));
}

void Writer::RecordHead(Out& o, const char* type, Handle h, Handle table, const char* subclass, int handleCode) {
    o.Str(0, type);
    // handleCode is 5 for every record except DIMSTYLE records, which pass 105.
    o.Hex(handleCode, h);
    o.Hex(330, table);
    o.Str(100, "AcDbSymbolTableRecord");
    o.Str(100, subclass);
}

// The active viewport, looking at the drawing's extents.
void Writer::ViewportTable(Out& o) {
    TableHead(o, "VPORT", H::VportTable, 1);
    Box ext = extents;
    // An empty drawing gets a 0..100 box, so its view centre is (50,50). Extents of 0..200 by
    // 0..50 give a centre of (100,25).
    if (ext.empty) ext = Box{0, 0, 100, 100, false};
    RecordHead(o, "VPORT", H::VportActive, H::VportTable, "AcDbViewportTableRecord");
    o.Str(2, "*Active");
    o.Int(70, 0);
    o.Pt2(10, {0, 0});
    o.Pt2(11, {1, 1});
    o.Pt2(12, {(ext.minX + ext.maxX) / 2, (ext.minY + ext.maxY) / 2});
    o.Pt2(13, {0, 0});
    o.Pt2(14, {10, 10});
    o.Pt2(15, {10, 10});
    o.Pt(16, {0, 0});
    o.Real(36, 1.0);
    o.Pt(17, {0, 0});
    // The view height is the extents height plus a tenth, with a floor of 1. A height of 50 gives
    // 55, a flat drawing gives 1.1, and an empty one gives 110.
    o.Real(40, std::max(ext.maxY - ext.minY, 1.0) * 1.1);
    o.Real(41, 1.5);
    o.Real(42, 50.0);
    o.Real(43, 0.0);
    o.Real(44, 0.0);
    o.Real(50, 0.0);
    o.Real(51, 0.0);
    o.Int(71, 0);
    o.Int(72, 1000);
    o.Int(73, 1);
    o.Int(74, 3);
    o.Int(75, 0);
    o.Int(76, 0);
    o.Int(77, 0);
    o.Int(78, 0);
    o.Str(0, "ENDTAB");
}

void Writer::LineTypeTable(Out& o) {
    // The count adds 2 for the ByBlock and ByLayer records, which are written before the drawing's
    // own line types.
    TableHead(o, "LTYPE", H::LtypeTable, d.LineTypes().size() + 2);
    auto ltype = [&](Handle h, const std::string& name, const std::string& desc, const std::vector<double>& pat) {
        RecordHead(o, "LTYPE", h, H::LtypeTable, "AcDbLinetypeTableRecord");
        o.Text(2, name);
        o.Int(70, 0);
        o.Text(3, desc);
        o.Int(72, 65);
        o.Int(73, static_cast<long long>(pat.size()));
        // Code 40 is the sum of the absolute dash lengths, so the pattern {0.5, -0.25} gives 0.75.
        // An empty pattern gives 0 and writes no 49 entries.
        double total = 0;
        for (double x : pat) total += std::fabs(x);
        o.Real(40, total);
        for (double x : pat) {
            o.Real(49, x);
            o.Int(74, 0);
        }
    };
    ltype(H::LtByBlock, "ByBlock", "", {});
    ltype(H::LtByLayer, "ByLayer", "", {});
    for (const auto& lt : d.LineTypes())
        ltype(ltHandle.at(lt.get()), lt->name, lt.get() == d.Continuous() ? "Solid line" : lt->description, lt->pattern);
    o.Str(0, "ENDTAB");
}

void Writer::LayerTable(Out& o) {
    TableHead(o, "LAYER", H::LayerTable, d.Layers().size());
    for (const auto& l : d.Layers()) {
        RecordHead(o, "LAYER", layerHandle.at(l.get()), H::LayerTable, "AcDbLayerTableRecord");
        o.Text(2, l->name);
        // Locked layers get flag 4; no other layer flag is written.
        o.Int(70, l->locked ? 4 : 0);
        // Colors outside 1..255 become 7. A hidden layer is written with its color negated, so a
        // hidden layer of color 3 gives -3.
        int color = (l->color >= 1 && l->color <= 255) ? l->color : 7;
        o.Int(62, l->visible ? color : -color);
        o.Text(6, l->lineType ? l->lineType->name : "Continuous");
        if (r2000()) {
            o.Int(290, 1);
            // A line weight of 0 or below is written as -3.
            o.Int(370, l->lineWeight > 0 ? l->lineWeight : -3);
        }
    }
    o.Str(0, "ENDTAB");
}

void Writer::TextStyleTable(Out& o) {
    // When no style is called Standard, a Standard record is made up under H::StyleStandard and
    // the count rises by 1. TextStyleHandle falls back to that same handle.
    bool hasStandard = d.FindTextStyle("Standard") != nullptr;
    TableHead(o, "STYLE", H::StyleTable, d.TextStyles().size() + (hasStandard ? 0 : 1));
    auto style = [&](Handle h, const std::string& name) {
        RecordHead(o, "STYLE", h, H::StyleTable, "AcDbTextStyleTableRecord");
        o.Text(2, name);
        o.Int(70, 0);
        o.Real(40, 0.0);
        o.Real(41, 1.0);
        o.Real(50, 0.0);
        o.Int(71, 0);
        o.Real(42, 2.5);
        // The program's font files are its own; CAD programs get their plain default font.
        o.Str(3, "txt");
        o.Str(4, "");
    };
    if (!hasStandard) style(H::StyleStandard, "Standard");
    for (const auto& s : d.TextStyles()) style(styleHandle.at(s.get()), s->name);
    o.Str(0, "ENDTAB");
}

void Writer::DimStyleTable(Out& o) {
    bool hasDimStandard = d.FindDimStyle("Standard") != nullptr;
    std::size_t dimCount = d.DimStyles().size() + (hasDimStandard ? 0 : 1);
    TableHead(o, "DIMSTYLE", H::DimstyleTable, dimCount);
    o.Str(100, "AcDbDimStyleTable");
    // The DIMSTYLE table repeats its record count in 71, after its own subclass marker.
    o.Int(71, static_cast<long long>(dimCount));
    // kStandard is a default DimStyle named Standard. It is built once and written only when the
    // drawing has no Standard dimension style.
    static const DimStyle kStandard = [] {
        DimStyle s;
        s.name = "Standard";
        return s;
    }();
    auto dimstyle = [&](Handle h, const DimStyle& s) {
        RecordHead(o, "DIMSTYLE", h, H::DimstyleTable, "AcDbDimStyleTableRecord", 105);
        o.Text(2, s.name);
        o.Int(70, 0);
        for (const DimVar& var : DimVars(s)) {
            if (var.since2000 && !r2000()) continue;
            if (var.integer)
                o.Int(var.code, static_cast<long long>(var.value));
            else
                o.Real(var.code, var.value);
        }
        // Code 340 points at the style's text style. It falls back to H::StyleStandard when the id
        // is 0 or the style found is not in styleHandle.
        o.Hex(340, TextStyleHandle(s.textStyleId ? d.TextStyleById(s.textStyleId) : nullptr));
    };
    if (!hasDimStandard) dimstyle(H::DimStandard, kStandard);
    for (const auto& s : d.DimStyles()) dimstyle(dimHandle.at(s.get()), *s);
    o.Str(0, "ENDTAB");
}

void Writer::BlockRecordTable(Out& o) {
    // The count adds 2 for the model and paper records, on top of the named and dimension blocks.
    TableHead(o, "BLOCK_RECORD", H::BlockRecordTable, blocks.size() + 2);
    auto blockRecord = [&](Handle h, const std::string& name, Handle layout) {
        RecordHead(o, "BLOCK_RECORD", h, H::BlockRecordTable, "AcDbBlockTableRecord");
        o.Text(2, name);
        if (r2000()) {
            // Only 2000 records link to a layout; named and dimension blocks pass 0 here.
            o.Hex(340, layout);
            o.Int(70, 0);
            o.Int(280, 1);
            o.Int(281, 0);
        }
    };
    blockRecord(H::ModelRecord, "*Model_Space", H::ModelLayout);
    blockRecord(H::PaperRecord, "*Paper_Space", H::PaperLayout);
    for (const BlockOut& b : blocks) blockRecord(b.record, b.name, 0);
    o.Str(0, "ENDTAB");
}

} // namespace vendrix::cadengine::dxf
