// Trim and extend of lines and polylines against the registered cutting edges.
#include "cadengine/edit_ops.h"

#include <algorithm>
#include <cmath>

namespace vendrix::cadengine {

namespace {

constexpr double kTouch = 1e-6; // an edge end this close to the path counts as a crossing

// One cutting shape: a segment uses a and b, a circle centre and radius, an arc those plus its
// start and end angles.
struct Shape {
    enum Kind { Segment, Circle, Arc } kind = Segment;
    Point a{}, b{};   // segment
    Point centre{};   // circle, arc
    double radius = 0;
    double start = 0, end = 0;
};

Shape SegmentShape(Point a, Point b) {
    Shape s;
    s.a = a;
    s.b = b;
    return s;
}

// The closing segment is added only for more than two vertices, since a closed two-point path
// would repeat its one segment.
void AddPathShapes(std::vector<Shape>& out, const std::vector<Point>& v, bool closed) {
    for (std::size_t i = 1; i < v.size(); ++i) out.push_back(SegmentShape(v[i - 1], v[i]));
    if (closed && v.size() > 2) out.push_back(SegmentShape(v.back(), v.front()));
}

// Lines, polylines, circles, arcs and the polyline paths of multilines cut; any other entity gives
// no shapes and cuts nothing.
std::vector<Shape> EdgeShapes(const Entity& e) {
    std::vector<Shape> out;
    if (auto* l = e.As<LineGeom>()) {
        out.push_back(SegmentShape(l->p1, l->p2));
    } else if (auto* p = e.As<PolylineGeom>()) {
        AddPathShapes(out, p->vertices, p->closed);
    } else if (auto* c = e.As<CircleGeom>()) {
        Shape s;
        s.kind = Shape::Circle;
        s.centre = c->centre;
        s.radius = c->radius;
        out.push_back(s);
    } else if (auto* a = e.As<ArcGeom>()) {
        Shape s;
        s.kind = Shape::Arc;
        s.centre = a->centre;
        s.radius = a->radius;
        s.start = a->startAngle;
        s.end = a->endAngle;
        out.push_back(s);
    } else if (auto* m = e.As<MlineGeom>()) {
        for (const Geometry& g : MultilinePaths(*m))
            if (auto* pl = std::get_if<PolylineGeom>(&g)) AddPathShapes(out, pl->vertices, false);
    }
    return out;
}

// Parameters t in [0, 1] where segment ab meets the shape.
void CrossSegment(Point a, Point b, const Shape& s, std::vector<double>& ts) {
    double len = Distance(a, b);
    if (len <= 0) return;
    if (s.kind == Shape::Segment) {
        double t, u;
        if (IntersectSegments(a, b, s.a, s.b, t, u, kTouch)) ts.push_back(t);
        return;
    }
    // These parameters lie on the infinite line, so those past the segment by more than kTouch
    // (turned into parameter units by the length) are dropped; an arc also drops points outside
    // its sweep.
    for (double t : IntersectLineCircle(a, b, s.centre, s.radius)) {
        if (t < -kTouch / len || t > 1 + kTouch / len) continue;
        Point q = a + (b - a) * t;
        if (s.kind == Shape::Arc && !AngleOnArc(std::atan2(q.y - s.centre.y, q.x - s.centre.x), s.start, s.end, 1e-9))
            continue;
        ts.push_back(std::clamp(t, 0.0, 1.0));
    }
}

// cum has one entry more than the points so a closed path's closing segment has its end length.
struct Path {
    std::vector<Point> pts;
    bool closed = false;
    std::vector<double> cum; // arc length at each point
    double total = 0;

    std::size_t Segments() const { return closed ? pts.size() : pts.size() - 1; }
    Point A(std::size_t k) const { return pts[k]; }
    Point B(std::size_t k) const { return pts[(k + 1) % pts.size()]; }
    void Measure() {
        cum.assign(pts.size() + 1, 0);
        for (std::size_t k = 0; k < Segments(); ++k) cum[k + 1] = cum[k] + Distance(A(k), B(k));
        total = cum[Segments()];
    }
    // Finds the segment holding length s, with anything past the end on the last segment: for
    // (0,0),(10,0),(10,5) cum is 0, 10, 15 and At(12) is (10,2).
    Point At(double s) const {
        for (std::size_t k = 0; k < Segments(); ++k) {
            double len = cum[k + 1] - cum[k];
            if (s <= cum[k + 1] || k + 1 == Segments()) {
                double t = len > 0 ? (s - cum[k]) / len : 0;
                return A(k) + (B(k) - A(k)) * std::clamp(t, 0.0, 1.0);
            }
        }
        return pts.back();
    }
    // Points from s0 to s1 along the path (s1 may pass the end of a closed path and wrap).
    std::vector<Point> Piece(double s0, double s1) const {
        std::vector<Point> out{At(s0)};
        auto addVertices = [&](double from, double to, double shift) {
            for (std::size_t k = 1; k <= Segments(); ++k) {
                double sv = cum[k] + shift;
                if (sv > from + 1e-12 && sv < to - 1e-12) out.push_back(B(k - 1));
            }
        };
        // A wrapping piece takes the vertices up to the end, then those of a second lap shifted by
        // total: on the counter-clockwise square (0,0),(10,0),(10,10),(0,10), Piece(35, 45) gives
        // (0,5), (0,0), (5,0).
        if (s1 <= total + 1e-12) {
            addVertices(s0, s1, 0);
        } else {
            addVertices(s0, total + 1e-9, 0);
            addVertices(total, s1, total);
        }
        Point last = At(s1 > total ? s1 - total : s1);
        if (out.size() == 1 || Distance(out.back(), last) > 0) out.push_back(last);
        return out;
    }
};

bool PathOf(const Entity& e, Path& p) {
    if (auto* l = e.As<LineGeom>()) {
        p.pts = {l->p1, l->p2};
    } else if (auto* pl = e.As<PolylineGeom>()) {
        if (pl->vertices.size() < 2) return false;
        p.pts = pl->vertices;
        p.closed = pl->closed && pl->vertices.size() > 2;
    } else {
        return false;
    }
    p.Measure();
    return true;
}

// Pieces of a closed path are open, so a polyline is always written back open; a line takes just
// the first and last points.
void SetPoints(Entity& e, const std::vector<Point>& pts) {
    if (auto* l = e.As<LineGeom>()) {
        l->p1 = pts.front();
        l->p2 = pts.back();
    } else if (auto* pl = e.As<PolylineGeom>()) {
        pl->vertices = pts;
        pl->closed = false;
    }
}

// Arc length at the nearest point of the path to the pick; on equal distances the earlier segment
// wins.
double PickParameter(const Path& p, Point pick) {
    double best = 1e300, bestS = 0;
    for (std::size_t k = 0; k < p.Segments(); ++k) {
        double t;
        Point q = ClosestOnSegment(pick, p.A(k), p.B(k), &t);
        double dist = Distance(q, pick);
        if (dist < best) {
            best = dist;
            bestS = p.cum[k] + t * (p.cum[k + 1] - p.cum[k]);
        }
    }
    return bestS;
}

} // namespace

bool TrimEntity(Drawing& d, Entity& e, Point pick) {
    // The registered edges are taken and the registry cleared at once, so each call uses them up,
    // even when it trims nothing.
    std::vector<Entity*> edges = d.edges;
    d.edges.clear();
    Path path;
    if (!PathOf(e, path)) return false;
    std::vector<double> cuts;
    for (Entity* edge : edges) {
        if (edge == &e) continue;
        for (const Shape& s : EdgeShapes(*edge))
            for (std::size_t k = 0; k < path.Segments(); ++k) {
                std::vector<double> ts;
                CrossSegment(path.A(k), path.B(k), s, ts);
                // Each crossing becomes an arc length along the whole path, from the segment's
                // start length and its parameter.
                for (double t : ts) cuts.push_back(path.cum[k] + t * (path.cum[k + 1] - path.cum[k]));
            }
    }
    if (cuts.empty()) return false;
    std::sort(cuts.begin(), cuts.end());
    // Sorting then merging neighbours closer than 1e-9 removes repeats, such as one crossing found
    // at a shared vertex by both segments.
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return std::fabs(a - b) < 1e-9; }),
               cuts.end());
    double sp = PickParameter(path, pick);
    const double eps = 1e-9;
    const double* lower = nullptr;
    const double* upper = nullptr;
    // lower ends as the last cut before the pick and upper as the first after it; a cut within eps
    // of the pick is neither.
    for (const double& c : cuts) {
        if (c < sp - eps) lower = &c;
        if (c > sp + eps && !upper) upper = &c;
    }
    std::vector<std::vector<Point>> keep;
    if (path.closed) {
        if (cuts.size() < 2) return false;
        // On a closed path the kept piece runs from hi round to lo, wrapping past the start when
        // the pick lies before the first or after the last cut: length 40 with cuts 5 and 25 and
        // pick at 15 gives end 45, keeping 25 round to 5.
        double lo = lower ? *lower : cuts.back();
        double hi = upper ? *upper : cuts.front();
        double end = lo > hi ? lo : lo + path.total;
        keep.push_back(path.Piece(hi, end));
    } else {
        if (!lower && !upper) return false;
        if (lower && *lower > eps) keep.push_back(path.Piece(0, *lower));
        if (upper && *upper < path.total - eps) keep.push_back(path.Piece(*upper, path.total));
    }
    // With the only cuts at the ends, both sides are removed and the entity is erased.
    if (keep.empty()) {
        d.Erase(e);
        return true;
    }
    SetPoints(e, keep[0]);
    d.MoveToEnd(e);
    if (keep.size() > 1) {
        // The second piece starts as a copy of the already trimmed entity, keeping its other
        // properties, then gets its own points.
        Entity& second = d.AddCopy(e);
        SetPoints(second, keep[1]);
    }
    return true;
}

bool ExtendEntity(Drawing& d, Entity& e, Point pick) {
    // As in TrimEntity, the edges are used up on every call.
    std::vector<Entity*> edges = d.edges;
    d.edges.clear();
    std::vector<Point> pts;
    if (auto* l = e.As<LineGeom>()) {
        pts = {l->p1, l->p2};
    } else if (auto* pl = e.As<PolylineGeom>()) {
        if (pl->closed) return false;
        pts = pl->vertices;
    } else {
        return false;
    }
    if (pts.size() < 2) return false;
    // The end nearer the pick moves; at equal distance it is the last point.
    bool atStart = Distance(pick, pts.front()) < Distance(pick, pts.back());
    Point end = atStart ? pts.front() : pts.back();
    // The neighbour that gives the end segment its direction (repeated points skipped).
    Point prev = end;
    if (atStart) {
        for (std::size_t i = 1; i < pts.size() && Distance(prev, end) == 0; ++i) prev = pts[i];
    } else {
        for (std::size_t i = pts.size() - 1; i-- > 0 && Distance(prev, end) == 0;) prev = pts[i];
    }
    Point dir = Normalized(end - prev);
    // A path whose points all coincide has no direction and is not extended.
    if (dir.x == 0 && dir.y == 0) return false;
    double best = 1e300;
    // Crossings at or behind the end itself, such as an edge it already touches, are not targets.
    const double minT = 1e-7;
    for (Entity* edge : edges) {
        if (edge == &e) continue;
        for (const Shape& s : EdgeShapes(*edge)) {
            if (s.kind == Shape::Segment) {
                double t, u;
                Point far = end + dir * 1.0;
                // With far one unit along the unit direction, t is the distance from the end to
                // the edge's line.
                if (!IntersectLines(end, far, s.a, s.b, t)) continue;
                if (t <= minT) continue;
                Point q = end + dir * t;
                double segLen = Distance(s.a, s.b);
                if (segLen <= 0) continue;
                u = Dot(q - s.a, s.b - s.a) / (segLen * segLen);
                // The crossing must lie on the edge segment, with kTouch as slack in edge
                // parameter units.
                if (u < -kTouch / segLen || u > 1 + kTouch / segLen) continue;
                best = std::min(best, t);
            } else {
                // The direction has unit length, so these parameters are distances too; of all
                // crossings ahead, the nearest wins.
                for (double t : IntersectLineCircle(end, end + dir, s.centre, s.radius)) {
                    if (t <= minT) continue;
                    Point q = end + dir * t;
                    if (s.kind == Shape::Arc &&
                        !AngleOnArc(std::atan2(q.y - s.centre.y, q.x - s.centre.x), s.start, s.end, 1e-9))
                        continue;
                    best = std::min(best, t);
                }
            }
        }
    }
    if (best >= 1e299) return false;
    Point target = end + dir * best;
    if (atStart)
        pts.front() = target;
    else
        pts.back() = target;
    if (auto* l = e.As<LineGeom>()) {
        l->p1 = pts.front();
        l->p2 = pts.back();
    } else if (auto* pl = e.As<PolylineGeom>()) {
        pl->vertices = pts;
    }
    d.MoveToEnd(e);
    return true;
}

} // namespace vendrix::cadengine
