// The named tables of a drawing: line types, layers, text styles, dimension styles and
// multiline styles, with every setting the drawing code passes to them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vendrix::cadengine {

// Colour indices follow the usual CAD colour index: 1 red ... 7 foreground ... 250-255 greys.
inline constexpr int kColorByBlock = 0;
inline constexpr int kColorByLayer = 256;
inline constexpr int kColorForeground = 7;

struct LineType {
    std::string name;
    std::string description;
    // Dash lengths in drawing units: positive drawn, negative gap, 0 a dot.
    std::vector<double> pattern;
    // Scale of the pattern, a property of the line type (not of the entities that use it).
    double scale = 1.0;
    std::int32_t handle = 0; // façade handle, 0 until asked for
    bool IsContinuous() const { return pattern.empty(); }
};

struct Layer {
    std::string name;
    int color = kColorForeground;
    LineType* lineType = nullptr; // null: "Continuous"
    int lineWeight = 0;           // hundredths of a millimetre (20 = 0.20 mm); 0 default
    bool locked = false;          // stops interactive edits only; code may still draw on it
    bool visible = true;
    std::int32_t handle = 0;
};

struct TextStyle {
    std::string name;
    std::string fontFile; // as the program named it; the view maps it to a real font
    std::int32_t id = 0;  // identifier within the drawing (CadTStyleGetID)
    std::int32_t handle = 0;
};

// Where a dimension puts its text.
enum class DimTextPlace : int {
    AboveAligned = 9,     // above the dimension line, along it (the default)
    CentredAligned = 5,   // in a break of the dimension line, along it
    CentredHorizontal = 6 // in a break of the dimension line, always horizontal
};

// Arrow kinds of a dimension style.
enum class ArrowKind : int { None = 0, ClosedFilled = 1, Open = 2, Dot = 3, Oblique = 5 };

struct DimStyle {
    std::string name;
    // Decimal places of linear and angular values; a negative count shows as many as needed (up to 4).
    int linearDecimals = 2;
    int angularDecimals = 0;
    bool suppressLeadingZero = false;  // ",5" in place of "0,5"
    bool suppressTrailingZeros = false; // "2,5" in place of "2,50"
    double round = 0;                  // linear values rounded to a multiple of this (0: no rounding)
    // Arrow slots: 4 first end, 5 second end, 6 leader.
    std::array<ArrowKind, 3> arrows{ArrowKind::ClosedFilled, ArrowKind::ClosedFilled, ArrowKind::ClosedFilled};
    double arrowSize = 2.5;
    int dimLineColor = kColorByBlock; // colour slot 1
    int extLineColor = kColorByBlock; // colour slot 2
    int textColor = kColorByBlock;    // colour slot 3
    double extBeyond = 1.25; // extension lines run this far past the dimension line
    double extOffset = 0.625; // and start this far from the measured point
    double textHeight = 2.5;
    int textPlace = static_cast<int>(DimTextPlace::AboveAligned);
    std::int32_t textStyleId = 0; // a TextStyle id of the same drawing, 0 the current one at drawing time
    std::int32_t handle = 0;
};

struct MlineElement {
    double offset = 0; // positive to the left of the path's direction, negative to its right
    int color = kColorByLayer;
};

struct MlineStyle {
    std::string name;
    std::vector<MlineElement> elements; // line 0, line 1, ...
    std::int32_t handle = 0;
    // Element `line`, created when missing.
    MlineElement& Element(int line);
};

} // namespace vendrix::cadengine
