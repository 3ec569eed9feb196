// A drawing flattened for drawing on screen or paper: paths, arcs, fills and texts in drawing
// units with their colours, widths and line types resolved (layers, by-block colours, inserts,
// dimensions and multilines taken apart). Built again when the drawing changes; each frame then
// only maps and draws it.
#pragma once

#include "cadengine/drawing.h"
#include "cadengine/view/font_map.h"

#include <QGlyphRun>
#include <QList>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vendrix::cadengine {

class Engine;

struct SceneStyle {
    int color = kColorForeground; // palette index, never by layer or by block
    double width = 0;             // polyline width in drawing units; 0 a thin line
    int lineWeight = 0;           // hundredths of a millimetre; 0 the default
    int pattern = -1;             // index into Scene::patterns; -1 continuous
    bool operator==(const SceneStyle&) const = default;
};

enum class PrimKind : std::uint8_t { Path, Arc, Fill, Text };

struct ScenePrim {
    PrimKind kind = PrimKind::Path;
    bool closed = false;
    std::uint32_t style = 0;
    std::uint32_t first = 0; // Path: first point; Arc, Fill, Text: index in their list
    std::uint32_t count = 0; // Path: number of points
    Box box;                 // drawing units
};

struct SceneArc {
    Point centre;
    double radius = 0;
    double start = 0; // radians, counter-clockwise
    double sweep = 0;
};

struct SceneFill {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> loops; // (first point, count)
    bool solid = true;
    double spacing = 1; // line hatches: drawing units between lines
    double angle = 0;   // radians
};

struct SceneText {
    Point origin; // left end of the baseline
    double height = 1;
    double widthFactor = 1;
    double cosAngle = 1, sinAngle = 0; // of the text's angle
    double slant = 0;                  // tangent of the oblique angle
    double width = 0; // drawing units, along the baseline
    const TextFont* font = nullptr;
    QList<QGlyphRun> glyphs; // shaped once at the reference size, baseline at y = ascent
    double ascent = 0;
};

struct Scene {
    std::vector<ScenePrim> prims;
    std::vector<Point> points;
    std::vector<SceneArc> arcs;
    std::vector<SceneFill> fills;
    std::vector<SceneText> texts;
    std::vector<SceneStyle> styles;
    std::vector<std::vector<double>> patterns; // dash lengths in drawing units, as the line type has them
    // Primitives of each model-space entity, [first, last).
    std::unordered_map<const Entity*, std::pair<std::uint32_t, std::uint32_t>> ranges;
    Box extents;
};

// Flattens every visible model-space entity of the drawing, in drawing order.
Scene CompileScene(const Drawing& d, const Engine* engine);

} // namespace vendrix::cadengine
