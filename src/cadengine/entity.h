// The entities of a drawing: common properties (layer, line type, colour, lock, one 32-bit user
// datum) and the resolved geometry of each kind, which renderers and file writers walk.
#pragma once

#include "cadengine/geometry.h"
#include "cadengine/styles.h"

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vendrix::cadengine {

struct Block;

// Type codes reported by CadEntityGetType. Inserts are 6.
enum class EntityKind : std::int32_t {
    Line = 1,
    Polyline = 2,
    Circle = 3,
    Arc = 4,
    Text = 5,
    Insert = 6,
    Dimension = 7,
    Multiline = 8,
    Hatch = 9,
    Solid = 10,
};

// Dimension kinds as the drawing code passes them to CadAddDim.
enum class DimKind : std::int32_t { Horizontal = 1, Vertical = 2, Aligned = 3, Angular = 7 };

// Text alignment codes: 0 left on the baseline (the default); 1..9 a 3 x 3 grid of anchors:
// 1 left-bottom, 2 centre-bottom, 3 right-bottom, 4 left-middle, 5 centre-middle, 6 right-middle,
// 7 left-top, 8 centre-top, 9 right-top.
inline constexpr int kTextAlignDefault = 0;

struct LineGeom {
    Point p1, p2;
};

struct PolylineGeom {
    std::vector<Point> vertices;
    bool closed = false;
    double width = 0; // constant width, drawing units
};

struct CircleGeom {
    Point centre;
    double radius = 0;
};

// Counter-clockwise from startAngle to endAngle, radians.
struct ArcGeom {
    Point centre;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
};

struct TextGeom {
    std::string text; // UTF-8
    Point position;
    double height = 2.5;
    double widthFactor = 1.0;
    double angle = 0;   // radians
    double oblique = 0; // radians
    int alignment = kTextAlignDefault;
    TextStyle* style = nullptr;
};

// A filled triangle or quadrilateral (the heads of dimension arrows).
struct SolidGeom {
    std::array<Point, 4> corners{};
    int count = 3;
};

struct HatchLoop {
    bool isCircle = false;
    Point centre;
    double radius = 0;
    std::vector<Point> vertices; // closed polygon when not a circle
};

struct HatchGeom {
    std::vector<HatchLoop> loops;
    std::string patternFile;
    std::string patternName; // empty: solid fill
    double scale = 1.0;
    double angle = 0;
    bool IsSolid() const;
};

struct InsertGeom {
    Block* block = nullptr;
    Point position;
    double scale = 1.0;
    double angle = 0; // radians
    bool flipX = false; // the block is mirrored across its own y axis before scaling and turning
    int columns = 1;
    int rows = 1;
    double columnSpacing = 0; // drawing units along the insert's rotated x axis
    double rowSpacing = 0;    // along its rotated y axis
};

struct DimensionGeom {
    DimKind kind = DimKind::Horizontal;
    // Linear: 0 and 1 measured, 2 on the dimension line. Angular: 0 and 1 on the legs, 2 the
    // vertex, 3 on the arc, 4 the text.
    std::array<Point, 5> points{};
    bool hasTextPoint = false;
    bool hasTextOverride = false;
    std::string textOverride; // UTF-8
    DimStyle* style = nullptr;
    // Horizontal and vertical kinds: the direction they measure along, radians from the x axis
    // (a vertical one measures a quarter turn further). It turns with the dimension, so a turned
    // or mirrored dimension keeps its value.
    double axisAngle = 0;
};

struct MlineGeom {
    std::vector<Point> vertices;
    bool closed = false;
    MlineStyle* style = nullptr;
};

using Geometry = std::variant<LineGeom, PolylineGeom, CircleGeom, ArcGeom, TextGeom, InsertGeom, DimensionGeom,
                              MlineGeom, HatchGeom, SolidGeom>;

struct Entity {
    std::int32_t id = 0; // identifier within the drawing: 1, 2, ... from the last purge
    Geometry geom;
    Layer* layer = nullptr;       // never null in a drawing
    LineType* lineType = nullptr; // null: the layer's
    int color = kColorByLayer;
    bool locked = false;
    std::int32_t userData = 0;
    bool erased = false;

    // Bookkeeping of the drawing that holds it.
    Block* block = nullptr;      // the block it belongs to, null in model space
    std::size_t order = 0;       // slot in the model-space walk
    std::int32_t handle = 0;     // façade handle, 0 until asked for

    EntityKind Kind() const;
    template <class G> G* As() { return std::get_if<G>(&geom); }
    template <class G> const G* As() const { return std::get_if<G>(&geom); }
};

// Geometry-only transforms (colour, layer and data stay).
void TransformGeometry(Geometry& g, const Transform& t);

// Length of a polyline along all its segments (the closing one included when closed).
double PolylineLength(const PolylineGeom& p);

} // namespace vendrix::cadengine
