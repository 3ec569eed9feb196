// Draws a flattened drawing (scene.h) with QPainter through a view transform: on the window, on
// an off-screen image and on paper alike. Colours come from the engine's palette; colour 7 is the
// foreground and any colour that would vanish into the background is drawn in its contrast.
#pragma once

#include "cadengine/color_index.h"
#include "cadengine/view/scene.h"
#include "cadengine/view/view_transform.h"

#include <QColor>
#include <QLineF>
#include <QPen>
#include <QRawFont>
#include <QTransform>
#include <QVector>

#include <vector>

class QPainter;

namespace vendrix::cadengine {

struct RenderOptions {
    QColor background = Qt::black;
    bool fillBackground = true;
    double pixelsPerMm = 96.0 / 25.4; // device pixels per millimetre, for line weights
    double defaultLineWeightMm = 0.25;
    bool antialias = false;
    QColor highlight = QColor(0, 120, 215);
};

class SceneRenderer {
public:
    SceneRenderer(const Scene& scene, const Palette& palette, const ViewTransform& view, const RenderOptions& options);

    void Draw(QPainter& p);
    // Marks the entities over what Draw drew.
    void DrawSelection(QPainter& p, const std::vector<Entity*>& selection);
    // The colour a palette index is drawn in.
    QColor Color(int index) const;

private:
    struct Pen {
        QPen pen;
        bool batch = false;         // thin: drawn as loose segments, dashes cut here
        std::vector<double> dashes; // thin and dashed: pattern in pixels (negative gaps, 0 dots)
        double period = 0;          // of the pattern, pixels
    };
    void DrawPrim(QPainter& p, const ScenePrim& prim, const QPen* override);
    void DrawPath(QPainter& p, const ScenePrim& prim, const QPen* override);
    void DrawArc(QPainter& p, const ScenePrim& prim, const QPen* override);
    void DrawFill(QPainter& p, const ScenePrim& prim, const QPen* override);
    void DrawText(QPainter& p, const ScenePrim& prim, const QPen* override);
    void Stroke(QPainter& p, std::uint32_t style, const QPen* override, bool closed);
    void Flush(QPainter& p);
    void AddSegments(std::uint32_t style, bool closed);
    void AddDashes(std::uint32_t style, bool closed);
    void FlushTexts(QPainter& p);
    bool Visible(const Box& b) const;
    QPointF Map(Point q) const;

    const Scene& s_;
    const Palette& palette_;
    ViewTransform v_;
    RenderOptions o_;
    Box visible_;
    std::vector<Pen> pens_;
    std::vector<QColor> colors_;
    // Thin continuous segments per style, drawn together after everything else: one pen change
    // per style instead of one per entity.
    std::vector<QVector<QLineF>> batches_;
    QVector<QPointF> poly_; // scratch
    // Texts of one font, size, angle and colour are drawn as one glyph run: Qt's cost per call
    // outweighs its cost per glyph.
    struct TextGroup {
        QTransform linear; // glyph space to the window, without translation
        QTransform inverse;
        QRgb colour = 0;
        QRawFont font;
        QVector<quint32> glyphs;
        QVector<QPointF> positions;
    };
    std::vector<TextGroup> textGroups_;
    std::size_t lastGroup_ = 0;
};

} // namespace vendrix::cadengine
