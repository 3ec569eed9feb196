// Saving a large reinforcement-size drawing as DWG in each version (target: under 50 ms).
#include "cadengine/dwg/dwg_writer.h"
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
BENCHMARK(BM_SaveDwg)->ArgsProduct({{6, 7, 8}, {2000}})->Unit(benchmark::kMillisecond);

} // namespace
