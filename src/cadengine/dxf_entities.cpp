// The entities of the DXF output, each kind with its own group codes, in model space and in blocks.
#include "cadengine/dxf_output.h"

#include "cadengine/dimension.h"

#include <algorithm>

namespace vendrix::cadengine::dxf {

void Writer::Common(Out& o, const char* type, const Entity& e, Handle owner, const char* subclass) {
    o.Str(0, type);
    o.Hex(5, New());
    o.Hex(330, owner);
    o.Str(100, "AcDbEntity");
    o.Text(8, LayerName(e.layer));
    if (e.lineType) {
        o.Text(6, e.lineType->name);
    }
    if (e.color != kColorByLayer) o.Int(62, (e.color >= 0 && e.color <= 255) ? e.color : kColorForeground);
    if (e.lineType && e.lineType->scale != 1.0) o.Real(48, e.lineType->scale);
    if (subclass) o.Str(100, subclass);
}

void Writer::TextEntity(Out& o, const Entity& e, const TextGeom& t, Handle owner) {
    Common(o, "TEXT", e, owner, "AcDbText");
    o.Pt(10, t.position);
    o.Real(40, t.height);
    o.Text(1, t.text);
    if (t.angle != 0) o.Real(50, Deg(t.angle));
    if (t.widthFactor != 1.0) o.Real(41, t.widthFactor);
    if (t.oblique != 0) o.Real(51, Deg(t.oblique));
    o.Text(7, TextStyleName(t.style));
    int h = 0, vert = 0;
    if (t.alignment >= 1 && t.alignment <= 9) {
        h = (t.alignment - 1) % 3;
        // The first row stands on the baseline: the program draws no descender below it.
        int row = (t.alignment - 1) / 3;
        vert = row == 0 ? 0 : row + 1;
    }
    if (h) o.Int(72, h);
    if (h || vert) o.Pt(11, t.position);
    o.Str(100, "AcDbText");
    if (vert) o.Int(73, vert);
}

void Writer::HatchEntity(Out& o, const Entity& e, const HatchGeom& g, Handle owner) {
    Common(o, "HATCH", e, owner, "AcDbHatch");
    o.Pt(10, {0, 0});
    o.Real(210, 0.0);
    o.Real(220, 0.0);
    o.Real(230, 1.0);
    // Only solid fills are drawn by the program; a named pattern is kept as a solid fill.
    o.Str(2, "SOLID");
    o.Int(70, 1);
    o.Int(71, 0);
    o.Int(91, static_cast<long long>(g.loops.size()));
    for (const HatchLoop& loop : g.loops) {
        if (loop.isCircle) {
            o.Int(92, 1);
            o.Int(93, 1);
            o.Int(72, 2);
            o.Pt2(10, loop.centre);
            o.Real(40, loop.radius);
            o.Real(50, 0.0);
            o.Real(51, 360.0);
            o.Int(73, 1);
        } else {
            o.Int(92, 3);
            o.Int(72, 0);
            o.Int(73, 1);
            o.Int(93, static_cast<long long>(loop.vertices.size()));
            for (Point p : loop.vertices) o.Pt2(10, p);
        }
        o.Int(97, 0);
    }
    o.Int(75, 0);
    o.Int(76, 1);
    o.Int(98, 0);
}

void Writer::MlineEntity(Out& o, const Entity& e, const MlineGeom& m, Handle owner) {
    const MlineStyle* style = m.style;
    std::vector<MlineElement> elements = style && !style->elements.empty() ? style->elements
                                                                            : std::vector<MlineElement>{MlineElement{}};
    Common(o, "MLINE", e, owner, "AcDbMline");
    o.Text(2, style ? style->name : "Standard");
    auto it = mlineHandle.find(style);
    o.Hex(340, it == mlineHandle.end() ? H::StandardMline : it->second);
    o.Real(40, 1.0);
    o.Int(70, 1); // justification: on the path
    std::size_t n = m.vertices.size();
    o.Int(71, 1 | (m.closed ? 2 : 0));
    o.Int(72, static_cast<long long>(n));
    o.Int(73, static_cast<long long>(elements.size()));
    o.Pt(10, n ? m.vertices[0] : Point{});
    o.Real(210, 0.0);
    o.Real(220, 0.0);
    o.Real(230, 1.0);
    std::size_t segs = m.closed ? n : (n > 0 ? n - 1 : 0);
    auto dirOf = [&](std::size_t k) {
        Point dir = Normalized(m.vertices[(k + 1) % n] - m.vertices[k]);
        return (dir.x == 0 && dir.y == 0) ? Point{1, 0} : dir;
    };
    for (std::size_t i = 0; i < n; ++i) {
        Point dir = segs == 0 ? Point{1, 0} : dirOf(std::min(i, segs - 1));
        Point nOut = LeftNormal(dir);
        Point mitre = nOut;
        if (segs > 0 && (m.closed || (i > 0 && i + 1 < n))) {
            Point prev = LeftNormal(dirOf((i + segs - 1) % segs));
            Point sum = prev + nOut;
            if (Length(sum) > 1e-9) mitre = Normalized(sum);
        }
        double cosA = Dot(mitre, nOut);
        o.Pt(11, m.vertices[i]);
        o.Pt(12, {dir.x, dir.y});
        o.Pt(13, {mitre.x, mitre.y});
        for (const MlineElement& el : elements) {
            o.Int(74, 2);
            o.Real(41, std::fabs(cosA) > 1e-9 ? el.offset / cosA : el.offset);
            o.Real(41, 0.0);
            o.Int(75, 0);
        }
    }
}

void Writer::DimensionEntity(Out& o, const Entity& e, const DimensionGeom& g, Handle owner) {
    Common(o, "DIMENSION", e, owner, "AcDbDimension");
    o.Text(2, dimBlockName.at(&e));
    Point textPoint = DimensionTextPoint(d, g);
    int type = 0;
    Point defPoint = g.points[3];
    if (g.kind == DimKind::Angular) {
        // The two-line form: line 1 from 13 to 14, line 2 from 15 to 10, 16 on the arc.
        type = 2;
        defPoint = g.points[1];
    } else {
        // On the dimension line, facing the second measured point.
        Point first;
        DimensionLineEnds(g, first, defPoint);
        if (g.kind == DimKind::Aligned) type = 1;
    }
    o.Pt(10, defPoint);
    o.Pt(11, textPoint);
    o.Int(70, type | 32);
    // The text as the program shows it (the DWG writer does the same): readers that measure the
    // dimension themselves may not agree with the program.
    o.Text(1, DimensionText(g));
    o.Text(3, g.style ? g.style->name : "Standard");
    if (r2000()) {
        o.Int(71, 5);
        o.Real(42, DimensionMeasurement(g) * (g.kind == DimKind::Angular ? kPi / 180.0 : 1.0));
    }
    if (g.kind == DimKind::Angular) {
        o.Str(100, "AcDb2LineAngularDimension");
        o.Pt(13, g.points[2]);
        o.Pt(14, g.points[0]);
        o.Pt(15, g.points[2]);
        o.Pt(16, g.points[3]);
        return;
    }
    o.Str(100, "AcDbAlignedDimension");
    o.Pt(13, g.points[0]);
    o.Pt(14, g.points[1]);
    if (g.kind != DimKind::Aligned) {
        o.Real(50, Deg(g.axisAngle) + (g.kind == DimKind::Vertical ? 90.0 : 0.0));
        o.Str(100, "AcDbRotatedDimension");
    }
}

void Writer::WriteEntity(Out& o, const Entity& e, Handle owner) {
    if (auto* l = e.As<LineGeom>()) {
        Common(o, "LINE", e, owner, "AcDbLine");
        o.Pt(10, l->p1);
        o.Pt(11, l->p2);
    } else if (auto* p = e.As<PolylineGeom>()) {
        Common(o, "LWPOLYLINE", e, owner, "AcDbPolyline");
        o.Int(90, static_cast<long long>(p->vertices.size()));
        o.Int(70, p->closed ? 1 : 0);
        if (p->width != 0) o.Real(43, p->width);
        for (Point q : p->vertices) o.Pt2(10, q);
    } else if (auto* c = e.As<CircleGeom>()) {
        Common(o, "CIRCLE", e, owner, "AcDbCircle");
        o.Pt(10, c->centre);
        o.Real(40, c->radius);
    } else if (auto* a = e.As<ArcGeom>()) {
        Common(o, "ARC", e, owner, "AcDbCircle");
        o.Pt(10, a->centre);
        o.Real(40, a->radius);
        o.Str(100, "AcDbArc");
        o.Real(50, Deg(a->startAngle));
        o.Real(51, Deg(a->endAngle));
    } else if (auto* t = e.As<TextGeom>()) {
        TextEntity(o, e, *t, owner);
    } else if (auto* ins = e.As<InsertGeom>()) {
        if (!ins->block) return;
        Common(o, "INSERT", e, owner, "AcDbBlockReference");
        o.Text(2, ins->block->name);
        o.Pt(10, ins->position);
        o.Real(41, ins->flipX ? -ins->scale : ins->scale);
        o.Real(42, ins->scale);
        o.Real(43, std::fabs(ins->scale));
        if (ins->angle != 0) o.Real(50, Deg(ins->angle));
        if (ins->columns > 1) o.Int(70, ins->columns);
        if (ins->rows > 1) o.Int(71, ins->rows);
        if (ins->columns > 1) o.Real(44, ins->columnSpacing);
        if (ins->rows > 1) o.Real(45, ins->rowSpacing);
    } else if (auto* dim = e.As<DimensionGeom>()) {
        DimensionEntity(o, e, *dim, owner);
    } else if (auto* m = e.As<MlineGeom>()) {
        MlineEntity(o, e, *m, owner);
    } else if (auto* h = e.As<HatchGeom>()) {
        HatchEntity(o, e, *h, owner);
    } else if (auto* s = e.As<SolidGeom>()) {
        Common(o, "SOLID", e, owner, "AcDbTrace");
        o.Pt(10, s->corners[0]);
        o.Pt(11, s->corners[1]);
        o.Pt(12, s->corners[2]);
        o.Pt(13, s->count == 4 ? s->corners[3] : s->corners[2]);
    }
}

} // namespace vendrix::cadengine::dxf
