// QPainter drawing of a scene: pens per style, batched thin lines, arcs split to the pixel, fills,
// hatches and texts from their shaped glyphs.
#include "cadengine/view/renderer.h"

#include "cadengine/view/fast_lines.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vendrix::cadengine {

namespace {

// Pens up to this many pixels wide draw as thin lines.
constexpr double kThinPixels = 1.5;
// Dash patterns shorter than this on screen would only grey the line: drawn continuous.
constexpr double kMinPatternPixels = 4.0;
// Coordinates beyond this many pixels are clipped before Qt sees them.
constexpr double kHugePixels = 1e6;
// Texts lower than this are drawn as a stroke through their box.
constexpr double kMinTextPixels = 2.0;
constexpr double kMinHatchPixels = 3.0;

bool Overlaps(const Box& a, const Box& b) {
    return !a.empty && !b.empty && a.maxX >= b.minX && a.minX <= b.maxX && a.maxY >= b.minY && a.minY <= b.maxY;
}

// Far outside the window, or not a number at all: such points go through the floating-point clip.
bool Huge(QPointF q) { return !(std::fabs(q.x()) <= kHugePixels && std::fabs(q.y()) <= kHugePixels); }

// Signed dash lengths (positive drawn, negative gap, 0 a dot) to Qt's dash-gap pairs, in pen widths.
QVector<qreal> DashPattern(const std::vector<double>& dashes, double pixelsPerUnit, double penWidth) {
    QVector<qreal> out;
    double unit = std::max(penWidth, 1.0);
    bool wantDash = true;
    for (double v : dashes) {
        bool isDash = v >= 0;
        double len = std::max(std::fabs(v) * pixelsPerUnit / unit, isDash ? 0.5 : 0.0);
        if (isDash != wantDash) {
            out.append(0.0001); // keep dashes and gaps alternating
            wantDash = !wantDash;
        }
        out.append(len);
        wantDash = !wantDash;
    }
    if (out.size() % 2) out.append(0.0001);
    return out;
}

} // namespace

SceneRenderer::SceneRenderer(const Scene& scene, const Palette& palette, const ViewTransform& view,
                             const RenderOptions& options)
    : s_(scene), palette_(palette), v_(view), o_(options) {
    visible_ = v_.Visible();
    pens_.reserve(s_.styles.size());
    for (const SceneStyle& st : s_.styles) {
        Pen pen;
        QColor c = Color(st.color);
        double w = st.width * v_.scale;
        bool wide = w > kThinPixels;
        if (!wide) {
            double mm = st.lineWeight > 0 ? st.lineWeight / 100.0 : o_.defaultLineWeightMm;
            w = mm * o_.pixelsPerMm;
            if (w <= kThinPixels) w = 0; // cosmetic: one device pixel
        }
        pen.pen = QPen(c, w, Qt::SolidLine, wide ? Qt::FlatCap : (w > 0 ? Qt::RoundCap : Qt::FlatCap),
                       wide ? Qt::MiterJoin : Qt::RoundJoin);
        pen.batch = !wide;
        if (st.pattern >= 0) {
            const auto& dashes = s_.patterns[static_cast<std::size_t>(st.pattern)];
            double period = 0;
            for (double d : dashes) period += std::fabs(d);
            if (period * v_.scale >= kMinPatternPixels) {
                if (wide) {
                    pen.pen.setDashPattern(DashPattern(dashes, v_.scale, w));
                } else {
                    // Cut here rather than by Qt, whose thin dashes lose their place along a line
                    // clipped far outside the window.
                    for (double d : dashes) pen.dashes.push_back(d * v_.scale);
                    pen.period = period * v_.scale;
                }
            }
        }
        pens_.push_back(pen);
    }
    batches_.resize(pens_.size());
}

QColor SceneRenderer::Color(int index) const {
    ColorRef c = palette_.Get(index);
    QColor color(RedOf(c), GreenOf(c), BlueOf(c));
    const QColor& bg = o_.background;
    int diff = std::abs(color.red() - bg.red()) + std::abs(color.green() - bg.green()) +
               std::abs(color.blue() - bg.blue());
    if (index == kColorForeground || diff < 48) return bg.lightness() > 127 ? QColor(Qt::black) : QColor(Qt::white);
    return color;
}

QPointF SceneRenderer::Map(Point q) const {
    Point s = v_.ToScreen(q);
    return {s.x, s.y};
}

bool SceneRenderer::Visible(const Box& b) const { return Overlaps(b, visible_); }

void SceneRenderer::Draw(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, o_.antialias);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setBrush(Qt::NoBrush);
    if (o_.fillBackground) p.fillRect(QRectF(0, 0, v_.width, v_.height), o_.background);
    for (const ScenePrim& prim : s_.prims)
        if (Visible(prim.box)) DrawPrim(p, prim, nullptr);
    Flush(p);
    FlushTexts(p);
    p.restore();
}

void SceneRenderer::DrawSelection(QPainter& p, const std::vector<Entity*>& selection) {
    if (selection.empty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    QColor c = o_.highlight;
    c.setAlpha(150);
    QPen pen(c, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (const Entity* e : selection) {
        auto it = s_.ranges.find(e);
        if (it == s_.ranges.end()) continue;
        for (std::uint32_t i = it->second.first; i < it->second.second; ++i)
            if (Visible(s_.prims[i].box)) DrawPrim(p, s_.prims[i], &pen);
    }
    p.restore();
}

void SceneRenderer::DrawPrim(QPainter& p, const ScenePrim& prim, const QPen* override) {
    switch (prim.kind) {
    case PrimKind::Path: DrawPath(p, prim, override); break;
    case PrimKind::Arc: DrawArc(p, prim, override); break;
    case PrimKind::Fill: DrawFill(p, prim, override); break;
    case PrimKind::Text: DrawText(p, prim, override); break;
    }
}

void SceneRenderer::Flush(QPainter& p) {
    QImage* direct = DirectLineTarget(p);
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        if (batches_[i].isEmpty()) continue;
        const QPen& pen = pens_[i].pen;
        if (direct && pen.widthF() == 0 && pen.color().alpha() == 255)
            DrawLinesDirect(*direct, batches_[i], pen.color().rgb());
        else {
            p.setPen(pen);
            p.drawLines(batches_[i]);
        }
        batches_[i].clear();
    }
}

// The part of the window (and a margin) that loose segments are cut to.
static QRectF SegmentArea(const ViewTransform& v, double penWidth) {
    double m = penWidth + 16;
    return QRectF(-m, -m, v.width + 2 * m, v.height + 2 * m);
}

// The segments of the points in poly_, cut to the window, into the style's batch.
void SceneRenderer::AddSegments(std::uint32_t style, bool closed) {
    QVector<QLineF>& out = batches_[style];
    qsizetype n = poly_.size();
    bool huge = std::any_of(poly_.begin(), poly_.end(), Huge);
    QRectF area = SegmentArea(v_, pens_[style].pen.widthF());
    for (qsizetype i = 1; i < n + (closed ? 1 : 0); ++i) {
        QPointF a = poly_[i - 1], b = poly_[i % n];
        if (!huge || ClipSegment(a, b, area)) out.append(QLineF(a, b));
    }
}

// The dashes of the points in poly_ as loose segments, only where they cross the window; the
// pattern runs on across the corners and from the path's start whatever is cut off.
void SceneRenderer::AddDashes(std::uint32_t style, bool closed) {
    const Pen& pen = pens_[style];
    const std::vector<double>& pattern = pen.dashes;
    QVector<QLineF>& out = batches_[style];
    QRectF area = SegmentArea(v_, pen.pen.widthF());
    qsizetype n = poly_.size();
    double along = 0; // pixels of the path before this segment
    for (qsizetype i = 1; i < n + (closed ? 1 : 0); ++i) {
        QPointF a0 = poly_[i - 1], b0 = poly_[i % n], a = a0, b = b0;
        double full = QLineF(a0, b0).length();
        if (!ClipSegment(a, b, area)) {
            along += full;
            continue;
        }
        // Where the pattern stands at the first point kept.
        double phase = std::fmod(along + QLineF(a0, a).length(), pen.period);
        std::size_t k = 0;
        while (phase >= std::fabs(pattern[k]) && std::fabs(pattern[k]) > 0) {
            phase -= std::fabs(pattern[k]);
            k = (k + 1) % pattern.size();
        }
        double left = std::fabs(pattern[k]) - phase;
        double len = QLineF(a, b).length(), done = 0;
        while (done < len || (pattern[k] == 0 && done <= len)) {
            double take = std::min(left, len - done);
            if (pattern[k] >= 0) {
                double t0 = len > 0 ? done / len : 0, t1 = len > 0 ? (done + take) / len : 0;
                out.append(QLineF(a + (b - a) * t0, a + (b - a) * t1));
            }
            done += take;
            left -= take;
            if (left <= 1e-9) {
                k = (k + 1) % pattern.size();
                left = std::fabs(pattern[k]);
            }
            if (len <= 0) break;
        }
        along += full;
    }
}

// Strokes the points in poly_ with the style's pen (or the override).
void SceneRenderer::Stroke(QPainter& p, std::uint32_t style, const QPen* override, bool closed) {
    if (poly_.isEmpty()) return;
    if (poly_.size() == 1) poly_.append(poly_.front());
    if (!override && pens_[style].batch) {
        if (pens_[style].dashes.empty())
            AddSegments(style, closed);
        else
            AddDashes(style, closed);
        return;
    }
    p.setPen(override ? *override : pens_[style].pen);
    if (std::none_of(poly_.begin(), poly_.end(), Huge)) {
        if (closed)
            p.drawPolygon(poly_);
        else
            p.drawPolyline(poly_);
        return;
    }
    // Far outside the window: only the pieces that cross it, each dashed from where the pattern
    // stands at its start.
    QPen pen = p.pen();
    double unit = std::max(pen.widthF(), 1.0);
    QRectF r = SegmentArea(v_, pen.widthF());
    qsizetype n = poly_.size();
    double along = 0;
    for (qsizetype i = 1; i < n + (closed ? 1 : 0); ++i) {
        QPointF a0 = poly_[i - 1], a = a0, b = poly_[i % n];
        double len = QLineF(a, b).length();
        if (ClipSegment(a, b, r)) {
            if (pen.style() == Qt::CustomDashLine) {
                pen.setDashOffset((along + QLineF(a0, a).length()) / unit);
                p.setPen(pen);
            }
            p.drawLine(a, b);
        }
        along += len;
    }
}

void SceneRenderer::DrawPath(QPainter& p, const ScenePrim& prim, const QPen* override) {
    poly_.resize(0);
    for (std::uint32_t i = 0; i < prim.count; ++i) poly_.append(Map(s_.points[prim.first + i]));
    Stroke(p, prim.style, override, prim.closed);
}

void SceneRenderer::DrawArc(QPainter& p, const ScenePrim& prim, const QPen* override) {
    const SceneArc& a = s_.arcs[prim.first];
    double rp = a.radius * v_.scale;
    poly_.resize(0);
    if (!std::isfinite(rp) || !std::isfinite(a.sweep)) return;
    bool full = a.sweep >= 2 * kPi - 1e-12;
    if (rp < 0.5) {
        poly_.append(Map(a.centre));
    } else {
        // Chords within a quarter pixel of the arc.
        double n = std::ceil(a.sweep * std::sqrt(rp / 2));
        int segments = static_cast<int>(std::clamp(n, full ? 8.0 : 2.0, 2000.0));
        // Turning one radius vector step by step spares a sine and cosine per point.
        double step = a.sweep / segments, cs = std::cos(step), sn = std::sin(step);
        double dx = a.radius * std::cos(a.start), dy = a.radius * std::sin(a.start);
        for (int i = 0; i <= segments - (full ? 1 : 0); ++i) {
            poly_.append(Map({a.centre.x + dx, a.centre.y + dy}));
            double nx = dx * cs - dy * sn;
            dy = dx * sn + dy * cs;
            dx = nx;
        }
    }
    Stroke(p, prim.style, override, full && poly_.size() > 2);
}

void SceneRenderer::DrawFill(QPainter& p, const ScenePrim& prim, const QPen* override) {
    const SceneFill& f = s_.fills[prim.first];
    // Loops small on screen keep enough of their points for a pixel's accuracy (circles are
    // stored finely for paper).
    double span = std::max(prim.box.maxX - prim.box.minX, prim.box.maxY - prim.box.minY) * v_.scale;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (auto [first, count] : f.loops) {
        // A loop larger on screen than any count (or of no finite size) keeps every point.
        const double pixels = std::isfinite(span) ? std::clamp(span, 0.0, 4e9) : 4e9;
        std::uint32_t step = std::max<std::uint32_t>(1, count / std::max<std::uint32_t>(8, static_cast<std::uint32_t>(pixels)));
        poly_.resize(0);
        for (std::uint32_t i = 0; i < count; i += step) poly_.append(Map(s_.points[first + i]));
        // Qt takes polygon coordinates into fixed point: a loop reaching far off is cut to the window
        // first, and one with a point that is not a number is left out.
        if (std::any_of(poly_.begin(), poly_.end(), Huge) &&
            !ClipPolygon(poly_, QRectF(-16, -16, v_.width + 32, v_.height + 32)))
            continue;
        if (f.loops.size() == 1 && f.solid && !override) {
            // One loop: a polygon spares building a path.
            p.setPen(Qt::NoPen);
            p.setBrush(pens_[prim.style].pen.color());
            p.drawPolygon(poly_, Qt::OddEvenFill);
            p.setBrush(Qt::NoBrush);
            return;
        }
        path.addPolygon(poly_);
        path.closeSubpath();
    }
    if (override) {
        p.strokePath(path, *override);
        return;
    }
    QColor c = pens_[prim.style].pen.color();
    double spacing = f.spacing * v_.scale;
    if (f.solid) {
        p.fillPath(path, c);
        return;
    }
    if (spacing < kMinHatchPixels) {
        // Lines closer than that merge: a lighter fill shows the same.
        c.setAlpha(96);
        p.fillPath(path, c);
        return;
    }
    // Parallel lines across the loops' box, kept inside the loops.
    p.save();
    p.setClipPath(path, Qt::IntersectClip);
    p.setPen(QPen(c, 0));
    QRectF r = path.boundingRect().intersected(QRectF(-16, -16, v_.width + 32, v_.height + 32));
    // Screen y grows downwards, so the screen angle is the drawing angle turned over.
    double ux = std::cos(f.angle), uy = -std::sin(f.angle);
    double nx = -uy, ny = ux;
    QPointF c0 = r.center();
    double half = std::hypot(r.width(), r.height()) / 2 + 1;
    for (double t = -half; t <= half; t += spacing) {
        QPointF o(c0.x() + nx * t, c0.y() + ny * t);
        p.drawLine(QPointF(o.x() - ux * half, o.y() - uy * half), QPointF(o.x() + ux * half, o.y() + uy * half));
    }
    p.restore();
}

void SceneRenderer::DrawText(QPainter& p, const ScenePrim& prim, const QPen* override) {
    const SceneText& t = s_.texts[prim.first];
    double hp = t.height * v_.scale;
    if (!std::isfinite(hp)) return;
    double ca = t.cosAngle, sa = t.sinAngle;
    Point along{ca, sa}, up{-sa, ca};
    if (override || hp < kMinTextPixels) {
        poly_.resize(0);
        if (override) {
            for (Point q : {t.origin, t.origin + along * t.width, t.origin + along * t.width + up * t.height,
                            t.origin + up * t.height})
                poly_.append(Map(q));
        } else {
            Point mid = t.origin + up * (t.height / 2);
            poly_.append(Map(mid));
            poly_.append(Map(mid + along * t.width));
        }
        Stroke(p, prim.style, override, override != nullptr);
        return;
    }
    if (t.glyphs.isEmpty() || !t.font) return;
    // Glyph space (reference pixels, y down, baseline at 0) to the window: scale to the text's
    // height, stretch by the width factor, slant by the oblique angle, turn by the text's angle.
    double k = hp / t.font->capHeight;
    double wf = t.widthFactor, sl = t.slant;
    QTransform linear(k * wf * ca, -k * wf * sa, k * (sa - sl * ca), k * (ca + sl * sa), 0, 0);
    QRgb colour = pens_[prim.style].pen.color().rgb();
    for (const QGlyphRun& run : t.glyphs) {
        QRawFont font = run.rawFont();
        std::size_t g = lastGroup_;
        auto same = [&](const TextGroup& x) { return x.colour == colour && x.linear == linear && x.font == font; };
        if (g >= textGroups_.size() || !same(textGroups_[g])) {
            g = 0;
            while (g < textGroups_.size() && !same(textGroups_[g])) ++g;
            if (g == textGroups_.size()) {
                if (!linear.isInvertible()) return;
                textGroups_.push_back(TextGroup{linear, linear.inverted(), colour, font, {}, {}});
            }
            lastGroup_ = g;
        }
        TextGroup& group = textGroups_[g];
        // The insertion point in glyph space, where the baseline of the laid-out line starts.
        QPointF o = group.inverse.map(Map(t.origin)) + QPointF(0, -t.ascent);
        if (!std::isfinite(o.x()) || !std::isfinite(o.y())) return;
        group.glyphs.append(run.glyphIndexes());
        for (const QPointF& q : run.positions()) group.positions.append(q + o);
    }
}

void SceneRenderer::FlushTexts(QPainter& p) {
    for (TextGroup& group : textGroups_) {
        if (group.glyphs.isEmpty()) continue;
        QGlyphRun run;
        run.setRawFont(group.font);
        run.setGlyphIndexes(group.glyphs);
        run.setPositions(group.positions);
        p.setTransform(group.linear);
        p.setPen(QColor(group.colour));
        p.drawGlyphRun(QPointF(0, 0), run);
        group.glyphs.clear();
        group.positions.clear();
    }
    p.resetTransform();
}

} // namespace vendrix::cadengine
