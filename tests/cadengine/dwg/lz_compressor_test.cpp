// The LZ77 coding of 2004 pages, decoded by the test reader's own decoder.
#include "cadengine/dwg/lz_compressor.h"
#include "dwg_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vendrix::cadengine::dwg::testing {
namespace {

std::vector<std::uint8_t> RoundTrip(const std::vector<std::uint8_t>& in, std::size_t* packedSize = nullptr) {
    std::vector<std::uint8_t> packed = CompressR2004(in.data(), in.size());
    if (packedSize) *packedSize = packed.size();
    return UnpackR2004(packed.data(), packed.size(), in.size());
}

TEST(DwgCompression, EveryKindOfRunSurvives) {
    std::mt19937 rng(7);
    std::vector<std::vector<std::uint8_t>> inputs;
    inputs.push_back({1, 2, 3, 4});                        // shortest page: one literal run
    inputs.push_back(std::vector<std::uint8_t>(0x7400, 0)); // one long match after another
    std::vector<std::uint8_t> noise(5000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    inputs.push_back(noise); // literal runs longer than one count byte
    std::vector<std::uint8_t> mixed;
    for (int k = 0; k < 3000; ++k) {
        // Matches near and far (beyond 1024 bytes back), with 0..20 literal bytes between.
        std::string word = "Camada " + std::to_string(k % 97);
        mixed.insert(mixed.end(), word.begin(), word.end());
        int lits = static_cast<int>(rng() % 21);
        for (int i = 0; i < lits; ++i) mixed.push_back(static_cast<std::uint8_t>(rng()));
    }
    inputs.push_back(mixed);
    for (const auto& in : inputs) EXPECT_EQ(RoundTrip(in), in) << in.size();
}

TEST(DwgCompression, RepeatedDataShrinks) {
    std::vector<std::uint8_t> in;
    for (int k = 0; k < 2000; ++k)
        for (std::uint8_t b : {0x41, 0x30, 0x00, 0x7F, 0x12, 0x34, 0x56}) in.push_back(b);
    std::size_t packed = 0;
    EXPECT_EQ(RoundTrip(in, &packed), in);
    EXPECT_LT(packed, in.size() / 20);
}

} // namespace
} // namespace vendrix::cadengine::dwg::testing
