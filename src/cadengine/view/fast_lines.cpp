// Clipped one-pixel lines stepped into the pixels of an image.
#include "cadengine/view/fast_lines.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vendrix::cadengine {

bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r) {
    double t0 = 0, t1 = 1;
    double dx = b.x() - a.x(), dy = b.y() - a.y();
    // A point that is not a number (or so far off that the difference overflows) draws nothing.
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(dx) || !std::isfinite(dy)) return false;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    const double side[4] = {r.left(), r.right(), r.top(), r.bottom()};
    int side0 = -1, side1 = -1; // the side each end was cut at
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t0) t0 = t, side0 = i;
        } else {
            if (t < t1) t1 = t, side1 = i;
        }
        if (t0 > t1) return false;
    }
    // An end cut at a side lies on it exactly: with ends far off, a + t * d alone would lose the
    // digits that place it.
    const QPointF a0 = a;
    auto at = [&](double t, int cutSide) {
        double x = a0.x() + t * dx, y = a0.y() + t * dy;
        if (cutSide == 0 || cutSide == 1) x = side[cutSide];
        if (cutSide == 2 || cutSide == 3) y = side[cutSide];
        return QPointF(std::clamp(x, r.left(), r.right()), std::clamp(y, r.top(), r.bottom()));
    };
    a = side0 < 0 ? a0 : at(t0, side0);
    b = side1 < 0 ? QPointF(a0.x() + dx, a0.y() + dy) : at(t1, side1);
    return true;
}

bool ClipPolygon(QList<QPointF>& poly, const QRectF& r) {
    for (const QPointF& q : poly)
        if (!std::isfinite(q.x()) || !std::isfinite(q.y())) return false;
    // Sutherland-Hodgman against each side of the rectangle, in floating point.
    auto cut = [&](auto inside, auto cross) {
        QList<QPointF> out;
        const qsizetype n = poly.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF cur = poly[i], prev = poly[(i + n - 1) % n];
            const bool in = inside(cur), prevIn = inside(prev);
            if (in != prevIn) out.append(cross(prev, cur));
            if (in) out.append(cur);
        }
        poly.swap(out);
    };
    // The crossing is worked out from the end nearer the side: from a far end the digits that
    // place it would be lost.
    auto atX = [](QPointF p, QPointF q, double x) {
        if (std::fabs(x - q.x()) < std::fabs(x - p.x())) std::swap(p, q);
        return QPointF(x, p.y() + (q.y() - p.y()) * ((x - p.x()) / (q.x() - p.x())));
    };
    auto atY = [](QPointF p, QPointF q, double y) {
        if (std::fabs(y - q.y()) < std::fabs(y - p.y())) std::swap(p, q);
        return QPointF(p.x() + (q.x() - p.x()) * ((y - p.y()) / (q.y() - p.y())), y);
    };
    const double l = r.left(), rt = r.right(), t = r.top(), bt = r.bottom();
    cut([&](QPointF q) { return q.x() >= l; }, [&](QPointF p, QPointF q) { return atX(p, q, l); });
    cut([&](QPointF q) { return q.x() <= rt; }, [&](QPointF p, QPointF q) { return atX(p, q, rt); });
    cut([&](QPointF q) { return q.y() >= t; }, [&](QPointF p, QPointF q) { return atY(p, q, t); });
    cut([&](QPointF q) { return q.y() <= bt; }, [&](QPointF p, QPointF q) { return atY(p, q, bt); });
    for (QPointF& q : poly) q = QPointF(std::clamp(q.x(), l, rt), std::clamp(q.y(), t, bt));
    return poly.size() >= 3;
}

QImage* DirectLineTarget(QPainter& p) {
    QPaintDevice* dev = p.device();
    if (!dev || dev->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(dev);
    QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    if (p.testRenderHint(QPainter::Antialiasing) || p.hasClipping() || !p.transform().isIdentity() ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return image;
}

void DrawLinesDirect(QImage& image, const QVector<QLineF>& lines, QRgb colour) {
    const double ratio = image.devicePixelRatio();
    const int w = image.width(), h = image.height();
    const double wl = w - 1e-6, hl = h - 1e-6;
    const QRectF pixels(0, 0, wl, hl);
    const qsizetype stride = image.bytesPerLine() / 4;
    auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
    const std::uint32_t c = colour | 0xFF000000u;
    for (const QLineF& l : lines) {
        QPointF a = l.p1() * ratio, b = l.p2() * ratio;
        if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) continue;
        auto inside = [&](QPointF q) { return q.x() >= 0 && q.y() >= 0 && q.x() <= wl && q.y() <= hl; };
        if (!(inside(a) && inside(b)) && !ClipSegment(a, b, pixels)) continue;
        double x0 = a.x(), y0 = a.y(), x1 = b.x(), y1 = b.y();
        // One pixel per step along the longer axis; the other coordinate in 16.16 fixed point.
        double dx = x1 - x0, dy = y1 - y0;
        if (std::fabs(dx) >= std::fabs(dy)) {
            if (x0 > x1) {
                std::swap(x0, x1);
                std::swap(y0, y1);
            }
            int xs = static_cast<int>(x0), xe = static_cast<int>(x1);
            double slope = dx != 0 ? dy / dx : 0;
            double ys = std::clamp(y0 + (xs + 0.5 - x0) * slope, 0.0, hl);
            std::int64_t y = static_cast<std::int64_t>(ys * 65536.0);
            std::int64_t step = static_cast<std::int64_t>(slope * 65536.0);
            const std::int64_t ymax = static_cast<std::int64_t>(h - 1) << 16;
            for (int x = xs; x <= xe; ++x, y += step)
                bits[(std::clamp<std::int64_t>(y, 0, ymax) >> 16) * stride + x] = c;
        } else {
            if (y0 > y1) {
                std::swap(x0, x1);
                std::swap(y0, y1);
            }
            int ys = static_cast<int>(y0), ye = static_cast<int>(y1);
            double slope = dx / dy;
            double xs = std::clamp(x0 + (ys + 0.5 - y0) * slope, 0.0, wl);
            std::int64_t x = static_cast<std::int64_t>(xs * 65536.0);
            std::int64_t step = static_cast<std::int64_t>(slope * 65536.0);
            const std::int64_t xmax = static_cast<std::int64_t>(w - 1) << 16;
            std::uint32_t* row = bits + ys * stride;
            for (int y = ys; y <= ye; ++y, x += step, row += stride) row[std::clamp<std::int64_t>(x, 0, xmax) >> 16] = c;
        }
    }
}

} // namespace vendrix::cadengine
