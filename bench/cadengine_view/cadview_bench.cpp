// Redrawing a 20,000-entity drawing at 1920 x 1080 off screen: a frame of the window (pan, zoom,
// expose), the same after the drawing changed (flattened again first), and the window's own
// repaint after a pan. The drawing mixes what the program's sheets hold: lines, polylines (some
// wide), circles and arcs, texts, dimensions, solid hatches and block inserts.
#include "cadengine/drawing.h"
#include "cadengine/engine.h"
#include "cadengine/view/cad_view.h"
#include "cadengine/view/font_map.h"
#include "cadengine/view/offscreen.h"
#include "cadengine/view/renderer.h"
#include "cadengine/view/scene.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>

using namespace vendrix::cadengine;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

void EnsureApplication() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vendrix_bench_cadview";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// 20,000 model-space entities over a 4000 x 2250 sheet.
struct Sheet {
    Engine engine;
    CadHandle handle = 0;
    Drawing* d = nullptr;

    Sheet() {
        EnsureApplication();
        engine.textMetrics = std::make_shared<QtTextMetrics>(&engine);
        engine.palette.Set(0, MakeColorRef(255, 255, 255));
        engine.palette.Set(7, MakeColorRef(0, 0, 0));
        handle = engine.CreateDrawing();
        d = engine.GetDrawing(handle);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> X(0, 4000), Y(0, 2250), L(20, 300), A(0, 2 * kPi);
        const int colours[] = {4, 9, 184, 230, 97, 84, 160, 7, 6, 1, 5};
        auto layer = [&](int i) {
            int c = colours[i % 11];
            return d->AddLayer("Camada " + std::to_string(c), c, nullptr, 20);
        };
        TextStyle* text = d->AddTextStyle("Texto", "Fonts/Stylus bt.vcf");
        DimStyle* dims = d->AddDimStyle("Elemento");
        dims->textHeight = 12;
        dims->arrowSize = 8;
        Block* mark = d->AddBlock("Apoio", {0, 0});
        for (int i = 0; i < 4; ++i) {
            Entity& e = d->Add(LineGeom{Polar({0, 0}, 15, i * kPi / 2), Polar({0, 0}, 15, (i + 1) * kPi / 2)});
            d->MoveIntoBlock(e, *mark);
        }
        LineType dashed;
        dashed.name = "dashed";
        dashed.pattern = {0.5, -0.25};
        dashed.scale = 10;
        LineType* dash = d->AddLineType(dashed);

        for (int i = 0; i < 20000; ++i) {
            d->current.layer = layer(i);
            Point p{X(rng), Y(rng)};
            double a = A(rng);
            int kind = i % 40;
            Entity* e = nullptr;
            if (kind < 18) { // 9,000 lines, some dashed
                e = &d->Add(LineGeom{p, Polar(p, L(rng), a)});
                if (i % 10 == 0) e->lineType = dash;
            } else if (kind < 26) { // 4,000 polylines, a quarter wide
                PolylineGeom pl;
                Point q = p;
                for (int k = 0; k < 6; ++k) {
                    pl.vertices.push_back(q);
                    q = Polar(q, L(rng) / 3, a + k * 0.9);
                }
                pl.width = (i % 4 == 0) ? 3.0 : 0.0;
                e = &d->Add(pl);
            } else if (kind < 30) { // 2,000 circles and arcs
                if (i % 2)
                    e = &d->Add(CircleGeom{p, L(rng) / 6});
                else
                    e = &d->Add(ArcGeom{p, L(rng) / 4, a, a + 2.0});
            } else if (kind < 36) { // 3,000 texts
                TextGeom t;
                t.text = "N" + std::to_string(i) + " 12,5";
                t.position = p;
                t.height = 10;
                t.alignment = (i % 3 == 0) ? 5 : 0;
                t.angle = (i % 7 == 0) ? kPi / 2 : 0;
                t.style = text;
                e = &d->Add(t);
            } else if (kind < 38) { // 1,000 dimensions
                DimensionGeom g;
                g.kind = (i % 2) ? DimKind::Horizontal : DimKind::Vertical;
                g.points[0] = p;
                g.points[1] = p + Point{L(rng), L(rng)};
                g.points[2] = p + Point{-30, -30};
                g.style = dims;
                e = &d->Add(g);
            } else if (kind < 39) { // 500 solid hatches
                HatchGeom hg;
                HatchLoop loop;
                loop.isCircle = true;
                loop.centre = p;
                loop.radius = 12;
                hg.loops.push_back(loop);
                e = &d->Add(hg);
            } else { // 500 inserts
                InsertGeom ins;
                ins.block = mark;
                ins.position = p;
                e = &d->Add(ins);
            }
            (void)e;
        }
    }
};

Sheet& TheSheet() {
    static Sheet sheet;
    return sheet;
}

RenderOptions ScreenOptions() {
    RenderOptions o;
    o.background = Qt::white;
    return o;
}

// The frame of the window: what every pan step, zoom step and expose paints.
void BM_RedrawFrame(benchmark::State& state) {
    Sheet& s = TheSheet();
    Scene scene = CompileScene(*s.d, &s.engine);
    ViewTransform v = ExtentsView(s.engine, *s.d, kWidth, kHeight);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        SceneRenderer r(scene, s.engine.palette, v, ScreenOptions());
        r.Draw(p);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["entities"] = static_cast<double>(s.d->EntityCount());
    state.counters["primitives"] = static_cast<double>(scene.prims.size());
}
BENCHMARK(BM_RedrawFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same zoomed in on a quarter of the sheet.
void BM_RedrawFrameZoomed(benchmark::State& state) {
    Sheet& s = TheSheet();
    Scene scene = CompileScene(*s.d, &s.engine);
    ViewTransform v = ExtentsView(s.engine, *s.d, kWidth, kHeight);
    v.ZoomAt(4, kWidth / 3.0, kHeight / 3.0);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        SceneRenderer r(scene, s.engine.palette, v, ScreenOptions());
        r.Draw(p);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RedrawFrameZoomed)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// After CadRegen / CadUpdate: flattened again, then drawn.
void BM_RedrawAfterChange(benchmark::State& state) {
    Sheet& s = TheSheet();
    ViewTransform v = ExtentsView(s.engine, *s.d, kWidth, kHeight);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        Scene scene = CompileScene(*s.d, &s.engine);
        QPainter p(&image);
        SceneRenderer r(scene, s.engine.palette, v, ScreenOptions());
        r.Draw(p);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RedrawAfterChange)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The window itself: one pan step, then its frame.
void BM_WindowPanFrame(benchmark::State& state) {
    Sheet& s = TheSheet();
    CadView view(s.engine, s.handle, 1);
    view.resize(kWidth, kHeight);
    view.ZoomExtents();
    view.FrameImage();
    double step = 1.0;
    for (auto _ : state) {
        ViewTransform v = view.View();
        view.SetView({v.centre.x + step / v.scale, v.centre.y}, v.scale);
        step = -step;
        benchmark::DoNotOptimize(view.FrameImage().constBits());
    }
}
BENCHMARK(BM_WindowPanFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
