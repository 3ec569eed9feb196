// Saving a large reinforcement-size drawing as DWG in each version (target: under 50 ms).
#include "cadengine/cad_api.h"
#include "cadengine/dwg/drawing_dwg.h"
#include "cadengine/dwg/dwg_writer.h"
#include "cadengine/engine.h"
#include "sample_drawing.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

using namespace vendrix::cadengine::dwg;

void BM_SaveDwg(benchmark::State& state) {
    const int version = static_cast<int>(state.range(0));
    const DwgDrawing drawing = testing::LargeDrawing(static_cast<int>(state.range(1)));
    const std::string path = (std::filesystem::temp_directory_path() / "vendrix_dwg_bench.dwg").string();
    std::string error;
    for (auto _ : state) {
        if (!SaveDwgFile(drawing, path, version, error)) state.SkipWithError(error.c_str());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::remove(path.c_str());
}

// 2000 bars: about 5000 entities, more than the largest reinforcement sheet holds.
BENCHMARK(BM_SaveDwg)->ArgsProduct({{6, 7, 8, 9}, {2000}})->Unit(benchmark::kMillisecond);

// The same through the engine's "save as" of a model drawing: bars with their marks and
// dimensions, stirrups inserted in rows, as a reinforcement sheet draws them.
void BM_SaveModelDwg(benchmark::State& state) {
    using namespace vendrix;
    using namespace vendrix::cadengine;
    EngineScope scope;
    InstallDwgWriter(scope.engine());
    CadHandle h = CadCreate();
    testing::BuildModelSample(h);
    CadHandle block = CadAddBlock(h, "Estribo", 0, 0, 0);
    CadBlockAddEntity(block, CadAddLine(h, 0, 0, 0, 0, 30, 0));
    const int bars = static_cast<int>(state.range(1));
    for (int i = 0; i < bars; ++i) {
        double y = 1000.0 + 12.5 * i;
        CadClearVertices();
        CadAddVertex(0, y, 0);
        CadAddVertex(10, y + 5, 0);
        CadAddVertex(900, y + 5, 0);
        CadAddVertex(910, y, 0);
        CadPlinePutWidth(CadAddPolyline(h, 0, 0), 1.0);
        CadAddText2(h, "N" + std::to_string(i + 1) + " - 4 ø 10 c/15 - C=930", 400, y + 6, 0, 1, 5.0, 1.0, 0, 0);
        if (i % 4 == 0) {
            CadAddDimPoint(0, 0, y, 0);
            CadAddDimPoint(1, 910, y, 0);
            CadAddDimPoint(2, 0, y - 4, 0);
            CadAddDim(h, 1);
        }
        if (i % 10 == 0) CadAddInsBlockM(h, CadBlockGetID(block), 20, y, 0, 1.0, 0, 40, 1, 15, 0);
    }
    const std::string path = (std::filesystem::temp_directory_path() / "vendrix_dwg_model_bench.dwg").string();
    CadSetDwgVersion(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!CadFileSaveAs(h, 0, path)) state.SkipWithError(scope.engine().lastError.c_str());
    }
    std::remove(path.c_str());
}

BENCHMARK(BM_SaveModelDwg)->ArgsProduct({{6, 7, 8, 9}, {2000}})->Unit(benchmark::kMillisecond);

} // namespace
