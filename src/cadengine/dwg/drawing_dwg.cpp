// The CAD model described for the DWG writer.
#include "cadengine/dwg/drawing_dwg.h"

#include "base/erro.h"
#include "base/nomes.h"
#include "base/numeros.h"
#include "cadengine/dimension.h"
#include "cadengine/dwg/dwg_writer.h"
#include "cadengine/edit_ops.h"
#include "cadengine/engine.h"
#include "cadengine/queries.h"

#include <cmath>

namespace vendrix::cadengine::dwg {

namespace {

Xy ToXy(Point p) { return {p.x, p.y}; }

int FileColor(int c) { return c == kColorByBlock || c == kColorByLayer || (c >= 1 && c <= 255) ? c : 7; }

// The line type scale is a property of the line type here, of the entity in the file.
double EntityLineTypeScale(const Entity& e) {
    const LineType* lt = e.lineType ? e.lineType : e.layer ? e.layer->lineType : nullptr;
    return lt ? lt->scale : 1.0;
}

class Describer {
public:
    explicit Describer(const Drawing& d) : d_(d) {}
    DwgDrawing Run();

private:
    const Drawing& d_;

    void Add(const Entity& e, std::vector<DwgEntity>& out);
    DwgDimension Dimension(const Entity& e, const DimensionGeom& g);
    static DwgDimStyle Style(const Drawing& d, const DimStyle& s);
};

DwgDimStyle Describer::Style(const Drawing& d, const DimStyle& s) {
    DwgDimStyle o;
    o.name = s.name;
    o.arrowSize = s.arrowSize;
    // Oblique strokes at both ends are the ticks every CAD program draws from DIMTSZ.
    if (s.arrows[0] == ArrowKind::Oblique && s.arrows[1] == ArrowKind::Oblique) o.tickSize = s.arrowSize;
    o.extOffset = s.extOffset;
    o.extBeyond = s.extBeyond;
    o.textHeight = s.textHeight;
    o.round = s.round;
    o.textGap = s.textHeight * 0.25; // the gap the program leaves about a dimension text
    o.decimals = s.linearDecimals < 0 ? 4 : s.linearDecimals;
    o.angularDecimals = s.angularDecimals < 0 ? 4 : s.angularDecimals;
    // "As many decimals as needed" is four with the trailing zeros dropped.
    o.zeroSuppression = (s.suppressLeadingZero ? 4 : 0) | (s.suppressTrailingZeros || s.linearDecimals < 0 ? 8 : 0);
    o.angularZeroSuppression = (s.suppressLeadingZero ? 1 : 0) | (s.suppressTrailingZeros || s.angularDecimals < 0 ? 2 : 0);
    o.textVertical = s.textPlace == static_cast<int>(DimTextPlace::AboveAligned) ? 1 : 0;
    o.textInside = o.textOutside = s.textPlace == static_cast<int>(DimTextPlace::CentredHorizontal);
    o.dimLineColor = FileColor(s.dimLineColor);
    o.extLineColor = FileColor(s.extLineColor);
    o.textColor = FileColor(s.textColor);
    o.decimalSeparator = SeparadorDecimal();
    const TextStyle* ts = d.TextStyleById(s.textStyleId);
    o.textStyle = ts ? ts->name : "Standard";
    return o;
}

DwgDimension Describer::Dimension(const Entity& e, const DimensionGeom& g) {
    DwgDimension o;
    const auto& p = g.points;
    switch (g.kind) {
    case DimKind::Horizontal:
    case DimKind::Vertical: {
        // Measured along its own axis, which turns with the drawing; the definition point is the end
        // of the dimension line facing the second measured point.
        o.kind = DwgDimKind::Rotated;
        o.rotation = g.axisAngle + (g.kind == DimKind::Vertical ? kPi / 2 : 0.0);
        Point first, second;
        DimensionLineEnds(g, first, second);
        o.defPoint = ToXy(second);
        break;
    }
    case DimKind::Aligned: {
        o.kind = DwgDimKind::Aligned;
        Point n = LeftNormal(Normalized(p[1] - p[0]));
        o.defPoint = ToXy(p[1] + n * Dot(p[2] - p[1], n));
        break;
    }
    case DimKind::Angular:
        o.kind = DwgDimKind::Angular2Line;
        o.vertex = ToXy(p[2]);
        o.defPoint = ToXy(p[3]);
        break;
    }
    o.ext1 = ToXy(p[0]);
    o.ext2 = ToXy(p[1]);
    o.textPoint = ToXy(DimensionTextPoint(d_, g));
    double value = DimensionMeasurement(g);
    o.measurement = g.kind == DimKind::Angular ? value * kPi / 180.0 : value;
    // The text as the program shows it, as the DXF carries it: a program that measures the
    // dimension itself may not agree (one shows a tenth of a centimetre drawing's values).
    o.text = DimensionText(g);
    if (g.style) o.style = g.style->name;
    for (const Entity& part : DimensionParts(d_, e)) Add(part, o.graphics);
    return o;
}

void Describer::Add(const Entity& e, std::vector<DwgEntity>& out) {
    DwgCommon c;
    c.layer = e.layer ? e.layer->name : "0";
    c.color = FileColor(e.color);
    c.lineType = e.lineType ? e.lineType->name : "ByLayer";
    c.lineTypeScale = EntityLineTypeScale(e);
    auto put = [&](DwgShape s) { out.push_back(DwgEntity{c, std::move(s)}); };

    if (auto* l = e.As<LineGeom>()) {
        put(DwgLine{ToXy(l->p1), ToXy(l->p2)});
    } else if (auto* pl = e.As<PolylineGeom>()) {
        DwgLwPolyline o;
        for (Point v : pl->vertices) o.points.push_back(ToXy(v));
        o.width = pl->width;
        o.closed = pl->closed;
        put(o);
    } else if (auto* ci = e.As<CircleGeom>()) {
        put(DwgCircle{ToXy(ci->centre), ci->radius});
    } else if (auto* a = e.As<ArcGeom>()) {
        put(DwgArc{ToXy(a->centre), a->radius, a->startAngle, a->endAngle});
    } else if (auto* t = e.As<TextGeom>()) {
        DwgText o;
        o.text = t->text;
        o.position = o.alignPoint = ToXy(t->position);
        // The first row of anchors stands on the baseline (the program draws no descender below
        // the anchor), so it is written as baseline, not bottom.
        o.height = t->height;
        o.rotation = t->angle;
        o.widthFactor = t->widthFactor;
        o.oblique = t->oblique;
        if (t->alignment >= 1 && t->alignment <= 9) {
            o.hAlign = (t->alignment - 1) % 3;
            int row = (t->alignment - 1) / 3;
            o.vAlign = row == 0 ? 0 : row + 1;
        }
        o.style = t->style ? t->style->name : "Standard";
        put(o);
    } else if (auto* ins = e.As<InsertGeom>()) {
        if (!ins->block) return; // its block was purged
        DwgInsert o;
        o.block = ins->block->name;
        o.position = ToXy(ins->position);
        o.scale = ins->scale;
        o.flipX = ins->flipX;
        o.rotation = ins->angle;
        o.columns = ins->columns;
        o.rows = ins->rows;
        o.columnSpacing = ins->columnSpacing;
        o.rowSpacing = ins->rowSpacing;
        put(o);
    } else if (auto* dim = e.As<DimensionGeom>()) {
        put(Dimension(e, *dim));
    } else if (auto* m = e.As<MlineGeom>()) {
        std::vector<Geometry> paths = MultilinePaths(*m);
        for (std::size_t k = 0; k < paths.size(); ++k) {
            Entity part;
            part.geom = paths[k];
            // The path of a closed multiline comes back to its start: a closed polyline.
            if (auto* path = std::get_if<PolylineGeom>(&part.geom); path && m->closed && path->vertices.size() > 2) {
                path->vertices.pop_back();
                path->closed = true;
            }
            part.layer = e.layer;
            part.lineType = e.lineType;
            part.color = e.color;
            if (m->style && k < m->style->elements.size() && m->style->elements[k].color != kColorByLayer)
                part.color = m->style->elements[k].color;
            Add(part, out);
        }
    } else if (auto* h = e.As<HatchGeom>()) {
        // The program fills only solid hatches; a named pattern is kept as a solid fill too.
        DwgHatch o;
        for (const HatchLoop& l : h->loops) {
            DwgHatchLoop loop;
            loop.isCircle = l.isCircle;
            loop.centre = ToXy(l.centre);
            loop.radius = l.radius;
            for (Point v : l.vertices) loop.points.push_back(ToXy(v));
            o.loops.push_back(loop);
        }
        put(o);
    } else if (auto* s = e.As<SolidGeom>()) {
        DwgSolid o;
        for (int k = 0; k < 4; ++k) o.corners[k] = ToXy(s->corners[k < s->count ? k : s->count - 1]);
        put(o);
    }
}

DwgDrawing Describer::Run() {
    DwgDrawing o;
    for (const auto& lt : d_.LineTypes()) {
        if (lt.get() == d_.Continuous()) continue;
        o.lineTypes.push_back({lt->name, lt->description, lt->pattern});
    }
    for (const auto& l : d_.Layers()) {
        DwgLayer dl;
        dl.name = l->name;
        dl.color = l->color >= 1 && l->color <= 255 ? l->color : 7;
        dl.lineType = l->lineType ? l->lineType->name : "Continuous";
        dl.lineWeight = l->lineWeight > 0 ? l->lineWeight : -3;
        dl.locked = l->locked;
        dl.off = !l->visible;
        o.layers.push_back(dl);
    }
    for (const auto& s : d_.TextStyles()) {
        // Fonts the program names by its own files are drawn with the default font elsewhere.
        std::string font = s->fontFile;
        const std::string lower = MinusculasAscii(font);
        bool cadFont = lower.size() > 4 && (lower.ends_with(".shx") || lower.ends_with(".ttf"));
        o.textStyles.push_back({s->name, cadFont ? font : "txt", 0, 1.0, 0});
    }
    for (const auto& s : d_.DimStyles()) o.dimStyles.push_back(Style(d_, *s));
    for (const auto& b : d_.Blocks()) {
        DwgBlock db;
        db.name = b->name;
        db.base = ToXy(b->base);
        for (const Entity* e : b->entities)
            if (!e->erased) Add(*e, db.entities);
        o.blocks.push_back(std::move(db));
    }
    for (const Entity* e : d_.ModelEntities()) Add(*e, o.entities);
    if (d_.current.layer) o.currentLayer = d_.current.layer->name;
    if (d_.current.textStyle) o.currentTextStyle = d_.current.textStyle->name;
    if (d_.current.dimStyle) o.currentDimStyle = d_.current.dimStyle->name;
    o.textHeight = d_.current.textHeight;
    Box ext = DrawingExtents(d_);
    if (!ext.empty) {
        o.extMin = {ext.minX, ext.minY};
        o.extMax = {ext.maxX, ext.maxY};
    }
    return o;
}

} // namespace

DwgDrawing DescribeDrawing(const Drawing& d) { return Describer(d).Run(); }

bool SaveDwg(const Drawing& d, const std::string& path, int version, std::string& error) {
    return SaveDwgFile(DescribeDrawing(d), path, version, error);
}

void InstallDwgWriter(Engine& engine) {
    engine.dwgWriter = [](const Drawing& d, const std::string& path, int version) {
        std::string error;
        // Nothing was written: the version or the drawing is one this writer does not take.
        if (!SaveDwg(d, path, version, error)) throw ErroExecucao(NumeroErro::ChamadaInvalida, error);
    };
}

} // namespace vendrix::cadengine::dwg
