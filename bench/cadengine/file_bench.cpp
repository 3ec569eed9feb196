// Writing a 20,000-entity drawing to DXF and to the native format, and reading it back.
#include "cadengine/drawing.h"
#include "cadengine/dxf_writer.h"
#include "cadengine/vec_file.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace vendrix::cadengine;

namespace {

constexpr int kEntities = 20000;

// A drawing of the program's kinds in the proportions of a reinforcement drawing: mostly lines
// and polylines, then texts, circles and arcs, dimensions and block inserts.
void Build(Drawing& d) {
    LineType dashed;
    dashed.name = "DASHED";
    dashed.pattern = {0.5, -0.25};
    LineType* lt = d.AddLineType(dashed);
    Layer* layers[4] = {d.AddLayer("Camada Preta", 7, nullptr, 20), d.AddLayer("Camada Cinza", 9, nullptr, 20),
                        d.AddLayer("Camada Cian", 4, nullptr, 20), d.AddLayer("Camada Magenta", 6, lt, 20)};
    TextStyle* ts = d.AddTextStyle("Texto", "Fonts/Stylus bt.vcf");
    DimStyle* ds = d.AddDimStyle("Elemento");
    ds->textStyleId = ts->id;
    Block* b = d.AddBlock("FVEB", {});
    d.MoveIntoBlock(d.Add(LineGeom{{0, 0}, {0, 20}}), *b);
    d.MoveIntoBlock(d.Add(PolylineGeom{{{-2, 16}, {0, 20}, {2, 16}}, false, 0}), *b);
    for (int i = 0; i < kEntities; ++i) {
        double x = (i % 200) * 10.0, y = (i / 200) * 10.0;
        d.current.layer = layers[i % 4];
        int kind = i % 20;
        if (kind < 8) {
            d.Add(LineGeom{{x, y}, {x + 7.5, y + 3.25}});
        } else if (kind < 13) {
            Entity& e = d.Add(PolylineGeom{{{x, y}, {x + 5, y}, {x + 5, y + 5}, {x, y + 5}}, kind % 2 == 0, 0.63});
            e.userData = 1;
        } else if (kind < 16) {
            TextGeom t;
            t.text = "Ø12,5 c=" + std::to_string(i);
            t.position = {x, y};
            t.height = 2.5;
            t.style = ts;
            d.Add(t);
        } else if (kind < 18) {
            if (kind == 16)
                d.Add(CircleGeom{{x, y}, 2.5});
            else
                d.Add(ArcGeom{{x, y}, 2.5, 0.3, 2.1});
        } else if (kind == 18) {
            DimensionGeom g;
            g.points = {Point{x, y}, Point{x + 8, y}, Point{x, y - 2}, Point{}, Point{}};
            g.style = ds;
            d.Add(g);
        } else {
            InsertGeom ins;
            ins.block = b;
            ins.position = {x, y};
            ins.scale = 0.25;
            d.Add(ins);
        }
    }
}

const Drawing& Sample() {
    static Drawing* d = [] {
        auto* p = new Drawing;
        Build(*p);
        return p;
    }();
    return *d;
}

std::string TempFile(const char* name) {
    return (std::filesystem::temp_directory_path() / ("vendrix_bench_" + std::to_string(::getpid()) + name)).string();
}

void BM_WriteDxf2000(benchmark::State& state) {
    std::string path = TempFile(".dxf");
    for (auto _ : state) WriteDxfFile(Sample(), path, DxfVersion::R2000);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteDxf2000)->Unit(benchmark::kMillisecond);

void BM_WriteDxfR14(benchmark::State& state) {
    std::string path = TempFile("_r14.dxf");
    for (auto _ : state) WriteDxfFile(Sample(), path, DxfVersion::R14);
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteDxfR14)->Unit(benchmark::kMillisecond);

void BM_WriteVec(benchmark::State& state) {
    std::string path = TempFile(".vec");
    for (auto _ : state) WriteVecFile(Sample(), path);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteVec)->Unit(benchmark::kMillisecond);

void BM_ReadVec(benchmark::State& state) {
    std::string path = TempFile("_read.vec");
    WriteVecFile(Sample(), path);
    for (auto _ : state) {
        Drawing d;
        ReadVecFile(path, d);
        benchmark::DoNotOptimize(d.EntityCount());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadVec)->Unit(benchmark::kMillisecond);

} // namespace
