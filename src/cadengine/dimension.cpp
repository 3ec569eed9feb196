// Dimension measurement, text and geometry.
#include "cadengine/dimension.h"

#include "base/numeros.h"

#include <algorithm>
#include <cmath>
#include <charconv>

namespace vendrix::cadengine {

namespace {

struct LinearFrame {
    Point a, b;   // ends of the dimension line
    Point dir;    // unit, from a to b's side of the measurement
};

// The direction a horizontal or vertical dimension measures along.
Point MeasuredAxis(const DimensionGeom& g) {
    // A vertical dimension measures a quarter turn from the axis, so a turned drawing turns both
    // kinds together.
    double a = g.axisAngle + (g.kind == DimKind::Vertical ? kPi / 2 : 0);
    return {std::cos(a), std::sin(a)};
}

// Points 0 and 1 are the measured points and point 2 places the dimension line. Unturned
// horizontal with (0,0), (10,5) and (3,8) gives the ends (0,8) and (10,8).
LinearFrame Linear(const DimensionGeom& g) {
    Point p0 = g.points[0], p1 = g.points[1], p2 = g.points[2];
    LinearFrame f;
    if ((g.kind == DimKind::Horizontal || g.kind == DimKind::Vertical) && g.axisAngle != 0) {
        // Turned with its drawing: the line through point 2 along the turned axis.
        f.dir = MeasuredAxis(g);
        // Each measured point is projected onto the line through point 2 along the turned axis.
        f.a = p2 + f.dir * Dot(p0 - p2, f.dir);
        f.b = p2 + f.dir * Dot(p1 - p2, f.dir);
        return f;
    }
    switch (g.kind) {
    case DimKind::Vertical:
        f.a = {p2.x, p0.y};
        f.b = {p2.x, p1.y};
        f.dir = {0, 1};
        break;
    case DimKind::Aligned: {
        // Coincident measured points would give no direction, so the x axis is used instead.
        f.dir = Normalized(p1 - p0);
        if (f.dir.x == 0 && f.dir.y == 0) f.dir = {1, 0};
        Point n = LeftNormal(f.dir);
        // Point 2's distance along the left normal moves both ends off the measured points by the
        // same amount.
        double off = Dot(p2 - p0, n);
        f.a = p0 + n * off;
        f.b = p1 + n * off;
        break;
    }
    // Horizontal and any kind not handled above, angular included, take the horizontal frame.
    default:
        f.a = {p0.x, p2.y};
        f.b = {p1.x, p2.y};
        f.dir = {1, 0};
        break;
    }
    return f;
}

struct AngularFrame {
    Point vertex;
    double radius = 0, start = 0, end = 0;
    double sweep = 0; // counter-clockwise from start to end; 0 when the legs lie on one ray
};

// Point 2 is the vertex, points 0 and 1 lie on the legs, and point 3 gives the arc radius and
// picks the side. When AngleOnArc puts point 3's angle between the legs the arc runs from leg 0 to
// leg 1; otherwise it runs the other way.
AngularFrame Angular(const DimensionGeom& g) {
    AngularFrame f;
    f.vertex = g.points[2];
    double a0 = std::atan2(g.points[0].y - f.vertex.y, g.points[0].x - f.vertex.x);
    double a1 = std::atan2(g.points[1].y - f.vertex.y, g.points[1].x - f.vertex.x);
    double a3 = std::atan2(g.points[3].y - f.vertex.y, g.points[3].x - f.vertex.x);
    f.radius = Distance(g.points[3], f.vertex);
    if (AngleOnArc(a3, a0, a1)) {
        f.start = a0;
        f.end = a1;
    } else {
        f.start = a1;
        f.end = a0;
    }
    // Legs on one ray (a level face) make no angle, never a full turn.
    f.sweep = NormalizeAngle(f.end - f.start);
    // A sweep of almost a full turn comes from legs on one ray and is set to 0 rather than 360
    // degrees.
    if (f.sweep > 2 * kPi - 1e-9) f.sweep = 0;
    return f;
}

// A direction angle turned so that text along it reads from left to right.
double Readable(double a) {
    // After reduction, 135 degrees becomes -45 and -90 becomes 90, so text never reads upside down
    // and vertical text reads bottom to top.
    a = std::remainder(a, 2 * kPi);
    if (a > kPi / 2 + 1e-9) a -= kPi;
    if (a <= -kPi / 2 + 1e-9) a += kPi;
    return a;
}

const DimStyle& StyleOf(const DimensionGeom& g) {
    static const DimStyle kDefault;
    // A dimension with no style uses one shared default-constructed style.
    return g.style ? *g.style : kDefault;
}

int SlotColor(int slot, int own) { return slot == kColorByBlock ? own : slot; }

// Collects the lines, arcs, arrows and text that draw one dimension. Each part takes the
// dimension's layer, line type and user data, with its colour given per part.
struct Builder {
    const Drawing& d;
    const Entity& dim;
    std::vector<Entity> parts;

    Entity& Part(Geometry g, int color) {
        Entity e;
        e.geom = std::move(g);
        e.layer = dim.layer;
        e.lineType = dim.lineType;
        e.color = color;
        e.userData = dim.userData;
        parts.push_back(std::move(e));
        // The reference stays valid only until the next Part call adds to the vector.
        return parts.back();
    }
    void Line(Point a, Point b, int color) { Part(LineGeom{a, b}, color); }

    // An arrow whose tip is at `tip` and whose body runs along u.
    void Arrow(ArrowKind kind, Point tip, Point u, double size, int color) {
        // The open and filled arrows spread their barbs size / 6 to each side of the body.
        Point n = LeftNormal(u);
        switch (kind) {
        case ArrowKind::None: break;
        case ArrowKind::Open:
            Line(tip, tip + u * size + n * (size / 6), color);
            Line(tip, tip + u * size - n * (size / 6), color);
            break;
        case ArrowKind::Oblique: {
            // The oblique tick has a total length of size and crosses the tip along u plus its
            // normal.
            Point s = Normalized(u + n) * (size / 2);
            Line(tip - s, tip + s, color);
            break;
        }
        case ArrowKind::Dot: {
            HatchGeom h;
            HatchLoop loop;
            // A dot arrow is a circle hatch whose radius is a quarter of the arrow size.
            loop.isCircle = true;
            loop.centre = tip;
            loop.radius = size / 4;
            h.loops.push_back(loop);
            Part(h, color);
            break;
        }
        default: {
            SolidGeom s;
            s.count = 3;
            // The filled arrow is a three-corner solid, with the tip repeated as the fourth
            // corner.
            s.corners = {tip, tip + u * size + n * (size / 6), tip + u * size - n * (size / 6), tip};
            Part(s, color);
            break;
        }
        }
    }
};

TextGeom MakeText(const Drawing& d, const DimensionGeom& g, const DimStyle& s) {
    TextGeom t;
    t.text = DimensionText(g);
    t.height = s.textHeight;
    // A style id of 0 falls back to the drawing's current text style, as does an id the drawing
    // cannot find if TextStyleById returns null.
    t.style = s.textStyleId ? d.TextStyleById(s.textStyleId) : d.current.textStyle;
    return t;
}

// Half the length of a line through the middle of a w x h box turned by `rel` against the line.
double HalfGap(double w, double h, double rel) {
    double c = std::fabs(std::cos(rel)), s = std::fabs(std::sin(rel));
    double gx = c > 1e-12 ? (w / 2) / c : 1e300;
    double gy = s > 1e-12 ? (h / 2) / s : 1e300;
    return std::min(gx, gy);
}

void BuildLinear(Builder& bld, const DimensionGeom& g, const DimStyle& s) {
    LinearFrame f = Linear(g);
    int own = bld.dim.color;
    int lineColor = SlotColor(s.dimLineColor, own), extColor = SlotColor(s.extLineColor, own);
    // Extension lines, from near each measured point to just past the dimension line.
    const Point measured[2] = {g.points[0], g.points[1]};
    const Point ends[2] = {f.a, f.b};
    for (int i = 0; i < 2; ++i) {
        Point v = ends[i] - measured[i];
        double len = Length(v);
        // An end lying within extOffset of its measured point gets no extension line.
        if (len <= s.extOffset + 1e-12) continue;
        Point e = v * (1.0 / len);
        bld.Line(measured[i] + e * s.extOffset, ends[i] + e * s.extBeyond, extColor);
    }
    TextGeom t = MakeText(bld.d, g, s);
    double lineAngle = std::atan2(f.b.y - f.a.y, f.b.x - f.a.x);
    // A zero-length line takes its angle from the frame direction, so the text still gets an
    // orientation.
    if (Distance(f.a, f.b) < 1e-12) lineAngle = std::atan2(f.dir.y, f.dir.x);
    Point mid = (f.a + f.b) * 0.5;
    // The width is measured with the drawing's own text metrics and decides how wide the break in
    // the line is.
    double w = bld.d.Metrics().Width(t.text, t.height, 1.0, t.style);
    double gap = t.height * 0.25;
    double halfBreak = 0;
    int place = s.textPlace;
    if (g.hasTextPoint) {
        // A text point centres the text there and never breaks the line; the text lies flat only
        // when the style asks for level text.
        t.alignment = 5;
        t.position = g.points[4];
        t.angle = place == static_cast<int>(DimTextPlace::CentredHorizontal) ? 0 : Readable(lineAngle);
    } else if (place == static_cast<int>(DimTextPlace::CentredAligned)) {
        t.alignment = 5;
        t.angle = Readable(lineAngle);
        t.position = mid;
        halfBreak = w / 2 + gap;
    } else if (place == static_cast<int>(DimTextPlace::CentredHorizontal)) {
        t.alignment = 5;
        t.angle = 0;
        t.position = mid;
        halfBreak = HalfGap(w, t.height, lineAngle) + gap;
    } else {
        // The fallback placement stands the text's centre-bottom a quarter height above the middle
        // of the line, along the line's turned up direction.
        t.alignment = 2;
        t.angle = Readable(lineAngle);
        t.position = mid + Point{-std::sin(t.angle), std::cos(t.angle)} * gap;
    }
    // The dimension line, broken around a text that stands on it when the text fits.
    double len = Distance(f.a, f.b);
    Point u = len > 1e-12 ? (f.b - f.a) * (1.0 / len) : f.dir;
    // The line is broken only when the break is shorter than the line; a wider text gets an
    // unbroken line.
    if (halfBreak > 0 && 2 * halfBreak < len) {
        bld.Line(f.a, mid - u * halfBreak, lineColor);
        bld.Line(mid + u * halfBreak, f.b, lineColor);
    } else {
        bld.Line(f.a, f.b, lineColor);
    }
    // The body of each arrow runs from its tip towards the other end, so both point outward.
    bld.Arrow(s.arrows[0], f.a, u, s.arrowSize, lineColor);
    bld.Arrow(s.arrows[1], f.b, u * -1.0, s.arrowSize, lineColor);
    bld.Part(t, SlotColor(s.textColor, own));
}

void BuildAngular(Builder& bld, const DimensionGeom& g, const DimStyle& s) {
    AngularFrame f = Angular(g);
    int own = bld.dim.color;
    int lineColor = SlotColor(s.dimLineColor, own), extColor = SlotColor(s.extLineColor, own);
    const Point legs[2] = {g.points[0], g.points[1]};
    for (const Point& leg : legs) {
        double dist = Distance(leg, f.vertex);
        double ang = std::atan2(leg.y - f.vertex.y, leg.x - f.vertex.x);
        // A leg point inside the arc extends outward past the arc. A leg point beyond the arc
        // extends inward, but only when the arc radius exceeds extBeyond. Otherwise no extension
        // line is drawn.
        if (f.radius > dist + s.extOffset)
            bld.Line(Polar(f.vertex, dist + s.extOffset, ang), Polar(f.vertex, f.radius + s.extBeyond, ang), extColor);
        else if (f.radius < dist - s.extOffset && f.radius > s.extBeyond)
            bld.Line(Polar(f.vertex, dist - s.extOffset, ang), Polar(f.vertex, f.radius - s.extBeyond, ang), extColor);
    }
    // A zero radius or zero sweep draws no arc and no arrows.
    if (f.radius > 1e-12 && f.sweep > 0) {
        bld.Part(ArcGeom{f.vertex, f.radius, NormalizeAngle(f.start), NormalizeAngle(f.end)}, lineColor);
        Point tipA = Polar(f.vertex, f.radius, f.start), tipB = Polar(f.vertex, f.radius, f.end);
        // The tangents send each arrow body along the arc: counter-clockwise from the start and
        // clockwise from the end.
        bld.Arrow(s.arrows[0], tipA, {-std::sin(f.start), std::cos(f.start)}, s.arrowSize, lineColor);
        bld.Arrow(s.arrows[1], tipB, {std::sin(f.end), -std::cos(f.end)}, s.arrowSize, lineColor);
    }
    TextGeom t = MakeText(bld.d, g, s);
    t.alignment = 5;
    t.angle = 0;
    double midAngle = f.start + f.sweep / 2;
    // Without a text point, the text sits one text height outside the arc, halfway through the
    // sweep.
    t.position = g.hasTextPoint ? g.points[4] : Polar(f.vertex, f.radius + t.height, midAngle);
    bld.Part(t, SlotColor(s.textColor, own));
}

} // namespace

double DimensionMeasurement(const DimensionGeom& g) {
    if ((g.kind == DimKind::Horizontal || g.kind == DimKind::Vertical) && g.axisAngle != 0)
        return std::fabs(Dot(g.points[1] - g.points[0], MeasuredAxis(g)));
    switch (g.kind) {
    // For example, (0,0) and (10,5) measure 10 horizontally and 5 vertically.
    case DimKind::Horizontal: return std::fabs(g.points[1].x - g.points[0].x);
    case DimKind::Vertical: return std::fabs(g.points[1].y - g.points[0].y);
    case DimKind::Aligned: return Distance(g.points[0], g.points[1]);
    case DimKind::Angular: {
        // Angles are always measured in degrees, whatever unit the caller uses.
        return Angular(g).sweep * 180.0 / kPi;
    }
    }
    return 0;
}

std::string FormatDimensionValue(const DimStyle& s, double v, bool angular) {
    int dec = angular ? s.angularDecimals : s.linearDecimals;
    if (!angular && s.round > 0) v = ArredondaPar(v / s.round) * s.round; // half to even, as whole numbers show
    bool asNeeded = dec < 0;
    // A negative precision means as many decimals as needed: up to 4, with trailing zeros
    // stripped, so 2.5 becomes "2.5" and 3.0 becomes "3".
    if (asNeeded) dec = 4;
    // More than 8 decimals is capped at 8.
    dec = std::min(dec, 8);
    // The digits with a point whatever the C library's locale; the separator is placed below.
    char buf[400];
    // std::to_chars writes the fixed digits with a point regardless of locale. 400 bytes hold the
    // largest double with 8 decimals.
    std::string out(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, dec).ptr);
    std::size_t dot = out.find('.');
    if (dot != std::string::npos && (asNeeded || s.suppressTrailingZeros)) {
        while (!out.empty() && out.back() == '0') out.pop_back();
        if (!out.empty() && out.back() == '.') out.pop_back();
    }
    // A small negative value that trims to "-0", such as -0.001 at 2 decimals, is shown as "0".
    if (out == "-0") out = "0";
    dot = out.find('.');
    if (dot != std::string::npos) {
        bool neg = out[0] == '-';
        std::size_t intStart = neg ? 1 : 0;
        // With leading zeros suppressed, "0.5" becomes ".5" and "-0.5" becomes "-.5".
        if (s.suppressLeadingZero && dot == intStart + 1 && out[intStart] == '0') out.erase(intStart, 1);
        // The point is replaced by whatever SeparadorDecimal returns, after all trimming, so
        // trimming always looks for '.'.
        out[out.find('.')] = SeparadorDecimal();
    }
    if (angular) out += "\xC2\xB0"; // degree sign
    return out;
}

void DimensionLineEnds(const DimensionGeom& g, Point& first, Point& second) {
    // Any kind goes through the linear frame, an angular one included.
    LinearFrame f = Linear(g);
    first = f.a;
    second = f.b;
}

std::string DimensionText(const DimensionGeom& g) {
    // An override is returned exactly as given, with no degree sign or rounding.
    if (g.hasTextOverride) return g.textOverride;
    return FormatDimensionValue(StyleOf(g), DimensionMeasurement(g), g.kind == DimKind::Angular);
}

std::vector<Entity> DimensionParts(const Drawing& d, const Entity& dim) {
    Builder b{d, dim, {}};
    const DimensionGeom* g = dim.As<DimensionGeom>();
    // An entity that holds no dimension gives no parts.
    if (!g) return {};
    const DimStyle& s = StyleOf(*g);
    if (g->kind == DimKind::Angular)
        BuildAngular(b, *g, s);
    else
        BuildLinear(b, *g, s);
    return std::move(b.parts);
}

Point DimensionTextPoint(const Drawing& d, const DimensionGeom& g) {
    Entity tmp;
    // A temporary entity carries only the geometry, so its parts take default layer and colour;
    // only the text position is used.
    tmp.geom = g;
    for (const Entity& p : DimensionParts(d, tmp))
        if (const TextGeom* t = p.As<TextGeom>()) {
            // Text with alignment 5 is already centred at its position.
            if (t->alignment == 5) return t->position;
            // Centre-bottom anchor: the middle stands half a height above it.
            return t->position + Point{-std::sin(t->angle), std::cos(t->angle)} * (t->height / 2);
        }
    // Point 2 is returned when no text part is found.
    return g.points[2];
}

} // namespace vendrix::cadengine
