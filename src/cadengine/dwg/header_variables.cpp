// The header variables section body: drawing settings, current styles and the handles of the
// tables, in the fixed order each version stores them.
#include "cadengine/dwg/header_variables.h"

#include "cadengine/dwg/dimension_variables.h"

#include "cadengine/dwg/object_builder.h"
#include "cadengine/dwg/r2007_streams.h"
#include "cadengine/dwg/text_encoding.h"

namespace vendrix::cadengine::dwg {

namespace {

class HeaderWriter {
public:
    HeaderWriter(const ObjectPlan& p, const DwgDrawing& d, BitWriter& w)
        : p_(p), d_(d), w_(AtLeast(p.version, DwgVersion::R2007) ? data_ : w), v_(p.version) {}
    void Write();
    // 2007 on: texts and handles in streams of their own after the data.
    void Join(BitWriter& out) const { out = SectionStreams(data_, strings_, handles_); }

private:
    const ObjectPlan& p_;
    const DwgDrawing& d_;
    BitWriter data_, strings_, handles_;
    BitWriter& w_;
    DwgVersion v_;

    bool R14() const { return !AtLeast(v_, DwgVersion::R2000); }
    bool R2000() const { return AtLeast(v_, DwgVersion::R2000); }
    bool R2004() const { return AtLeast(v_, DwgVersion::R2004); }
    bool R2007() const { return AtLeast(v_, DwgVersion::R2007); }
    void T(const std::string& s) { R2007() ? strings_.TU(Utf8ToUtf16(s)) : w_.TV(Utf8ToCp1252(s)); }
    void H(std::uint8_t code, std::uint64_t value) { (R2007() ? handles_ : w_).H(code, value); }
    void Color(int index) { WriteColor(w_, v_, index); }
    void ModesAndFlags();
    void SizesAndScales();
    void DatesAndCurrents();
    void Ucs(bool paper);
    void DimVariables();
    void TablesAndDictionaries();
    void RenderSettings();
};

void HeaderWriter::Ucs(bool paper) {
    const Xy lo = paper ? Xy{0, 0} : d_.extMin;
    const Xy hi = paper ? Xy{0, 0} : d_.extMax;
    w_.BD3({0, 0, 0});        // INSBASE
    w_.BD3({lo.x, lo.y, 0});  // EXTMIN
    w_.BD3({hi.x, hi.y, 0});  // EXTMAX
    w_.RD2(0, 0);             // LIMMIN
    w_.RD2(paper ? 12 : 420, paper ? 9 : 297); // LIMMAX
    w_.BD(0);                 // ELEVATION
    w_.BD3({0, 0, 0});        // UCSORG
    w_.BD3({1, 0, 0});        // UCSXDIR
    w_.BD3({0, 1, 0});        // UCSYDIR
    H(5, 0);               // UCSNAME
    if (R2000()) {
        H(5, 0); // UCSORTHOREF
        w_.BS(0);   // UCSORTHOVIEW
        H(5, 0); // UCSBASE
        for (int k = 0; k < 6; ++k) w_.BD3({0, 0, 0}); // orthographic origins
    }
}

// The current dimension style's values: readers that draw dimensions from the header get the
// program's sizes and number format.
void HeaderWriter::DimVariables() {
    const DwgDimStyle& s = p_.dimStyleTable[p_.currentDimStyle];
    std::uint64_t textStyle = p_.TextStyle(s.textStyle);
    DimensionVariableOutput out;
    out.text = [this](const std::string& t) { T(t); };
    out.color = [this](int index) { Color(index); };
    out.inlineHandles = [this](std::uint64_t style) {
        H(5, style); // DIMTXSTY
        if (R14()) return;
        for (int k = 0; k < 4; ++k) H(5, 0); // DIMLDRBLK, DIMBLK, DIMBLK1, DIMBLK2
        if (R2007())
            for (int k = 0; k < 3; ++k) H(5, 0); // DIMLTYPE, DIMLTEX1, DIMLTEX2
    };
    WriteDimensionVariables(w_, v_, s, textStyle ? textStyle : p_.textStyles.front(), out);
}

void HeaderWriter::Write() {
    ModesAndFlags();
    SizesAndScales();
    DatesAndCurrents();
    Ucs(true);
    Ucs(false);
    DimVariables();
    TablesAndDictionaries();
    if (R2007()) RenderSettings();
    for (int k = 0; k < 4; ++k) w_.BS(0);
}

// Units, modes and flags, up to PICKSTYLE.
void HeaderWriter::ModesAndFlags() {
    w_.BD(412148564080.0);
    w_.BD(1.0);
    w_.BD(1.0);
    w_.BD(1.0);
    T("m");
    T("");
    T("");
    T("");
    w_.BL(24);
    w_.BL(0);
    if (R14()) w_.BS(0);
    if (!R2004()) H(5, 0); // current viewport entity
    w_.B(true);  // DIMASO
    w_.B(true);  // DIMSHO
    if (R14()) w_.B(false); // DIMSAV
    w_.B(false); // PLINEGEN
    w_.B(false); // ORTHOMODE
    w_.B(true);  // REGENMODE
    w_.B(true);  // FILLMODE
    w_.B(false); // QTEXTMODE
    w_.B(true);  // PSLTSCALE
    w_.B(false); // LIMCHECK
    if (R14()) w_.B(false); // BLIPMODE
    if (R2004()) w_.B(false);
    w_.B(true);  // USRTIMER
    w_.B(false); // SKPOLY
    w_.B(false); // ANGDIR
    w_.B(false); // SPLFRAME
    if (R14()) {
        w_.B(true);  // ATTREQ
        w_.B(false); // ATTDIA
    }
    w_.B(false); // MIRRTEXT
    w_.B(true);  // WORLDVIEW
    if (R14()) w_.B(false); // WIREFRAME
    w_.B(true);  // TILEMODE
    w_.B(false); // PLIMCHECK
    w_.B(false); // VISRETAIN
    if (R14()) w_.B(false); // DELOBJ
    w_.B(false); // DISPSILH
    w_.B(false); // PELLIPSE
    w_.BS(0);    // PROXYGRAPHICS
    if (R14()) w_.BS(2); // DRAGMODE
    w_.BS(3);    // TREEDEPTH
    w_.BS(2);    // LUNITS
    w_.BS(4);    // LUPREC
    w_.BS(0);    // AUNITS
    w_.BS(0);    // AUPREC
    if (R14()) w_.BS(37); // OSMODE
    w_.BS(1);    // ATTMODE
    if (R14()) w_.BS(1); // COORDS
    w_.BS(0);    // PDMODE
    if (R14()) w_.BS(1); // PICKSTYLE
}

// Counts, sizes and scales, up to CELTSCALE.
void HeaderWriter::SizesAndScales() {
    if (R2004()) {
        w_.BL(0);
        w_.BL(0);
        w_.BL(0);
    }
    for (int k = 0; k < 5; ++k) w_.BS(0); // USERI1..5
    w_.BS(8);    // SPLINESEGS
    w_.BS(6);    // SURFU
    w_.BS(6);    // SURFV
    w_.BS(6);    // SURFTYPE
    w_.BS(6);    // SURFTAB1
    w_.BS(6);    // SURFTAB2
    w_.BS(6);    // SPLINETYPE
    w_.BS(3);    // SHADEDGE
    w_.BS(70);   // SHADEDIF
    w_.BS(0);    // UNITMODE
    w_.BS(64);   // MAXACTVP
    w_.BS(4);    // ISOLINES
    w_.BS(0);    // CMLJUST
    w_.BS(50);   // TEXTQLTY
    w_.BD(d_.lineTypeScale); // LTSCALE
    w_.BD(d_.textHeight);    // TEXTSIZE
    w_.BD(0.05); // TRACEWID
    w_.BD(0.1);  // SKETCHINC
    w_.BD(0.5);  // FILLETRAD
    w_.BD(0);    // THICKNESS
    w_.BD(0);    // ANGBASE
    w_.BD(0);    // PDSIZE
    w_.BD(0);    // PLINEWID
    for (int k = 0; k < 5; ++k) w_.BD(0); // USERR1..5
    w_.BD(0.5);  // CHAMFERA
    w_.BD(0.5);  // CHAMFERB
    w_.BD(1.0);  // CHAMFERC
    w_.BD(0);    // CHAMFERD
    w_.BD(0.5);  // FACETRES
    w_.BD(1.0);  // CMLSCALE
    w_.BD(1.0);  // CELTSCALE
}

// The menu, the dates, the handle seed and the current layer and styles.
void HeaderWriter::DatesAndCurrents() {
    T("acad"); // MENUNAME
    // TDCREATE, TDUPDATE: the file is made anew at each save.
    for (int k = 0; k < 2; ++k) {
        w_.BL(p_.saved.day);
        w_.BL(p_.saved.milliseconds);
    }
    if (R2004()) {
        w_.BL(0);
        w_.BL(0);
        w_.BL(0);
    }
    w_.BL(0); // TDINDWG
    w_.BL(0);
    w_.BL(0); // TDUSRTIMER
    w_.BL(0);
    Color(256); // CECOLOR
    w_.H(0, p_.nextHandle); // HANDSEED: in the data, also in 2007
    std::uint64_t layer = p_.Layer(d_.currentLayer);
    H(5, layer ? layer : p_.layers.front()); // CLAYER
    std::uint64_t textStyle = p_.TextStyle(d_.currentTextStyle);
    H(5, textStyle ? textStyle : p_.textStyles.front()); // TEXTSTYLE
    H(5, p_.lineTypeByLayer);    // CELTYPE
    if (R2007()) H(5, 0);        // CMATERIAL
    H(5, p_.dimStyles[p_.currentDimStyle]); // DIMSTYLE
    H(5, p_.mlineStandard);      // CMLSTYLE
    if (R2000()) w_.BD(0);          // PSVPSCALE
}

// The table controls, the dictionaries, the 2000 settings and the layout blocks and line types.
void HeaderWriter::TablesAndDictionaries() {
    H(3, p_.blockControl);
    H(3, p_.layerControl);
    H(3, p_.styleControl);
    H(3, p_.lineTypeControl);
    H(3, p_.viewControl);
    H(3, p_.ucsControl);
    H(3, p_.vportControl);
    H(3, p_.appIdControl);
    H(3, p_.dimStyleControl);
    if (!R2004()) H(3, p_.vxControl);
    H(5, p_.groupDict);
    H(5, p_.mlineStyleDict);
    H(3, p_.namedObjects);
    if (R2000()) {
        w_.BS(1);  // TSTACKALIGN
        w_.BS(70); // TSTACKSIZE
        T("");     // HYPERLINKBASE
        T("");     // STYLESHEET
        H(5, p_.layoutDict);
        H(5, p_.plotSettingsDict);
        H(5, p_.plotStyleDict);
    }
    if (R2004()) {
        H(5, 0); // materials
        H(5, 0); // colours
    }
    if (R2007()) H(5, 0);
    if (R2000()) {
        // CELWEIGHT by layer (29), line weights not shown, extended names allowed.
        w_.BL(29 | 0x0200 | 0x0800);
        w_.BS(5);  // INSUNITS: centimetres
        w_.BS(0);  // CEPSNTYPE by layer
        T("{00000000-0000-0000-0000-000000000000}"); // FINGERPRINTGUID
        T("{00000000-0000-0000-0000-000000000000}"); // VERSIONGUID
    }
    if (R2004()) {
        w_.RC(0);   // SORTENTS
        w_.RC(0);   // INDEXCTL
        w_.RC(0);   // HIDETEXT
        w_.RC(0);   // XCLIPFRAME
        w_.RC(2);   // DIMASSOC
        w_.RC(0);   // HALOGAP
        w_.BS(257); // OBSCUREDCOLOR
        w_.BS(257); // INTERSECTIONCOLOR
        w_.RC(0);   // OBSCUREDLTYPE
        w_.RC(0);   // INTERSECTIONDISPLAY
        T("");      // PROJECTNAME
    }
    H(5, p_.blocks[1].record);     // *Paper_Space
    H(5, p_.blocks[0].record);     // *Model_Space
    H(5, p_.lineTypeByLayer);
    H(5, p_.lineTypeByBlock);
    H(5, p_.lineTypeContinuous);
}

// Camera, lofting, sun and shadow settings (2007 on).
void HeaderWriter::RenderSettings() {
    w_.B(false);
    w_.BL(0);
    w_.BL(0);
    w_.BD(0);
    w_.BD(2.0);
    w_.BD(6.0);
    w_.BD(2.0);
    w_.BD(50.0);
    w_.BD(0);
    w_.RC(0);
    w_.RC(0);
    w_.BD(0);
    w_.BD(0);
    w_.BD(0.785398163397448);
    w_.BD(0.785398163397448);
    w_.BD(0);
    w_.BD(0);
    w_.BS(7);
    w_.RC(1);
    w_.BD(0);
    w_.BD(0);
    w_.BD(0);
    w_.BL(0);
    w_.RC(1);
    w_.RC(1);
    w_.RC(0);
    w_.RC(0);
    w_.B(false);
    Color(256);
    H(5, 0);
    H(5, 0);
    H(5, 0);
    w_.RC(0);
    w_.BD(0);
}

} // namespace

void WriteHeaderVariables(const ObjectPlan& p, const DwgDrawing& d, BitWriter& w) {
    HeaderWriter h(p, d, w);
    h.Write();
    if (AtLeast(p.version, DwgVersion::R2007)) h.Join(w);
}

} // namespace vendrix::cadengine::dwg
