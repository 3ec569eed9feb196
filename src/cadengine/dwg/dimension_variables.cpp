// The dimension variables of a dimension style.
#include "cadengine/dwg/dimension_variables.h"

namespace vendrix::cadengine::dwg {

namespace {

// Release 14 opens with the flags, decimals and units that 2000 moved further on.
void WriteLeadingR14Flags(BitWriter& d, const DwgDimStyle& s, std::uint64_t textStyle,
                          const DimensionVariableOutput& out) {
    const auto zin = static_cast<std::uint8_t>(s.zeroSuppression);
    const auto tad = static_cast<std::uint8_t>(s.textVertical);
    const auto dec = static_cast<std::uint16_t>(s.decimals);
    d.B(false);         // DIMTOL
    d.B(false);         // DIMLIM
    d.B(s.textInside);  // DIMTIH
    d.B(s.textOutside); // DIMTOH
    for (int k = 0; k < 7; ++k) d.B(false); // DIMSE1, DIMSE2, DIMALT, DIMTOFL, DIMSAH, DIMTIX, DIMSOXD
    d.RC(2);   // DIMALTD
    d.RC(zin); // DIMZIN
    d.B(false); // DIMSD1
    d.B(false); // DIMSD2
    d.RC(1);   // DIMTOLJ
    d.RC(0);   // DIMJUST
    d.RC(3);   // DIMFIT
    d.B(false); // DIMUPT
    d.RC(0);   // DIMTZIN
    d.RC(0);   // DIMALTZ
    d.RC(0);   // DIMALTTZ
    d.RC(tad); // DIMTAD
    d.BS(2);   // DIMUNIT
    d.BS(0);   // DIMAUNIT
    d.BS(dec); // DIMDEC
    d.BS(dec); // DIMTDEC
    d.BS(2);   // DIMALTU
    d.BS(2);   // DIMALTTD
    if (out.inlineHandles) out.inlineHandles(textStyle);
}

// The sizes and offsets, with the flags 2000 keeps among them; in release 14 the suffixes and
// arrow blocks follow them.
void WriteSizes(BitWriter& d, DwgVersion v, const DwgDimStyle& s, const DimensionVariableOutput& out) {
    const bool r14 = !AtLeast(v, DwgVersion::R2000);
    const bool r2007 = AtLeast(v, DwgVersion::R2007);
    const auto zin = static_cast<std::uint8_t>(s.zeroSuppression);
    const auto tad = static_cast<std::uint8_t>(s.textVertical);
    d.BD(1.0);         // DIMSCALE
    d.BD(s.arrowSize); // DIMASZ
    d.BD(s.extOffset); // DIMEXO
    d.BD(3.75);        // DIMDLI
    d.BD(s.extBeyond); // DIMEXE
    d.BD(s.round);     // DIMRND
    d.BD(0);           // DIMDLE
    d.BD(0);           // DIMTP
    d.BD(0);           // DIMTM
    if (r2007) {
        d.BD(1.0);               // DIMFXL
        d.BD(0.785398163397448); // DIMJOGANG
        d.BS(0);                 // DIMTFILL
        out.color(0);            // DIMTFILLCLR
    }
    if (!r14) {
        d.B(false);         // DIMTOL
        d.B(false);         // DIMLIM
        d.B(s.textInside);  // DIMTIH
        d.B(s.textOutside); // DIMTOH
        d.B(false);         // DIMSE1
        d.B(false);         // DIMSE2
        d.BS(tad);          // DIMTAD
        d.BS(zin);          // DIMZIN
        d.BS(static_cast<std::uint16_t>(s.angularZeroSuppression)); // DIMAZIN
    }
    if (r2007) d.BS(0); // DIMARCSYM
    d.BD(s.textHeight); // DIMTXT
    d.BD(0);            // DIMCEN: no centre marks
    d.BD(s.tickSize);   // DIMTSZ
    d.BD(25.4);         // DIMALTF
    d.BD(1.0);          // DIMLFAC
    d.BD(0);            // DIMTVP
    d.BD(1.0);          // DIMTFAC
    d.BD(s.textGap);    // DIMGAP
    if (r14) {
        for (int k = 0; k < 5; ++k) out.text(""); // DIMPOST, DIMAPOST, DIMBLK, DIMBLK1, DIMBLK2
    } else {
        d.BD(0);    // DIMALTRND
        d.B(false); // DIMALT
        d.BS(2);    // DIMALTD
        d.B(false); // DIMTOFL
        d.B(false); // DIMSAH
        d.B(false); // DIMTIX
        d.B(false); // DIMSOXD
    }
}

// The colours, then (2000 on) decimals, units and fitting, and the header's handles.
void WriteColoursAndUnits(BitWriter& d, DwgVersion v, const DwgDimStyle& s, std::uint64_t textStyle,
                          const DimensionVariableOutput& out) {
    const bool r14 = !AtLeast(v, DwgVersion::R2000);
    const bool r2007 = AtLeast(v, DwgVersion::R2007);
    const auto dec = static_cast<std::uint16_t>(s.decimals);
    out.color(s.dimLineColor); // DIMCLRD
    out.color(s.extLineColor); // DIMCLRE
    out.color(s.textColor);    // DIMCLRT
    if (!r14) {
        d.BS(static_cast<std::uint16_t>(s.angularDecimals)); // DIMADEC
        d.BS(dec); // DIMDEC
        d.BS(dec); // DIMTDEC
        d.BS(2);   // DIMALTU
        d.BS(2);   // DIMALTTD
        d.BS(0);   // DIMAUNIT
        d.BS(0);   // DIMFRAC
        d.BS(2);   // DIMLUNIT
        d.BS(static_cast<std::uint16_t>(static_cast<unsigned char>(s.decimalSeparator))); // DIMDSEP
        d.BS(0);   // DIMTMOVE
        d.BS(0);   // DIMJUST
        d.B(false); // DIMSD1
        d.B(false); // DIMSD2
        d.BS(1);   // DIMTOLJ
        d.BS(0);   // DIMTZIN
        d.BS(0);   // DIMALTZ
        d.BS(0);   // DIMALTTZ
        d.B(false); // DIMUPT
        d.BS(3);   // DIMATFIT
    }
    if (r2007) d.B(false); // DIMFXLON
    if (!r14) {
        if (out.inlineHandles) out.inlineHandles(textStyle);
        d.BS(static_cast<std::uint16_t>(-2)); // DIMLWD by block
        d.BS(static_cast<std::uint16_t>(-2)); // DIMLWE by block
    }
}

} // namespace

void WriteDimensionVariables(BitWriter& d, DwgVersion v, const DwgDimStyle& s, std::uint64_t textStyle,
                             const DimensionVariableOutput& out) {
    if (AtLeast(v, DwgVersion::R2000)) {
        out.text(""); // DIMPOST
        out.text(""); // DIMAPOST
    } else {
        WriteLeadingR14Flags(d, s, textStyle, out);
    }
    WriteSizes(d, v, s, out);
    WriteColoursAndUnits(d, v, s, textStyle, out);
}

} // namespace vendrix::cadengine::dwg
