// The worst drawing files the reader accepts, read and shown once: for each kind of entity, one
// insert of a block holding it with as many columns as the reader takes, the copies side by side
// (each a speck on screen) or on top of each other (each filling the window). Read from the file's
// bytes, then flattened and drawn fitted to a 1920 x 1080 window as the drawing window first shows
// it. Every case stays under a second.
#include "base/erro.h"
#include "cadengine/draw_cost.h"
#include "cadengine/drawing.h"
#include "cadengine/engine.h"
#include "cadengine/vec_file.h"
#include "cadengine/view/font_map.h"
#include "cadengine/view/offscreen.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace vendrix;
using namespace vendrix::cadengine;

namespace {

void EnsureApplication() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vendrix_bench_vec_worst";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

using Maker = std::function<void(Drawing&)>;

HatchGeom Hatch(const char* pattern, double scale) {
    HatchGeom h;
    HatchLoop loop;
    loop.vertices = {{0, 0}, {10, 0}, {10, 7}, {0, 7}};
    h.loops.push_back(loop);
    h.patternName = pattern;
    h.scale = scale;
    return h;
}

// One entity of each kind the files hold, about 10 x 7 drawing units.
const std::vector<std::pair<const char*, Maker>>& Kinds() {
    static const std::vector<std::pair<const char*, Maker>> kinds = {
        {"line", [](Drawing& d) { d.Add(LineGeom{{0, 0}, {10, 7}}); }},
        {"polyline", [](Drawing& d) { d.Add(PolylineGeom{{{0, 0}, {10, 0}, {10, 7}, {0, 7}}, true, 0}); }},
        {"wide_polyline", [](Drawing& d) { d.Add(PolylineGeom{{{0, 0}, {10, 0}, {10, 7}, {0, 7}}, true, 3}); }},
        {"circle", [](Drawing& d) { d.Add(CircleGeom{{5, 5}, 5}); }},
        {"arc", [](Drawing& d) { d.Add(ArcGeom{{5, 5}, 5, 0.3, 2.5}); }},
        {"text", [](Drawing& d) {
             TextGeom t;
             t.text = "N12 c=15 Ø12,5";
             t.height = 2;
             t.style = d.AddTextStyle("Texto", "Fonts/Stylus bt.vcf");
             d.Add(t);
         }},
        {"dimension", [](Drawing& d) {
             DimensionGeom g;
             g.points = {Point{0, 0}, Point{10, 0}, Point{0, -3}, Point{}, Point{}};
             g.style = d.AddDimStyle("Elemento");
             g.style->textHeight = 1;
             g.style->arrowSize = 0.5;
             d.Add(g);
         }},
        {"solid_hatch", [](Drawing& d) {
             HatchGeom h;
             HatchLoop loop;
             loop.isCircle = true;
             loop.centre = {5, 5};
             loop.radius = 5;
             h.loops.push_back(loop);
             d.Add(h);
         }},
        // Lines closer than the renderer draws apart (a tinted fill), and just far enough apart.
        {"dense_line_hatch", [](Drawing& d) { d.Add(Hatch("ANSI31", 0.01)); }},
        {"line_hatch", [](Drawing& d) { d.Add(Hatch("ANSI31", 0.02)); }},
        {"solid", [](Drawing& d) {
             SolidGeom s;
             s.count = 4;
             s.corners = {Point{0, 0}, Point{10, 0}, Point{0, 7}, Point{10, 7}};
             d.Add(s);
         }},
    };
    return kinds;
}

std::vector<std::uint8_t> File(const Maker& make, bool overlap, int columns) {
    Drawing d;
    Block* b = d.AddBlock("B", {0, 0});
    make(d);
    for (Entity* e : d.ModelEntities()) d.MoveIntoBlock(*e, *b);
    InsertGeom ins;
    ins.block = b;
    ins.columns = columns;
    ins.columnSpacing = overlap ? 0 : 12;
    d.Add(ins);
    return EncodeVec(d);
}

bool Accepted(const std::vector<std::uint8_t>& bytes) {
    Drawing d;
    try {
        DecodeVec(bytes, d);
    } catch (const ErroExecucao&) {
        return false;
    }
    return true;
}

// The most columns the reader takes.
int MostColumns(const Maker& make, bool overlap) {
    int lo = 1, hi = 1000000; // lo accepted, hi refused
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (Accepted(File(make, overlap, mid)) ? lo : hi) = mid;
    }
    return lo;
}

void BM_ReadAndFirstPicture(benchmark::State& state) {
    EnsureApplication();
    const auto& [name, make] = Kinds()[static_cast<std::size_t>(state.range(0))];
    const bool overlap = state.range(1) != 0;
    const int columns = MostColumns(make, overlap);
    const std::vector<std::uint8_t> bytes = File(make, overlap, columns);
    Engine engine;
    engine.textMetrics = std::make_shared<QtTextMetrics>(&engine);
    double estimate = 0;
    for (auto _ : state) {
        const CadHandle h = engine.CreateDrawing();
        Drawing* d = engine.GetDrawing(h);
        DecodeVec(bytes, *d);
        QImage image = RenderDrawingImage(engine, *d, 1920, 1080);
        benchmark::DoNotOptimize(image.constBits());
        estimate = FirstPictureMicroseconds(*d);
        engine.DeleteDrawing(h);
    }
    state.SetLabel(std::string(name) + (overlap ? ", on top of each other" : ", side by side"));
    state.counters["columns"] = columns;
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["estimate_ms"] = estimate / 1000;
}
BENCHMARK(BM_ReadAndFirstPicture)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {0, 1}})
    ->ArgNames({"kind", "overlap"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);

} // namespace
