// What the DWG writer writes: a plain description of a drawing's tables, blocks and entities,
// independent of the drawing model it is taken from. Texts are UTF-8, angles radians, z = 0.
#pragma once

#include "cadengine/julian_date.h"

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vendrix::cadengine::dwg {

inline constexpr int kByBlock = 0;
inline constexpr int kByLayer = 256;

struct Xy {
    double x = 0, y = 0;
};

struct DwgLineType {
    std::string name;
    std::string description;
    std::vector<double> dashes; // drawing units: positive drawn, negative gap, 0 a dot
};

struct DwgLayer {
    std::string name;
    int color = 7;
    std::string lineType = "Continuous";
    int lineWeight = -3; // hundredths of a millimetre; -3 the default
    bool locked = false;
    bool off = false;
};

struct DwgTextStyle {
    std::string name;
    std::string font = "txt";
    double height = 0; // 0: chosen by each text
    double widthFactor = 1.0;
    double oblique = 0;
};

struct DwgDimStyle {
    std::string name;
    double arrowSize = 2.5;      // DIMASZ
    double tickSize = 0;         // DIMTSZ: oblique strokes in place of arrows when not 0
    double extOffset = 0.625;    // DIMEXO
    double extBeyond = 1.25;     // DIMEXE
    double textHeight = 2.5;     // DIMTXT
    double textGap = 0.625;      // DIMGAP
    double round = 0;            // DIMRND
    int decimals = 2;            // DIMDEC
    int angularDecimals = 0;     // DIMADEC
    int zeroSuppression = 0;     // DIMZIN
    int angularZeroSuppression = 0; // DIMAZIN, from 2000 on
    int textVertical = 1;        // DIMTAD: 0 centred, 1 above
    bool textInside = false;     // DIMTIH (text horizontal inside)
    bool textOutside = false;    // DIMTOH
    int dimLineColor = kByBlock; // DIMCLRD
    int extLineColor = kByBlock; // DIMCLRE
    int textColor = kByBlock;    // DIMCLRT
    char decimalSeparator = ','; // DIMDSEP
    std::string textStyle = "Standard";
};

// Properties every entity has.
struct DwgCommon {
    std::string layer = "0";
    int color = kByLayer;
    std::string lineType = "ByLayer";
    double lineTypeScale = 1.0;
};

struct DwgLine {
    Xy p1, p2;
};

struct DwgLwPolyline {
    std::vector<Xy> points;
    std::vector<double> bulges; // empty or one per point
    double width = 0;           // constant width
    bool closed = false;
};

struct DwgCircle {
    Xy centre;
    double radius = 0;
};

struct DwgArc {
    Xy centre;
    double radius = 0;
    double startAngle = 0, endAngle = 0; // counter-clockwise
};

// Horizontal: 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit. Vertical: 0 baseline,
// 1 bottom, 2 middle, 3 top. Any alignment but left/baseline places the text at `alignPoint`.
struct DwgText {
    std::string text;
    Xy position;
    Xy alignPoint;
    double height = 2.5;
    double rotation = 0;
    double widthFactor = 1.0;
    double oblique = 0;
    int hAlign = 0;
    int vAlign = 0;
    std::string style = "Standard";
};

struct DwgSolid {
    std::array<Xy, 4> corners; // a triangle repeats its third corner
};

struct DwgHatchLoop {
    bool isCircle = false;
    Xy centre;
    double radius = 0;
    std::vector<Xy> points; // closed polygon otherwise
};

struct DwgHatch {
    std::vector<DwgHatchLoop> loops; // solid fill
};

struct DwgInsert {
    std::string block;
    Xy position;
    double scale = 1.0;
    bool flipX = false; // mirrored across the block's y axis: x scale -scale
    double rotation = 0;
    int columns = 1, rows = 1; // more than one makes a rows x columns insert
    double columnSpacing = 0, rowSpacing = 0;
};

struct DwgEntity;

// Angular dimensions are stored by their two lines (vertex to each measured point), the form
// every CAD program reads.
enum class DwgDimKind { Rotated, Aligned, Angular2Line };

// A dimension with the entities that draw it; the writer keeps those in an anonymous block.
struct DwgDimension {
    DwgDimKind kind = DwgDimKind::Rotated;
    Xy defPoint;    // on the dimension line (the arc, for angular)
    Xy ext1, ext2;  // measured points (points on the legs, for angular)
    Xy vertex;      // angular only
    Xy textPoint;
    double rotation = 0; // of the dimension line, rotated kind
    double measurement = 0;
    std::string text;    // as the program shows it; empty: the measurement
    std::string style = "Standard";
    std::vector<DwgEntity> graphics;
};

using DwgShape =
    std::variant<DwgLine, DwgLwPolyline, DwgCircle, DwgArc, DwgText, DwgSolid, DwgHatch, DwgInsert, DwgDimension>;

struct DwgEntity {
    DwgCommon common;
    DwgShape shape;
};

struct DwgBlock {
    std::string name;
    Xy base;
    std::vector<DwgEntity> entities;
};

// A moment as the header variables keep it: Julian day and milliseconds into that day.
using DwgDate = JulianDate;

struct DwgDrawing {
    std::vector<DwgLineType> lineTypes; // besides ByLayer, ByBlock and Continuous
    std::vector<DwgLayer> layers;       // "0" is added when missing
    std::vector<DwgTextStyle> textStyles;
    std::vector<DwgDimStyle> dimStyles;
    std::vector<DwgBlock> blocks;
    std::vector<DwgEntity> entities; // model space, in drawing order
    std::string currentLayer = "0";
    std::string currentTextStyle = "Standard";
    std::string currentDimStyle = "Standard"; // its values are the header's dimension variables too
    double lineTypeScale = 1.0;
    Xy extMin, extMax;
    double textHeight = 2.5;
    DwgDate saved; // creation and update date; day 0: the moment the file is written
};

} // namespace vendrix::cadengine::dwg
