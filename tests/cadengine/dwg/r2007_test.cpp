// AutoCAD 2007 files: the 64-bit CRCs, the compression, the container with its Reed-Solomon coded
// pages, and drawings written and read back with every check verified.
#include "cadengine/dwg/dwg_writer.h"
#include "cadengine/dwg/r2007_checks.h"
#include "cadengine/dwg/r2007_compressor.h"
#include "dwg_reader.h"
#include "sample_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace vendrix::cadengine::dwg::testing {
namespace {

std::vector<std::uint8_t> Write2007(const DwgDrawing& d) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(WriteDwg(d, DwgVersion::R2007, bytes, error)) << error;
    return bytes;
}

TEST(R2007Checks, CheckCrcsOfKnownRandomValues) {
    // Check data as AutoCAD 2007 files carry it: two random values and the two CRCs made of them.
    std::uint64_t normal = 0, mirrored = 0;
    R2007CheckCrcs(0xE58B031FDA4636C8ull, 0xD49341D42D360991ull, normal, mirrored);
    EXPECT_EQ(normal, 0x126CA9C6C0C47A9Bull);
    EXPECT_EQ(mirrored, 0x594DA447079D8E81ull);
}

TEST(R2007Checks, EncodedTenBitValuesSurviveAnyRandomBits) {
    R2007Random random(0x0123456789ABCDEFull);
    for (std::uint32_t v : {0u, 1u, 0x155u, 0x2AAu, 0x3FFu}) {
        std::uint64_t a = random.Encode(v), b = random.Encode(v);
        EXPECT_NE(a, b); // other random bits each time
        EXPECT_EQ(R2007Random::Decode(a), v);
        EXPECT_EQ(R2007Random::Decode(b), v);
    }
}

TEST(R2007Checks, CrcsSeeEveryByteAndItsPlace) {
    std::vector<std::uint8_t> data(37);
    std::iota(data.begin(), data.end(), std::uint8_t{1});
    const std::uint64_t n = Crc64Normal(0, data.data(), data.size()), m = Crc64Mirrored(0, data.data(), data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::vector<std::uint8_t> changed = data;
        changed[i] ^= 0x01;
        EXPECT_NE(Crc64Normal(0, changed.data(), changed.size()), n) << i;
        EXPECT_NE(Crc64Mirrored(0, changed.data(), changed.size()), m) << i;
    }
    std::swap(data[3], data[4]);
    EXPECT_NE(Crc64Normal(0, data.data(), data.size()), n);
}

TEST(R2007Compression, LiteralOrdersArePermutations) {
    for (std::size_t n = 1; n <= 32; ++n) {
        std::vector<int> seen(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_LT(LiteralOrder(n)[i], n) << n;
            ++seen[LiteralOrder(n)[i]];
        }
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int c) { return c == 1; })) << n;
    }
}

std::vector<std::uint8_t> RoundTrip(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> packed = CompressR2007(data.data(), data.size());
    return UnpackR2007(packed.data(), packed.size(), data.size());
}

TEST(R2007Compression, UnpacksToTheSameBytes) {
    std::mt19937 gen(7);
    auto randomBytes = [&](std::size_t n, int alphabet) {
        std::vector<std::uint8_t> v(n);
        for (auto& b : v) b = static_cast<std::uint8_t>(gen() % static_cast<unsigned>(alphabet));
        return v;
    };
    std::vector<std::vector<std::uint8_t>> cases;
    for (std::size_t n = 1; n <= 40; ++n) cases.push_back(randomBytes(n, 256)); // every short run
    cases.push_back(std::vector<std::uint8_t>(5000, 0));                        // one long run
    cases.push_back(randomBytes(70000, 256));                                    // literal past 0xFFFF
    cases.push_back(randomBytes(0xF800, 4));                                     // many short references
    {
        // References far back (beyond 0x1000 and 0x200) and of every length.
        std::vector<std::uint8_t> far = randomBytes(0x1800, 256), copy(far.begin(), far.begin() + 300);
        far.insert(far.end(), copy.begin(), copy.end());
        for (std::size_t len = 3; len < 80; ++len) {
            std::vector<std::uint8_t> r = randomBytes(len, 256);
            far.insert(far.end(), r.begin(), r.end());
            far.insert(far.end(), r.begin(), r.end());
        }
        cases.push_back(far);
    }
    {
        // Pieces of every length repeated from up to 0xFFFF back, where only the 4-byte form reaches.
        std::vector<std::uint8_t> wide = randomBytes(0x10100, 256);
        for (std::size_t len = 3; len < 300; len += 7) {
            const auto from = wide.begin() + static_cast<std::ptrdiff_t>(wide.size() - 0xFFF0);
            const std::vector<std::uint8_t> piece(from, from + static_cast<std::ptrdiff_t>(len));
            wide.insert(wide.end(), piece.begin(), piece.end());
        }
        cases.push_back(wide);
    }
    for (const auto& c : cases) EXPECT_EQ(RoundTrip(c), c) << c.size() << " bytes";
}

// Data that repeats only from far back, as the same objects do a page apart, still shrinks.
TEST(R2007Compression, RepeatsFromFarBackShrink) {
    std::mt19937 gen(11);
    std::vector<std::uint8_t> data(30000);
    for (auto& b : data) b = static_cast<std::uint8_t>(gen());
    data.insert(data.end(), data.begin(), data.end());
    const std::vector<std::uint8_t> packed = CompressR2007(data.data(), data.size());
    EXPECT_LT(packed.size(), 30000u + 30000u / 50);
    EXPECT_EQ(UnpackR2007(packed.data(), packed.size(), data.size()), data);
}

TEST(R2007Compression, RepeatedDataShrinks) {
    std::vector<std::uint8_t> data;
    for (int i = 0; i < 2000; ++i)
        for (char c : std::string("LINE Camada Cian 12.5 ")) data.push_back(static_cast<std::uint8_t>(c));
    EXPECT_LT(CompressR2007(data.data(), data.size()).size(), data.size() / 20);
}

TEST(R2007Container, SectionsOfALargeDrawing) {
    std::vector<std::uint8_t> bytes = Write2007(LargeDrawing(800));
    R2004Sections s = ReadR2007Container(bytes);
    ASSERT_TRUE(s.error.empty()) << s.error;
    for (const char* name : {"AcDb:Header", "AcDb:Classes", "AcDb:Handles", "AcDb:AcDbObjects", "AcDb:ObjFreeSpace",
                             "AcDb:Template", "AcDb:AuxHeader", "AcDb:SummaryInfo", "AcDb:Preview", "AcDb:AppInfo",
                             "AcDb:RevHistory"})
        EXPECT_TRUE(s.sections.count(name)) << name;
    EXPECT_GT(s.sections["AcDb:AcDbObjects"].size(), 2u * 0xF800); // several data pages
    // The preview gives its bitmap by file address: the section's page, past the image list.
    const auto& preview = s.sections["AcDb:Preview"];
    ASSERT_EQ(preview.size(), 16u + 4 + 1 + 9 + 44 + 16);
    const std::uint32_t pageAt = bytes[0x0D] | bytes[0x0E] << 8 | bytes[0x0F] << 16 | std::uint32_t{bytes[0x10]} << 24;
    EXPECT_EQ(preview[21], 2); // a bitmap
    EXPECT_EQ(preview[22] | preview[23] << 8 | preview[24] << 16 | std::uint32_t{preview[25]} << 24, pageAt + 30);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + pageAt, bytes.begin() + pageAt + 16),
              std::vector<std::uint8_t>(preview.begin(), preview.begin() + 16)); // stored as it is
    EXPECT_GT(s.checksVerified, 20);
    // The same drawing gives the same bytes.
    EXPECT_EQ(Write2007(LargeDrawing(800)), bytes);
}

// Drawings of many lines, a text after every tenth, need many object pages; the model space lists
// every entity's handle in one object, a stretch of several pages once the drawing is large. Every
// page of the objects and of the object map shrinks when compressed, so that readers that take a
// page whose packed size is not below its size as it is and readers that decompress every page read
// the same drawing (the test reader reads each file both ways), with every entity.
TEST(R2007Container, EveryObjectPageOfALargeDrawingShrinksAndReadsBackWhole) {
    for (int lines : {300, 7000, 45000}) {
        const std::vector<std::uint8_t> bytes = Write2007(LinesDrawing(lines));
        const R2004Sections s = ReadR2007Container(bytes);
        ASSERT_TRUE(s.error.empty()) << lines << ": " << s.error;
        for (const char* name : {"AcDb:AcDbObjects", "AcDb:Handles"}) {
            const auto& data = s.sections.at(name);
            for (std::size_t at = 0; at < data.size(); at += 0xF800) {
                const std::size_t n = std::min<std::size_t>(0xF800, data.size() - at);
                EXPECT_LT(CompressR2007(data.data() + at, n).size(), n) << lines << " lines, " << name << " at " << at;
            }
        }
        if (lines >= 45000) { EXPECT_GT(s.sections.at("AcDb:AcDbObjects").size(), 20u * 0xF800) << lines; }
        ReadResult r = ReadDwg(bytes);
        ASSERT_TRUE(r.ok) << lines << ": " << r.error;
        EXPECT_EQ(r.drawing.entities.size(), static_cast<std::size_t>(lines + lines / 10));
        EXPECT_EQ(std::count_if(r.drawing.entities.begin(), r.drawing.entities.end(),
                                [](const DwgEntity& e) { return std::holds_alternative<DwgText>(e.shape); }),
                  lines / 10);
    }
}

TEST(R2007Drawing, AnEmptyDrawingReadsBack) {
    ReadResult r = ReadDwg(Write2007(DwgDrawing{}));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.drawing.entities.empty());
    EXPECT_EQ(r.drawing.layers.size(), 1u); // "0"
}

TEST(R2007Drawing, TextsKeepEveryCharacter) {
    DwgDrawing d = SampleDrawing();
    DwgText t;
    t.text = "Ø 20 — ≥ 中 ção";
    t.position = {10, 20};
    d.entities.push_back({DwgCommon{}, t});
    // A text long enough for a string stream of more than 0x7FFF bits.
    t.text = std::string(2200, 'x') + "ç";
    d.entities.push_back({DwgCommon{}, t});
    d.layers.push_back(DwgLayer{"Camada ≥ Ω"});
    ReadResult r = ReadDwg(Write2007(d));
    ASSERT_TRUE(r.ok) << r.error;
    const auto& last = r.drawing.entities;
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(std::get<DwgText>(last[last.size() - 2].shape).text, "Ø 20 — ≥ 中 ção");
    EXPECT_EQ(std::get<DwgText>(last.back().shape).text, t.text);
    EXPECT_EQ(r.drawing.layers.back().name, "Camada ≥ Ω");
}

// Text styles of short names and fonts, and of a fixed height, width and slant: every record stays
// readable by the readers that read it in the layout of earlier versions (the reader checks that),
// and keeps its fields.
TEST(R2007Drawing, TextStylesOfAnyNameReadBack) {
    const DwgTextStyle styles[] = {
        {"A", "txt", 0, 1.0, 0},
        {"T", "", 0, 1.0, 0},
        {"Texto", "txt", 0, 1.0, 0},
        {"Cotas", "romans.shx", 2.5, 0.8, 0.2},
        {"Ø", "a.ttf", 1.0, 1.0, 1.0},
    };
    DwgDrawing d;
    for (const DwgTextStyle& s : styles) d.textStyles.push_back(s);
    ReadResult r = ReadDwg(Write2007(d));
    ASSERT_TRUE(r.ok) << r.error;
    for (const DwgTextStyle& s : styles) {
        auto it = std::find_if(r.drawing.textStyles.begin(), r.drawing.textStyles.end(),
                               [&](const DwgTextStyle& read) { return read.name == s.name; });
        ASSERT_NE(it, r.drawing.textStyles.end()) << s.name;
        EXPECT_EQ(it->font, s.font) << s.name;
        EXPECT_EQ(it->height, s.height) << s.name;
        EXPECT_EQ(it->widthFactor, s.widthFactor) << s.name;
        EXPECT_EQ(it->oblique, s.oblique) << s.name;
    }
}

} // namespace
} // namespace vendrix::cadengine::dwg::testing
