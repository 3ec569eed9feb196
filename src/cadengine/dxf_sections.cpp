// The BLOCKS, ENTITIES, OBJECTS and HEADER sections of the DXF output.
#include "cadengine/dxf_output.h"

#include "cadengine/dimension.h"

namespace vendrix::cadengine::dxf {

// Type, handle, owning record, paper space flag and layer of a block's begin or end, with its subclass.
void Writer::BlockHead(Out& o, const char* type, Handle h, Handle record, bool paper, const char* subclass) {
    // Every block begin and end is put on layer 0 and names its block record as owner through 330.
    // Only paper-space blocks get the 67 flag; model-space blocks leave it out.
    o.Str(0, type);
    o.Hex(5, h);
    o.Hex(330, record);
    o.Str(100, "AcDbEntity");
    if (paper) o.Int(67, 1);
    o.Str(8, "0");
    o.Str(100, subclass);
}

// The name is written twice, as code 2 and as code 3, followed by an empty 1. Blocks passes a
// flags value of 1 for the anonymous dimension blocks and 0 for all others.
void Writer::BlockBegin(Out& o, Handle h, Handle record, const std::string& name, Point base, int flags, bool paper) {
    BlockHead(o, "BLOCK", h, record, paper, "AcDbBlockBegin");
    o.Text(2, name);
    o.Int(70, flags);
    o.Pt(10, base);
    o.Text(3, name);
    o.Str(1, "");
}

void Writer::BlockEnd(Out& o, Handle h, Handle record, bool paper) {
    BlockHead(o, "ENDBLK", h, record, paper, "AcDbBlockEnd");
}

void Writer::Blocks(Out& o) {
    o.Str(0, "SECTION");
    o.Str(2, "BLOCKS");
    // The two layout blocks come first, under their fixed handles, with nothing between begin and
    // end; model-space entities go in the ENTITIES section instead.
    BlockBegin(o, H::ModelBlock, H::ModelRecord, "*Model_Space", {}, 0, false);
    BlockEnd(o, H::ModelEnd, H::ModelRecord, false);
    BlockBegin(o, H::PaperBlock, H::PaperRecord, "*Paper_Space", {}, 0, true);
    BlockEnd(o, H::PaperEnd, H::PaperRecord, true);
    // blocks holds the named blocks first and then the dimension geometry blocks, in the order
    // AssignHandles added them. So the *D names written here are the same names kept in
    // dimBlockName.
    for (const BlockOut& b : blocks) {
        // A dimension block has no Block, so its base point is the origin.
        BlockBegin(o, b.begin, b.record, b.name, b.block ? b.block->base : Point{}, b.anonymous ? 1 : 0, false);
        if (b.block) {
            // Erased entities of a named block are skipped, and each written entity names the
            // block's record handle as its owner.
            for (const Entity* e : b.block->entities)
                if (!e->erased) WriteEntity(o, *e, b.record);
        } else {
            // A dimension block's content is made here by DimensionParts from the drawing and the
            // dimension entity, and each part is written with the block record as owner.
            for (const Entity& part : DimensionParts(d, *b.dimension)) WriteEntity(o, part, b.record);
        }
        BlockEnd(o, b.end, b.record, false);
    }
    o.Str(0, "ENDSEC");
}

void Writer::Entities(Out& o) {
    o.Str(0, "SECTION");
    o.Str(2, "ENTITIES");
    for (const Entity* e : d.ModelEntities()) WriteEntity(o, *e, H::ModelRecord);
    o.Str(0, "ENDSEC");
}

// Type, handle, the owner as reactor and as owner, and the first subclass of an object.
void Writer::ObjectHead(Out& o, const char* type, Handle h, Handle owner, const char* subclass) {
    o.Str(0, type);
    o.Hex(5, h);
    // The root dictionary is passed owner 0. It then gets no reactor group, but the 330 below is
    // still written, as 0.
    if (owner) {
        o.Str(102, "{ACAD_REACTORS");
        o.Hex(330, owner);
        o.Str(102, "}");
    }
    o.Hex(330, owner);
    o.Str(100, subclass);
}

void Writer::Dictionary(Out& o, Handle h, Handle owner, const std::vector<std::pair<std::string, Handle>>& items) {
    ObjectHead(o, "DICTIONARY", h, owner, "AcDbDictionary");
    // Code 281 appears only in 2000 files; R14 dictionaries carry just their name and handle
    // pairs.
    if (r2000()) o.Int(281, 1);
    for (const auto& [name, handle] : items) {
        o.Text(3, name);
        o.Hex(350, handle);
    }
}

void Writer::MlineStyleObject(Out& o, Handle h, const std::string& name, const std::vector<MlineElement>& elements) {
    // Each MLINESTYLE is owned by the ACAD_MLINESTYLE dictionary. The 71 count equals the number
    // of 49/62/6 triples that follow, because the loop writes exactly one triple per element.
    ObjectHead(o, "MLINESTYLE", h, H::MlineStyleDict, "AcDbMlineStyle");
    o.Text(2, name);
    o.Int(70, 0);
    o.Str(3, "");
    o.Int(62, 256);
    o.Real(51, 90.0);
    o.Real(52, 90.0);
    o.Int(71, static_cast<long long>(elements.size()));
    for (const MlineElement& el : elements) {
        o.Real(49, el.offset);
        o.Int(62, el.color);
        o.Str(6, "BYLAYER");
    }
}

void Writer::LayoutObject(Out& o, Handle h, const char* name, int order, Handle record, bool paper) {
    // Layouts are written only for 2000 files, and both are owned by the layout dictionary. The
    // closing 330 links back to the model or paper block record, and BlockRecordTable links that
    // record to this layout through 340.
    ObjectHead(o, "LAYOUT", h, H::LayoutDict, "AcDbPlotSettings");
    o.Str(1, "");
    o.Str(2, "none_device");
    o.Str(4, "");
    o.Str(6, "");
    for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}) o.Real(c, 0.0);
    o.Real(140, 0.0);
    o.Real(141, 0.0);
    o.Real(142, 1.0);
    o.Real(143, 1.0);
    o.Int(70, paper ? 688 : 1712);
    o.Int(72, 1);
    o.Int(73, 0);
    o.Int(74, 5);
    o.Str(7, "");
    o.Int(75, 16);
    o.Real(147, 1.0);
    o.Real(148, 0.0);
    o.Real(149, 0.0);
    o.Str(100, "AcDbLayout");
    o.Str(1, name);
    o.Int(70, 1);
    o.Int(71, order);
    o.Pt2(10, {0, 0});
    // The 420 by 297 limits agree with $LIMMAX in Header.
    o.Pt2(11, {420, 297});
    o.Pt(12, {0, 0});
    o.Pt(14, {0, 0});
    o.Pt(15, {0, 0});
    o.Real(146, 0.0);
    o.Pt(13, {0, 0});
    o.Pt(16, {1, 0});
    o.Pt(17, {0, 1});
    o.Int(76, 0);
    o.Hex(330, record);
}

void Writer::Objects(Out& o) {
    o.Str(0, "SECTION");
    o.Str(2, "OBJECTS");
    // Root entries go in the order ACAD_GROUP, ACAD_LAYOUT (2000 only), ACAD_MLINESTYLE. The group
    // dictionary below is written with no entries.
    std::vector<std::pair<std::string, Handle>> root = {{"ACAD_GROUP", H::GroupDict}};
    if (r2000()) root.push_back({"ACAD_LAYOUT", H::LayoutDict});
    root.push_back({"ACAD_MLINESTYLE", H::MlineStyleDict});
    Dictionary(o, H::RootDict, 0, root);
    Dictionary(o, H::GroupDict, H::RootDict, {});
    if (r2000()) Dictionary(o, H::LayoutDict, H::RootDict, {{"Layout1", H::PaperLayout}, {"Model", H::ModelLayout}});
    std::vector<std::pair<std::string, Handle>> styles;
    // When the drawing has no style called Standard, one is made up under H::StandardMline, with
    // elements at +0.5 and -0.5 and color 256. A drawing style whose name AssignHandles matched
    // against Standard was given that same fixed handle there.
    bool hasStandard = d.FindMlineStyle("Standard") != nullptr;
    if (!hasStandard) styles.push_back({"Standard", H::StandardMline});
    for (const auto& s : d.MlineStyles()) styles.push_back({s->name, mlineHandle.at(s.get())});
    Dictionary(o, H::MlineStyleDict, H::RootDict, styles);
    if (!hasStandard) MlineStyleObject(o, H::StandardMline, "Standard", {{0.5, 256}, {-0.5, 256}});
    for (const auto& s : d.MlineStyles()) {
        // A style with no elements is written with one default-constructed element, so its 71
        // count is never zero.
        std::vector<MlineElement> el = s->elements.empty() ? std::vector<MlineElement>{MlineElement{}} : s->elements;
        MlineStyleObject(o, mlineHandle.at(s.get()), s->name, el);
    }
    if (r2000()) {
        LayoutObject(o, H::PaperLayout, "Layout1", 1, H::PaperRecord, true);
        LayoutObject(o, H::ModelLayout, "Model", 0, H::ModelRecord, false);
    }
    o.Str(0, "ENDSEC");
}

void Writer::Header(Out& o) {
    o.Str(0, "SECTION");
    o.Str(2, "HEADER");
    o.Str(9, "$ACADVER");
    // The version string here and each later r2000() branch decide which variables and codes the
    // header carries.
    o.Str(1, r2000() ? "AC1015" : "AC1014");
    o.Str(9, "$ACADMAINTVER");
    o.Int(70, r2000() ? 6 : 9);
    o.Str(9, "$DWGCODEPAGE");
    o.Str(3, "ANSI_1252");
    o.Str(9, "$INSBASE");
    o.Pt(10, {0, 0});
    Box ext = extents;
    // Empty extents become a box with all four values 0, so $EXTMIN and $EXTMAX are both the
    // origin.
    if (ext.empty) ext = Box{0, 0, 0, 0, false};
    o.Str(9, "$EXTMIN");
    o.Pt(10, {ext.minX, ext.minY});
    o.Str(9, "$EXTMAX");
    o.Pt(10, {ext.maxX, ext.maxY});
    o.Str(9, "$LIMMIN");
    o.Pt2(10, {0, 0});
    o.Str(9, "$LIMMAX");
    o.Pt2(10, {420, 297});
    o.Str(9, "$LTSCALE");
    o.Real(40, 1.0);
    o.Str(9, "$TEXTSIZE");
    o.Real(40, d.current.textHeight);
    o.Str(9, "$CLAYER");
    o.Text(8, LayerName(d.current.layer));
    o.Str(9, "$CELTYPE");
    o.Str(6, "ByLayer");
    o.Str(9, "$TEXTSTYLE");
    o.Text(7, TextStyleName(d.current.textStyle));
    o.Str(9, "$DIMSTYLE");
    o.Text(2, d.current.dimStyle ? d.current.dimStyle->name : "Standard");
    // With no current dimension style, the $DIM variables come from a default-constructed
    // DimStyle, and the name written above is Standard.
    static const DimStyle kDefaultDimStyle;
    const DimStyle& dim = d.current.dimStyle ? *d.current.dimStyle : kDefaultDimStyle;
    for (const DimVar& var : DimVars(dim)) {
        // The variables flagged since2000 ($DIMADEC, $DIMAZIN, $DIMDSEP) are left out of R14
        // headers, the same filter DimStyleTable applies. Each variable is written under its
        // header code rather than its record code.
        if (var.since2000 && !r2000()) continue;
        o.Str(9, var.name);
        if (var.integer)
            o.Int(var.headerCode, static_cast<long long>(var.value));
        else
            o.Real(var.headerCode, var.value);
    }
    // $DIMTXSTY uses the dimension style's own text style when its id is set and found. Otherwise
    // it uses the current text style, and Standard when that is null as well.
    const TextStyle* dimText = dim.textStyleId ? d.TextStyleById(dim.textStyleId) : nullptr;
    o.Str(9, "$DIMTXSTY");
    o.Text(7, TextStyleName(dimText ? dimText : d.current.textStyle));
    o.Str(9, "$CMLSTYLE");
    o.Text(2, d.current.mlineStyle ? d.current.mlineStyle->name : "Standard");
    o.Str(9, "$LUNITS");
    o.Int(70, 2);
    o.Str(9, "$LUPREC");
    o.Int(70, 2);
    // Made anew at each save, as the DWG files are: created and updated now.
    o.Str(9, "$TDCREATE");
    // Both dates hold the same moment, which WriteDxfString takes once before any section is
    // written.
    o.Real(40, saved.Fractional());
    o.Str(9, "$TDUPDATE");
    o.Real(40, saved.Fractional());
    o.Str(9, "$MEASUREMENT");
    o.Int(70, 1);
    if (r2000()) {
        o.Str(9, "$INSUNITS");
        o.Int(70, 5); // centimetres
    }
    o.Str(9, "$HANDSEED");
    // Header runs after the body has been built, so next already counts every handle that New gave
    // out.
    o.Hex(5, next);
    o.Str(0, "ENDSEC");
}

} // namespace vendrix::cadengine::dxf
