// Extents, distances and picking over the drawing model.
#include "cadengine/queries.h"

#include "cadengine/dimension.h"
#include "cadengine/edit_ops.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vendrix::cadengine {

namespace {

// Limits nesting through inserts: past 16 levels a block gives an empty box and an infinite
// distance, so a block that inserts itself cannot recurse without end.
constexpr int kMaxDepth = 16;
constexpr double kInf = std::numeric_limits<double>::infinity();

// An arc's box is its two ends plus each axis point (angles 0, pi/2, pi, 3pi/2) it passes: radius
// 1 at the origin from 0 to pi adds (0,1), giving x -1..1, y 0..1.
void ArcBox(Box& b, Point c, double r, double a0, double a1) {
    b.Add(Polar(c, r, a0));
    b.Add(Polar(c, r, a1));
    for (int q = 0; q < 4; ++q) {
        double a = q * kPi / 2;
        if (AngleOnArc(a, a0, a1)) b.Add(Polar(c, r, a));
    }
}

// Even-odd count of edges crossed by a ray towards +x; the division only runs when the edge spans
// p's height, so its two y values differ.
bool InsidePolygon(Point p, const std::vector<Point>& v) {
    bool in = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        if (((v[i].y > p.y) != (v[j].y > p.y)) &&
            (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
            in = !in;
    }
    return in;
}

// A lone vertex is measured as a point; closed adds the segment from the last vertex back to the
// first.
double DistanceToPath(Point p, const std::vector<Point>& v, bool closed) {
    if (v.empty()) return kInf;
    if (v.size() == 1) return Distance(p, v[0]);
    double best = kInf;
    for (std::size_t i = 1; i < v.size(); ++i) best = std::min(best, DistanceToSegment(p, v[i - 1], v[i]));
    if (closed) best = std::min(best, DistanceToSegment(p, v.back(), v.front()));
    return best;
}

Box GeometryBox(const Drawing& d, const Geometry& g, int color, int depth);
double GeometryDistance(const Drawing& d, const Geometry& g, Point p, int depth);

Box BlockBox(const Drawing& d, const InsertGeom& ins, int depth) {
    Box box;
    if (!ins.block || depth > kMaxDepth) return box;
    // Each block entity is copied, moved by every transform InsertTransforms gives, and boxed one
    // level deeper; erased entities are skipped.
    for (const Transform& t : InsertTransforms(ins))
        for (const Entity* e : ins.block->entities) {
            if (e->erased) continue;
            Geometry g = e->geom;
            TransformGeometry(g, t);
            box.Add(GeometryBox(d, g, e->color, depth + 1));
        }
    return box;
}

Box GeometryBox(const Drawing& d, const Geometry& g, int color, int depth) {
    Box b;
    if (auto* l = std::get_if<LineGeom>(&g)) {
        b.Add(l->p1);
        b.Add(l->p2);
    } else if (auto* pl = std::get_if<PolylineGeom>(&g)) {
        for (Point p : pl->vertices) b.Add(p);
        // Half the width goes on every side so the box covers the stroke.
        b.Grow(pl->width / 2);
    } else if (auto* c = std::get_if<CircleGeom>(&g)) {
        b.Add(Point{c->centre.x - c->radius, c->centre.y - c->radius});
        b.Add(Point{c->centre.x + c->radius, c->centre.y + c->radius});
    } else if (auto* a = std::get_if<ArcGeom>(&g)) {
        ArcBox(b, a->centre, a->radius, a->startAngle, a->endAngle);
    } else if (auto* t = std::get_if<TextGeom>(&g)) {
        for (Point p : TextBox(d, *t)) b.Add(p);
    } else if (auto* ins = std::get_if<InsertGeom>(&g)) {
        b = BlockBox(d, *ins, depth);
    } else if (std::holds_alternative<DimensionGeom>(g)) {
        // A dimension is boxed through the entities DimensionParts builds from a temporary entity
        // with this geometry and colour.
        Entity tmp;
        tmp.geom = g;
        tmp.color = color;
        for (const Entity& part : DimensionParts(d, tmp)) b.Add(GeometryBox(d, part.geom, part.color, depth + 1));
    } else if (auto* m = std::get_if<MlineGeom>(&g)) {
        for (const Geometry& path : MultilinePaths(*m)) b.Add(GeometryBox(d, path, color, depth + 1));
    } else if (auto* h = std::get_if<HatchGeom>(&g)) {
        for (const HatchLoop& loop : h->loops) {
            if (loop.isCircle) {
                b.Add(Point{loop.centre.x - loop.radius, loop.centre.y - loop.radius});
                b.Add(Point{loop.centre.x + loop.radius, loop.centre.y + loop.radius});
            } else {
                for (Point p : loop.vertices) b.Add(p);
            }
        }
    } else if (auto* s = std::get_if<SolidGeom>(&g)) {
        for (int i = 0; i < s->count; ++i) b.Add(s->corners[static_cast<std::size_t>(i)]);
    }
    // Kinds not handled here give an empty box, which Box::Add then ignores.
    return b;
}

double GeometryDistance(const Drawing& d, const Geometry& g, Point p, int depth) {
    if (auto* l = std::get_if<LineGeom>(&g)) return DistanceToSegment(p, l->p1, l->p2);
    // Half the width is taken off and the result clamped at 0, so a point inside a wide stroke is
    // at distance 0.
    if (auto* pl = std::get_if<PolylineGeom>(&g))
        return std::max(0.0, DistanceToPath(p, pl->vertices, pl->closed) - pl->width / 2);
    if (auto* c = std::get_if<CircleGeom>(&g)) return std::fabs(Distance(p, c->centre) - c->radius);
    if (auto* a = std::get_if<ArcGeom>(&g)) {
        // Off the sweep the nearest point is an end: radius 1 at the origin from 0 to pi/2 and p
        // (0,-2) give angle -pi/2, off the arc, so the result is the smaller of sqrt 5 and 3.
        double ang = std::atan2(p.y - a->centre.y, p.x - a->centre.x);
        if (AngleOnArc(ang, a->startAngle, a->endAngle)) return std::fabs(Distance(p, a->centre) - a->radius);
        return std::min(Distance(p, Polar(a->centre, a->radius, a->startAngle)),
                        Distance(p, Polar(a->centre, a->radius, a->endAngle)));
    }
    if (auto* t = std::get_if<TextGeom>(&g)) {
        auto box = TextBox(d, *t);
        // A point inside the text box is at 0; outside, the distance is to its outline.
        std::vector<Point> poly(box.begin(), box.end());
        if (InsidePolygon(p, poly)) return 0;
        return DistanceToPath(p, poly, true);
    }
    if (auto* ins = std::get_if<InsertGeom>(&g)) {
        double best = kInf;
        if (!ins->block || depth > kMaxDepth) return kInf;
        for (const Transform& t : InsertTransforms(*ins))
            for (const Entity* e : ins->block->entities) {
                if (e->erased) continue;
                Geometry eg = e->geom;
                TransformGeometry(eg, t);
                best = std::min(best, GeometryDistance(d, eg, p, depth + 1));
            }
        return best;
    }
    if (std::holds_alternative<DimensionGeom>(g)) {
        Entity tmp;
        tmp.geom = g;
        double best = kInf;
        for (const Entity& part : DimensionParts(d, tmp)) best = std::min(best, GeometryDistance(d, part.geom, p, depth + 1));
        return best;
    }
    if (auto* m = std::get_if<MlineGeom>(&g)) {
        double best = kInf;
        for (const Geometry& path : MultilinePaths(*m)) best = std::min(best, GeometryDistance(d, path, p, depth + 1));
        return best;
    }
    if (auto* h = std::get_if<HatchGeom>(&g)) {
        double best = kInf;
        for (const HatchLoop& loop : h->loops) {
            if (loop.isCircle) {
                double r = Distance(p, loop.centre);
                best = std::min(best, r <= loop.radius ? 0.0 : r - loop.radius);
            } else if (!loop.vertices.empty()) {
                best = std::min(best, InsidePolygon(p, loop.vertices) ? 0.0 : DistanceToPath(p, loop.vertices, true));
            }
        }
        return best;
    }
    if (auto* s = std::get_if<SolidGeom>(&g)) {
        std::vector<Point> poly(s->corners.begin(), s->corners.begin() + s->count);
        // Swapping corners 2 and 3 turns the zigzag order into a ring, as the polygon test and
        // outline need.
        if (s->count == 4) std::swap(poly[2], poly[3]); // solids list corners in a zigzag
        return InsidePolygon(p, poly) ? 0.0 : DistanceToPath(p, poly, true);
    }
    // Other kinds are infinitely far, so they are never picked or selected by distance.
    return kInf;
}

} // namespace

std::array<Point, 4> TextBox(const Drawing& d, const TextGeom& t) {
    double w = d.Metrics().Width(t.text, t.height, t.widthFactor, t.style);
    double h = t.height;
    double x0 = 0, y0 = 0;
    int align = t.alignment;
    // Alignments 1 to 9 form a 3 by 3 grid, columns left, centre, right and rows bottom, middle,
    // top; alignment 6 gives x0 = -w, y0 = -h/2. Any other value puts the lower-left corner at the
    // position.
    if (align >= 1 && align <= 9) {
        int col = (align - 1) % 3, row = (align - 1) / 3;
        x0 = -w * 0.5 * col;
        y0 = row == 0 ? 0 : (row == 1 ? -h / 2 : -h);
    }
    // The unrotated box is turned about the origin by the text angle and then moved to the
    // position.
    Transform tr = Transform::Rotation({}, t.angle).Then(Transform::Translation(t.position));
    return {tr.Apply({x0, y0}), tr.Apply({x0 + w, y0}), tr.Apply({x0 + w, y0 + h}), tr.Apply({x0, y0 + h})};
}

Box EntityExtents(const Drawing& d, const Entity& e) { return GeometryBox(d, e.geom, e.color, 0); }

Box DrawingExtents(const Drawing& d) {
    Box b;
    // Entities with empty boxes add nothing, so the result stays empty when no entity has extents.
    for (const Entity* e : d.ModelEntities()) b.Add(EntityExtents(d, *e));
    return b;
}

double DistanceToEntity(const Drawing& d, const Entity& e, Point p) { return GeometryDistance(d, e.geom, p, 0); }

Entity* PickEntity(const Drawing& d, Point p, double tol) {
    Entity* best = nullptr;
    double bestDist = kInf;
    for (Entity* e : d.ModelEntities()) {
        Box b = EntityExtents(d, *e);
        // The box test, widened by tol, filters cheaply before the exact distance.
        if (!b.Contains(p, tol)) continue;
        double dist = DistanceToEntity(d, *e, p);
        // With <=, a later entity in ModelEntities order at the same distance replaces an earlier
        // one.
        if (dist <= tol && dist <= bestDist) {
            best = e;
            bestDist = dist;
        }
    }
    return best;
}

void SelectByDistance(Drawing& d, Point p, double dist) {
    for (Entity* e : d.ModelEntities()) {
        // An insert is also caught by its insertion point, wherever its block draws.
        if (const InsertGeom* ins = e->As<InsertGeom>(); ins && Distance(p, ins->position) <= dist) {
            d.Select(*e);
            continue;
        }
        // Other entities, and inserts whose insertion point is too far, go through the same box
        // filter and exact distance as picking.
        Box b = EntityExtents(d, *e);
        if (!b.Contains(p, dist)) continue;
        if (DistanceToEntity(d, *e, p) <= dist) d.Select(*e);
    }
}

} // namespace vendrix::cadengine
