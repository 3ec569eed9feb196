// The test reader's header variables: the settings, dates, current styles, user coordinate
// systems, table controls and dimension variables, as each release stores them.
#include "dwg_file_reader.h"

namespace vendrix::cadengine::dwg::testing::reading {

void Reader::HeaderVariables(const std::vector<std::uint8_t>& data) {
    BitReader b(data.data(), data.size());
    // 2007 on: the size in bits up to the handles, then data, string stream, handles.
    const std::size_t end = R2007() ? b.RL() : 0;
    std::size_t stringsEnd = 0;
    const std::size_t dataStop = R2007() ? StringStream(data.data(), data.size(), end, stringsEnd) : 0;
    BitReader strings(data.data(), data.size(), dataStop), hs(data.data(), data.size(), end);
    strings_ = &strings;
    BitReader& handles = R2007() ? hs : b;
    HeaderSettings(b, handles);
    HeaderDatesAndCurrentStyles(b, handles);
    HeaderUcs(b, handles, false);
    HeaderUcs(b, handles, true);
    DimensionVariables(b, &handles, r_.header.dim);
    HeaderTableControls(b, handles);
    if (R2007()) HeaderRenderSettings(b, handles);
    for (int k = 0; k < 4; ++k) b.BS();
    Require(!b.Overrun() && !handles.Overrun() && !strings.Overrun(), "header variables: read past the end");
    if (R2007()) {
        Require(b.Position() == dataStop, "header variables: data ends at " + std::to_string(b.Position()) +
                                              ", the string stream starts at " + std::to_string(dataStop));
        Require(strings.Position() == stringsEnd, "header variables: string stream not read to its end");
    }
    Require(data.size() * 8 - handles.Position() < 8,
            "header variables: " + std::to_string(data.size() * 8 - handles.Position()) + " bits left over");
    strings_ = nullptr;
}

// Settings, flags and sizes, up to the line type scale and text height the drawing keeps.
void Reader::HeaderSettings(BitReader& b, BitReader& handles) {
    for (int k = 0; k < 4; ++k) b.BD();
    for (int k = 0; k < 4; ++k) T(b);
    b.BL();
    b.BL();
    const bool r14 = !R2000();
    if (r14) b.BS();
    if (!R2004()) handles.H();
    b.B();
    b.B();
    if (r14) b.B();
    for (int k = 0; k < 7; ++k) b.B();
    if (r14) b.B();
    if (R2004()) b.B();
    for (int k = 0; k < 4; ++k) b.B();
    if (r14) {
        b.B();
        b.B();
    }
    b.B();
    b.B();
    if (r14) b.B();
    for (int k = 0; k < 3; ++k) b.B();
    if (r14) b.B();
    b.B();
    b.B();
    b.BS();
    if (r14) b.BS();
    for (int k = 0; k < 5; ++k) b.BS();
    if (r14) b.BS();
    b.BS();
    if (r14) b.BS();
    b.BS();
    if (r14) b.BS();
    if (R2004()) {
        b.BL();
        b.BL();
        b.BL();
    }
    for (int k = 0; k < 19; ++k) b.BS();
    r_.drawing.lineTypeScale = b.BD();
    r_.drawing.textHeight = b.BD();
    for (int k = 0; k < 19; ++k) b.BD();
}

// The menu name, the dates, the handle seed and the current layer and styles.
void Reader::HeaderDatesAndCurrentStyles(BitReader& b, BitReader& handles) {
    T(b); // MENUNAME
    // TDCREATE, TDUPDATE: Julian day and milliseconds.
    r_.header.created.day = b.BL();
    r_.header.created.milliseconds = b.BL();
    r_.header.updated.day = b.BL();
    r_.header.updated.milliseconds = b.BL();
    if (R2004()) {
        b.BL();
        b.BL();
        b.BL();
    }
    for (int k = 0; k < 4; ++k) b.BL();
    Cmc(b);
    HandleRef seed = b.H(); // in the data, also in 2007
    r_.handSeed = seed.value;
    hh_.clayer = handles.H().value;
    hh_.textStyle = handles.H().value;
    handles.H(); // CELTYPE
    if (R2007()) handles.H(); // CMATERIAL
    hh_.dimStyle = handles.H().value;
    handles.H(); // CMLSTYLE
    if (R2000()) b.BD();
}

// One user coordinate system; the second one holds the extents of the drawing.
void Reader::HeaderUcs(BitReader& b, BitReader& handles, bool keepExtents) {
    b.BD3();
    Point3 lo = b.BD3();
    Point3 hi = b.BD3();
    if (keepExtents) {
        r_.drawing.extMin = {lo.x, lo.y};
        r_.drawing.extMax = {hi.x, hi.y};
    }
    b.RD();
    b.RD();
    b.RD();
    b.RD();
    b.BD();
    b.BD3();
    b.BD3();
    b.BD3();
    handles.H();
    if (R2000()) {
        handles.H();
        b.BS();
        handles.H();
        for (int k = 0; k < 6; ++k) b.BD3();
    }
}

// The table controls, the named object dictionary and the layout blocks.
void Reader::HeaderTableControls(BitReader& b, BitReader& handles) {
    hh_.blockControl = handles.H().value;
    hh_.layerControl = handles.H().value;
    hh_.styleControl = handles.H().value;
    hh_.lineTypeControl = handles.H().value;
    handles.H();
    handles.H();
    handles.H();
    handles.H();
    hh_.dimStyleControl = handles.H().value;
    if (!R2004()) handles.H();
    handles.H();
    handles.H();
    hh_.namedObjects = handles.H().value;
    if (R2000()) {
        b.BS();
        b.BS();
        T(b);
        T(b);
        handles.H();
        handles.H();
        handles.H();
    }
    if (R2004()) {
        handles.H();
        handles.H();
    }
    if (R2007()) handles.H(); // visual styles
    if (R2000()) {
        b.BL();
        b.BS();
        std::uint16_t psType = b.BS();
        if (psType == 3) handles.H();
        T(b);
        T(b);
    }
    if (R2004()) {
        for (int k = 0; k < 6; ++k) b.RC();
        b.BS();
        b.BS();
        b.RC();
        b.RC();
        T(b);
    }
    hh_.paperSpace = handles.H().value;
    hh_.modelSpace = handles.H().value;
    handles.H();
    handles.H();
    handles.H();
}

// Camera, lofting, sun and shadow settings.
void Reader::HeaderRenderSettings(BitReader& b, BitReader& handles) {
    b.B();
    b.BL();
    b.BL();
    for (int k = 0; k < 6; ++k) b.BD();
    b.RC();
    b.RC();
    for (int k = 0; k < 6; ++k) b.BD();
    b.BS();
    b.RC();
    for (int k = 0; k < 3; ++k) b.BD();
    b.BL();
    for (int k = 0; k < 4; ++k) b.RC();
    b.B();
    Cmc(b);
    for (int k = 0; k < 3; ++k) handles.H();
    b.RC();
    b.BD();
}

// The dimension variables in the order the published DWG description gives for each release:
// release 13 and 14 open with flags and short counts that 2000 moved further on.
void Reader::DimensionVariables(BitReader& b, BitReader* inlineHandles, DwgDimStyle& s) {
    if (R2000()) {
        T(b); // DIMPOST
        T(b); // DIMAPOST
    } else {
        LeadingDimensionFlags(b, inlineHandles, s);
    }
    DimensionSizes(b, s);
    DimensionColoursAndUnits(b, inlineHandles, s);
}

// Release 13 and 14 open the dimension variables with their flags, decimals and units.
void Reader::LeadingDimensionFlags(BitReader& b, BitReader* inlineHandles, DwgDimStyle& s) {
    b.B(); // DIMTOL
    b.B(); // DIMLIM
    s.textInside = b.B();  // DIMTIH
    s.textOutside = b.B(); // DIMTOH
    b.B(); // DIMSE1
    b.B(); // DIMSE2
    b.B(); // DIMALT
    b.B(); // DIMTOFL
    b.B(); // DIMSAH
    b.B(); // DIMTIX
    b.B(); // DIMSOXD
    b.RC(); // DIMALTD
    s.zeroSuppression = b.RC(); // DIMZIN
    b.B();  // DIMSD1
    b.B();  // DIMSD2
    b.RC(); // DIMTOLJ
    b.RC(); // DIMJUST
    b.RC(); // DIMFIT
    b.B();  // DIMUPT
    b.RC(); // DIMTZIN
    b.RC(); // DIMALTZ
    b.RC(); // DIMALTTZ
    s.textVertical = b.RC(); // DIMTAD
    b.BS(); // DIMUNIT
    b.BS(); // DIMAUNIT
    s.decimals = b.BS(); // DIMDEC
    b.BS(); // DIMTDEC
    b.BS(); // DIMALTU
    b.BS(); // DIMALTTD
    if (inlineHandles) hh_.dimTextStyle = inlineHandles->H().value; // DIMTXSTY
}

// The sizes and offsets, with the flags 2000 keeps among them; up to 14 the suffixes and arrow
// blocks follow them.
void Reader::DimensionSizes(BitReader& b, DwgDimStyle& s) {
    const bool r13to14 = !R2000();
    b.BD();                 // DIMSCALE
    s.arrowSize = b.BD();   // DIMASZ
    s.extOffset = b.BD();   // DIMEXO
    b.BD();                 // DIMDLI
    s.extBeyond = b.BD();   // DIMEXE
    s.round = b.BD();       // DIMRND
    b.BD();                 // DIMDLE
    b.BD();                 // DIMTP
    b.BD();                 // DIMTM
    if (R2007()) {
        b.BD(); // DIMFXL
        b.BD(); // DIMJOGANG
        b.BS(); // DIMTFILL
        Cmc(b); // DIMTFILLCLR
    }
    if (R2000()) {
        b.B(); // DIMTOL
        b.B(); // DIMLIM
        s.textInside = b.B();  // DIMTIH
        s.textOutside = b.B(); // DIMTOH
        b.B(); // DIMSE1
        b.B(); // DIMSE2
        s.textVertical = b.BS();           // DIMTAD
        s.zeroSuppression = b.BS();        // DIMZIN
        s.angularZeroSuppression = b.BS(); // DIMAZIN
    }
    if (R2007()) b.BS(); // DIMARCSYM
    s.textHeight = b.BD(); // DIMTXT
    b.BD();                // DIMCEN
    s.tickSize = b.BD();   // DIMTSZ
    b.BD();                // DIMALTF
    b.BD();                // DIMLFAC
    b.BD();                // DIMTVP
    b.BD();                // DIMTFAC
    s.textGap = b.BD();    // DIMGAP
    if (r13to14) {
        T(b); // DIMPOST
        T(b); // DIMAPOST
        T(b); // DIMBLK
        T(b); // DIMBLK1
        T(b); // DIMBLK2
    } else {
        b.BD(); // DIMALTRND
        b.B();  // DIMALT
        b.BS(); // DIMALTD
        b.B();  // DIMTOFL
        b.B();  // DIMSAH
        b.B();  // DIMTIX
        b.B();  // DIMSOXD
    }
}

// The colours, then (2000 on) decimals, units and fitting, and the header's handles.
void Reader::DimensionColoursAndUnits(BitReader& b, BitReader* inlineHandles, DwgDimStyle& s) {
    s.dimLineColor = Cmc(b); // DIMCLRD
    s.extLineColor = Cmc(b); // DIMCLRE
    s.textColor = Cmc(b);    // DIMCLRT
    if (R2000()) {
        s.angularDecimals = b.BS(); // DIMADEC
        s.decimals = b.BS();        // DIMDEC
        b.BS();                     // DIMTDEC
        b.BS();                     // DIMALTU
        b.BS();                     // DIMALTTD
        b.BS();                     // DIMAUNIT
        b.BS();                     // DIMFRAC
        b.BS();                     // DIMLUNIT
        s.decimalSeparator = static_cast<char>(b.BS()); // DIMDSEP
        b.BS();                     // DIMTMOVE
        b.BS();                     // DIMJUST
        b.B();                      // DIMSD1
        b.B();                      // DIMSD2
        b.BS();                     // DIMTOLJ
        b.BS();                     // DIMTZIN
        b.BS();                     // DIMALTZ
        b.BS();                     // DIMALTTZ
        b.B();                      // DIMUPT
        b.BS();                     // DIMATFIT
    }
    if (R2007()) b.B(); // DIMFXLON
    if (R2000() && inlineHandles) {
        hh_.dimTextStyle = inlineHandles->H().value; // DIMTXSTY
        inlineHandles->H();                          // DIMLDRBLK
        inlineHandles->H();                          // DIMBLK
        inlineHandles->H();                          // DIMBLK1
        inlineHandles->H();                          // DIMBLK2
        if (R2007()) {
            inlineHandles->H(); // DIMLTYPE
            inlineHandles->H(); // DIMLTEX1
            inlineHandles->H(); // DIMLTEX2
        }
    }
    if (R2000()) {
        b.BS(); // DIMLWD
        b.BS(); // DIMLWE
    }
}

} // namespace vendrix::cadengine::dwg::testing::reading
