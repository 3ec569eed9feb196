// Plane geometry of the drawing model: points, boxes, affine transforms and the distance and
// intersection helpers that picking, trimming and extending are built on. Drawing units, z = 0.
#pragma once

#include <cmath>
#include <vector>

namespace vendrix::cadengine {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kEps = 1e-9;

struct Point {
    double x = 0;
    double y = 0;
};

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, double s) { return {a.x * s, a.y * s}; }
inline bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
inline double Dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
inline double Length(Point a) { return std::hypot(a.x, a.y); }
inline double Distance(Point a, Point b) { return Length(b - a); }
inline Point Polar(Point c, double r, double angle) { return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)}; }
inline Point Normalized(Point a) {
    double l = Length(a);
    return l > 0 ? a * (1.0 / l) : Point{};
}
inline Point LeftNormal(Point dir) { return {-dir.y, dir.x}; }

// Axis-aligned box; starts empty.
struct Box {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool empty = true;
    void Add(Point p);
    void Add(const Box& b);
    void Grow(double d);
    bool Contains(Point p, double tol = 0) const;
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform Translation(Point v);
    static Transform Rotation(Point centre, double angle);
    static Transform Scaling(double s);
    static Transform Mirror(Point p1, Point p2);
    // Applies `first` and then this transform.
    Transform Then(const Transform& next) const;
    Point Apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point ApplyVector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    double Determinant() const { return a * d - b * c; }
    bool Flips() const { return Determinant() < 0; }
    double ScaleFactor() const { return std::sqrt(std::fabs(Determinant())); }
    // Angle of the image of the x axis.
    double RotationAngle() const { return std::atan2(b, a); }
};

double NormalizeAngle(double a); // into [0, 2 pi)
// Whether `angle` lies on the counter-clockwise sweep from `start` to `end`.
bool AngleOnArc(double angle, double start, double end, double tol = 1e-12);
// Counter-clockwise sweep from start to end, in (0, 2 pi].
double ArcSweep(double start, double end);

Point ClosestOnSegment(Point p, Point a, Point b, double* t = nullptr);
double DistanceToSegment(Point p, Point a, Point b);

// Crossing of segments ab and cd (ends included, within tol): parameters along each.
bool IntersectSegments(Point a, Point b, Point c, Point d, double& t, double& u, double tol = 1e-9);
// Crossing of the infinite lines through ab and cd: parameter along ab; false when parallel.
bool IntersectLines(Point a, Point b, Point c, Point d, double& t);
// Parameters t (any value) where the line a + t (b - a) meets the circle.
std::vector<double> IntersectLineCircle(Point a, Point b, Point centre, double r);

} // namespace vendrix::cadengine
