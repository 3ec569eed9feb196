// Plane geometry helpers of the drawing model.
#include "cadengine/geometry.h"

#include <algorithm>

namespace vendrix::cadengine {

// The first point sets both bounds on each axis and clears empty; later points only widen them, so
// (2,5) then (-1,7) give x -1..2, y 5..7.
void Box::Add(Point p) {
    if (empty) {
        minX = maxX = p.x;
        minY = maxY = p.y;
        empty = false;
        return;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
}

// An empty box adds nothing; otherwise its two opposite corners suffice, since Add(Point) widens
// each axis on its own.
void Box::Add(const Box& b) {
    if (b.empty) return;
    Add(Point{b.minX, b.minY});
    Add(Point{b.maxX, b.maxY});
}

// An empty box stays empty, so growing never makes a box around the zero fields.
void Box::Grow(double d) {
    if (empty) return;
    minX -= d;
    minY -= d;
    maxX += d;
    maxY += d;
}

bool Box::Contains(Point p, double tol) const {
    return !empty && p.x >= minX - tol && p.x <= maxX + tol && p.y >= minY - tol && p.y <= maxY + tol;
}

Transform Transform::Translation(Point v) {
    Transform t;
    t.tx = v.x;
    t.ty = v.y;
    return t;
}

// The offsets keep centre fixed: for centre (1,0) and angle pi/2, c = 0 and s = 1 give tx = 1, ty
// = -1, and Apply maps (1,0) to (1,0).
Transform Transform::Rotation(Point centre, double angle) {
    Transform t;
    double c = std::cos(angle), s = std::sin(angle);
    t.a = c;
    t.b = s;
    t.c = -s;
    t.d = c;
    t.tx = centre.x - c * centre.x + s * centre.y;
    t.ty = centre.y - s * centre.x - c * centre.y;
    return t;
}

Transform Transform::Scaling(double s) {
    Transform t;
    t.a = s;
    t.d = s;
    return t;
}

Transform Transform::Mirror(Point p1, Point p2) {
    Point u = Normalized(p2 - p1);
    // A zero-length axis (p1 equal to p2) has no direction, so the identity is returned.
    if (u.x == 0 && u.y == 0) return Transform{};
    // Reflection matrix about the direction u, through p1.
    Transform t;
    t.a = u.x * u.x - u.y * u.y;
    t.b = 2 * u.x * u.y;
    t.c = 2 * u.x * u.y;
    t.d = u.y * u.y - u.x * u.x;
    // The matrix alone reflects about an axis through the origin; shifting by p1 minus its image
    // moves that axis through p1.
    Point m = t.ApplyVector(p1);
    t.tx = p1.x - m.x;
    t.ty = p1.y - m.y;
    return t;
}

// The result applies this transform first and n second: the matrix is n's times this one's, and
// this translation is carried through n's matrix before n's own is added.
Transform Transform::Then(const Transform& n) const {
    Transform r;
    r.a = n.a * a + n.c * b;
    r.b = n.b * a + n.d * b;
    r.c = n.a * c + n.c * d;
    r.d = n.b * c + n.d * d;
    r.tx = n.a * tx + n.c * ty + n.tx;
    r.ty = n.b * tx + n.d * ty + n.ty;
    return r;
}

// std::fmod keeps the sign of a, hence the add; adding 2 pi to a tiny negative remainder can round
// to exactly 2 pi, which the second test folds to 0.
double NormalizeAngle(double a) {
    double r = std::fmod(a, 2 * kPi);
    if (r < 0) r += 2 * kPi;
    if (r >= 2 * kPi) r -= 2 * kPi;
    return r;
}

// Equal angles, or ones a whole turn apart, give a sweep of 0, read as a full circle: start 1, end
// 1 gives 2 pi.
double ArcSweep(double start, double end) {
    double s = NormalizeAngle(end - start);
    return s <= 1e-15 ? 2 * kPi : s;
}

bool AngleOnArc(double angle, double start, double end, double tol) {
    double sweep = ArcSweep(start, end);
    double rel = NormalizeAngle(angle - start);
    return rel <= sweep + tol || rel >= 2 * kPi - tol;
}

Point ClosestOnSegment(Point p, Point a, Point b, double* tOut) {
    Point ab = b - a;
    double len2 = Dot(ab, ab);
    double t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    if (tOut) *tOut = t;
    return a + ab * t;
}

double DistanceToSegment(Point p, Point a, Point b) { return Distance(p, ClosestOnSegment(p, a, b)); }

// tol is a distance; dividing by each length turns it into parameter slack, so on a segment 10
// long a tol of 1e-9 allows t down to -1e-10.
bool IntersectSegments(Point a, Point b, Point c, Point d, double& t, double& u, double tol) {
    Point r = b - a, s = d - c;
    double den = Cross(r, s);
    double lr = Length(r), ls = Length(s);
    if (lr == 0 || ls == 0) return false;
    if (std::fabs(den) <= 1e-12 * lr * ls) return false; // parallel or collinear: no single crossing
    t = Cross(c - a, s) / den;
    u = Cross(c - a, r) / den;
    double tt = tol / lr, tu = tol / ls;
    if (t < -tt || t > 1 + tt || u < -tu || u > 1 + tu) return false;
    t = std::clamp(t, 0.0, 1.0);
    u = std::clamp(u, 0.0, 1.0);
    return true;
}

bool IntersectLines(Point a, Point b, Point c, Point d, double& t) {
    Point r = b - a, s = d - c;
    double den = Cross(r, s);
    if (std::fabs(den) <= 1e-12 * Length(r) * Length(s) || den == 0) return false;
    t = Cross(c - a, s) / den;
    return true;
}

std::vector<double> IntersectLineCircle(Point a, Point b, Point centre, double r) {
    Point dir = b - a;
    Point f = a - centre;
    double A = Dot(dir, dir);
    if (A == 0) return {};
    double B = 2 * Dot(f, dir);
    double C = Dot(f, f) - r * r;
    double disc = B * B - 4 * A * C;
    // A discriminant slightly below zero, relative to B squared, counts as a tangent; with two
    // roots the smaller parameter comes first.
    if (disc < -1e-12 * std::max(1.0, B * B)) return {};
    if (disc <= 0) return {-B / (2 * A)};
    double sq = std::sqrt(disc);
    return {(-B - sq) / (2 * A), (-B + sq) / (2 * A)};
}

} // namespace vendrix::cadengine
