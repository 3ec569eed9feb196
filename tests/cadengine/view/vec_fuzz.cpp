// Run by hand: mutates the program's own drawing files many times over (bytes, numbers and counters
// changed, the checksum made good again so the body is read) and reads, measures and renders each.
// A crash or a sanitizer report is a fault; refusals are expected.
//   vec_fuzz [mutations] [seed]
#include "../drawing_samples.h"

#include "base/erro.h"
#include "cadengine/queries.h"
#include "cadengine/vec_file.h"
#include "cadengine/view/offscreen.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace vendrix;
using namespace vendrix::cadengine;

namespace {

constexpr std::size_t kHeader = 8 + 2 + 8 + 4;

void Reseal(std::vector<std::uint8_t>& b) {
    const std::uint32_t crc = VecChecksum(b.data() + kHeader, b.size() - kHeader);
    std::memcpy(b.data() + kHeader - 4, &crc, 4);
}

std::vector<std::uint8_t> Mutate(std::vector<std::uint8_t> b, std::mt19937& rng) {
    const double doubles[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::denorm_min(), 1e308, -1e308, 1e300, 1e-300, 0, -1, 1e15};
    const std::int32_t ints[] = {0, -1, 1, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
                                 1000000, 1 << 30, 65535};
    std::uniform_int_distribution<std::size_t> where(kHeader, b.size() - 1);
    const int changes = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < changes; ++k) {
        const std::size_t at = where(rng);
        switch (rng() % 4) {
        case 0: b[at] = static_cast<std::uint8_t>(rng()); break;
        case 1: b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
        case 2:
            if (at + 8 <= b.size()) std::memcpy(&b[at], &doubles[rng() % std::size(doubles)], 8);
            break;
        default:
            if (at + 4 <= b.size()) std::memcpy(&b[at], &ints[rng() % std::size(ints)], 4);
        }
    }
    Reseal(b);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const long mutations = argc > 1 ? std::atol(argv[1]) : 5000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 12345u;
    const std::string lin = std::string(VENDRIX_SOURCE_DIR) + "/resources/Modelos/acad.lin";
    std::vector<std::vector<std::uint8_t>> originals;
    EngineScope scope;
    for (auto build : {samples::BuildSample, samples::BuildProgramDrawing}) {
        CadHandle h = CadCreate();
        build(h, lin);
        originals.push_back(EncodeVec(*scope.engine().GetDrawing(h)));
    }
    std::mt19937 rng(seed);
    long read = 0, refused = 0;
    for (long i = 0; i < mutations; ++i) {
        const auto bytes = Mutate(originals[static_cast<std::size_t>(i) % originals.size()], rng);
        Drawing d;
        try {
            DecodeVec(bytes, d);
        } catch (const ErroExecucao&) {
            ++refused;
            continue;
        }
        ++read;
        DrawingExtents(d);
        RenderDrawingImage(scope.engine(), d, 320, 240);
        ViewTransform close;
        close.scale = 1e6;
        close.width = 200;
        close.height = 150;
        RenderDrawingImage(scope.engine(), d, close);
    }
    std::printf("%ld mutations: %ld read and rendered, %ld refused\n", mutations, read, refused);
    return 0;
}
