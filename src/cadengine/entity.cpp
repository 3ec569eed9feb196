// Entity kinds and the transforms of their geometry.
#include "cadengine/entity.h"

#include <cmath>

namespace vendrix::cadengine {

bool HatchGeom::IsSolid() const { return patternName.empty() || patternName == "SOLID" || patternName == "solid"; }

EntityKind Entity::Kind() const {
    static const EntityKind kinds[] = {EntityKind::Line,     EntityKind::Polyline,  EntityKind::Circle,
                                       EntityKind::Arc,      EntityKind::Text,      EntityKind::Insert,
                                       EntityKind::Dimension, EntityKind::Multiline, EntityKind::Hatch,
                                       EntityKind::Solid};
    return kinds[geom.index()];
}

namespace {

// A direction angle carried through the transform.
double MapAngle(const Transform& t, double angle) {
    Point v = t.ApplyVector({std::cos(angle), std::sin(angle)});
    return std::atan2(v.y, v.x);
}

struct Mapper {
    const Transform& t;
    void operator()(LineGeom& g) const {
        g.p1 = t.Apply(g.p1);
        g.p2 = t.Apply(g.p2);
    }
    void operator()(PolylineGeom& g) const {
        for (Point& p : g.vertices) p = t.Apply(p);
        g.width *= t.ScaleFactor();
    }
    void operator()(CircleGeom& g) const {
        g.centre = t.Apply(g.centre);
        g.radius *= t.ScaleFactor();
    }
    void operator()(ArcGeom& g) const {
        double a0 = MapAngle(t, g.startAngle), a1 = MapAngle(t, g.endAngle);
        g.centre = t.Apply(g.centre);
        g.radius *= t.ScaleFactor();
        // A mirror reverses the sweep.
        if (t.Flips()) std::swap(a0, a1);
        g.startAngle = NormalizeAngle(a0);
        g.endAngle = NormalizeAngle(a1);
    }
    void operator()(TextGeom& g) const {
        g.position = t.Apply(g.position);
        g.height *= t.ScaleFactor();
        double a = MapAngle(t, g.angle);
        if (t.Flips()) {
            // A mirrored text stays readable: of the two directions along its mirrored baseline it
            // keeps the one nearer its old direction.
            double b = a + kPi;
            auto gap = [&](double x) { return std::fabs(std::remainder(x - g.angle, 2 * kPi)); };
            if (gap(b) < gap(a) - 1e-12) a = b;
        }
        g.angle = std::remainder(a, 2 * kPi);
    }
    void operator()(InsertGeom& g) const {
        g.position = t.Apply(g.position);
        g.scale *= t.ScaleFactor();
        g.columnSpacing *= t.ScaleFactor();
        g.rowSpacing *= t.ScaleFactor();
        g.angle = MapAngle(t, g.angle);
        if (t.Flips()) {
            // L R(a) = R(a + pi after mapping) F: the copies turn over (flipX toggles) and the
            // columns step the other way along the new x axis.
            g.flipX = !g.flipX;
            g.angle = std::remainder(g.angle + kPi, 2 * kPi);
            g.columnSpacing = -g.columnSpacing;
        }
    }
    void operator()(DimensionGeom& g) const {
        for (Point& p : g.points) p = t.Apply(p);
        if (g.kind == DimKind::Horizontal || g.kind == DimKind::Vertical) {
            double a = MapAngle(t, g.axisAngle);
            // Kept exactly 0 while the axes stay where they were (a move, a mirror on a plumb line).
            g.axisAngle = std::fabs(std::remainder(a, kPi)) < 1e-12 ? 0 : a;
        }
    }
    void operator()(MlineGeom& g) const {
        for (Point& p : g.vertices) p = t.Apply(p);
    }
    void operator()(HatchGeom& g) const {
        for (HatchLoop& l : g.loops) {
            l.centre = t.Apply(l.centre);
            l.radius *= t.ScaleFactor();
            for (Point& p : l.vertices) p = t.Apply(p);
        }
    }
    void operator()(SolidGeom& g) const {
        for (Point& p : g.corners) p = t.Apply(p);
    }
};

} // namespace

void TransformGeometry(Geometry& g, const Transform& t) { std::visit(Mapper{t}, g); }

double PolylineLength(const PolylineGeom& p) {
    double len = 0;
    for (std::size_t i = 1; i < p.vertices.size(); ++i) len += Distance(p.vertices[i - 1], p.vertices[i]);
    if (p.closed && p.vertices.size() > 2) len += Distance(p.vertices.back(), p.vertices.front());
    return len;
}

} // namespace vendrix::cadengine
