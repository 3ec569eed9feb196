// Off-screen pictures of drawings.
#include "cadengine/view/offscreen.h"

#include "cadengine/queries.h"
#include "cadengine/view/cad_view.h"
#include "cadengine/view/renderer.h"
#include "cadengine/view/scene.h"

#include <QPainter>

#include <algorithm>

namespace vendrix::cadengine {

namespace {

// Only the background comes from the engine, from palette entry 0. Every other option keeps the
// RenderOptions defaults.
RenderOptions ScreenOptions(const Engine& e) {
    RenderOptions o;
    ColorRef bg = e.palette.Get(0);
    o.background = QColor(RedOf(bg), GreenOf(bg), BlueOf(bg));
    return o;
}

// A zero or negative size still yields a view of at least one pixel. The box joins the compiled
// scene's extents with the drawing's own and uses CadView's margin, so the fit matches the
// window's zoom to extents.
ViewTransform FitView(const Scene& s, const Drawing& d, int width, int height) {
    ViewTransform v;
    v.width = std::max(width, 1);
    v.height = std::max(height, 1);
    Box box = s.extents;
    box.Add(DrawingExtents(d));
    v.Fit(box, CadView::kExtentsMargin);
    return v;
}

// The selection is painted over the drawing, as the window shows it. The image is also floored to
// one pixel on each side.
QImage Render(const Engine& e, const Drawing& d, const Scene& s, const ViewTransform& v) {
    QImage image(std::max(1, static_cast<int>(v.width)), std::max(1, static_cast<int>(v.height)),
                 QImage::Format_RGB32);
    QPainter p(&image);
    SceneRenderer r(s, e.palette, v, ScreenOptions(e));
    r.Draw(p);
    r.DrawSelection(p, d.selection);
    return image;
}

} // namespace

ViewTransform ExtentsView(const Engine& e, const Drawing& d, int width, int height) {
    return FitView(CompileScene(d, &e), d, width, height);
}

QImage RenderDrawingImage(const Engine& e, const Drawing& d, const ViewTransform& view) {
    return Render(e, d, CompileScene(d, &e), view);
}

// Compiles the scene once and uses it both to fit the view and to draw.
QImage RenderDrawingImage(const Engine& e, const Drawing& d, int width, int height) {
    Scene s = CompileScene(d, &e);
    return Render(e, d, s, FitView(s, d, width, height));
}

// Writes PNG whatever extension the path has. The result is false when the image cannot be saved.
bool SaveDrawingPng(const Engine& e, const Drawing& d, const std::string& path, int width, int height) {
    return RenderDrawingImage(e, d, width, height).save(QString::fromStdString(path), "PNG");
}

} // namespace vendrix::cadengine
