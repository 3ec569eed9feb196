// Drawings written in each DWG version and read back: the same tables, blocks and entities, and
// every CRC and checksum of the file verified.
#include "cadengine/dwg/dwg_writer.h"
#include "dwg_compare.h"
#include "dwg_reader.h"
#include "sample_drawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace vendrix::cadengine::dwg::testing {
namespace {

class DwgRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(DwgRoundTrip, SampleDrawingReadsBackTheSame) {
    DwgDrawing written = SampleDrawing();
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(WriteDwg(written, static_cast<DwgVersion>(GetParam()), bytes, error)) << error;
    ReadResult read = ReadDwg(bytes);
    ASSERT_TRUE(read.ok) << read.error;
    const DwgDrawing& d = read.drawing;

    // Every object has its CRC, the sections theirs.
    EXPECT_GE(read.checksVerified, static_cast<int>(read.objectTypes.size()) + 3);

    ASSERT_EQ(d.layers.size(), written.layers.size());
    for (std::size_t i = 0; i < d.layers.size(); ++i) {
        EXPECT_EQ(d.layers[i].name, written.layers[i].name);
        EXPECT_EQ(d.layers[i].color, written.layers[i].color);
        EXPECT_EQ(d.layers[i].lineType, written.layers[i].lineType);
        EXPECT_EQ(d.layers[i].locked, written.layers[i].locked);
        EXPECT_EQ(d.layers[i].off, written.layers[i].off);
        if (GetParam() >= 7) {
            EXPECT_EQ(d.layers[i].lineWeight, written.layers[i].lineWeight);
        }
    }
    ASSERT_EQ(d.lineTypes.size(), 1u);
    EXPECT_EQ(d.lineTypes[0].name, "dashed");
    EXPECT_EQ(d.lineTypes[0].dashes, written.lineTypes[0].dashes);
    ASSERT_EQ(d.textStyles.size(), 2u);
    EXPECT_EQ(d.textStyles[0].name, "Standard");
    EXPECT_EQ(d.textStyles[1].name, "Texto");
    EXPECT_EQ(d.textStyles[1].font, "Stylus bt.vcf");
    ASSERT_EQ(d.dimStyles.size(), 2u);
    const DwgDimStyle& ds = d.dimStyles[1];
    EXPECT_EQ(ds.name, "Elemento");
    EXPECT_EQ(ds.arrowSize, 2.0);
    EXPECT_EQ(ds.textHeight, 7.0);
    EXPECT_EQ(ds.decimals, 0);
    EXPECT_EQ(ds.round, 1.0);
    EXPECT_EQ(ds.dimLineColor, 252);
    EXPECT_EQ(ds.textColor, 7);
    EXPECT_EQ(ds.textStyle, "Texto");
    EXPECT_EQ(d.currentLayer, "Camada Cian");
    ExpectSame(d.extMin, written.extMin, "extents");
    ExpectSame(d.extMax, written.extMax, "extents");

    ASSERT_EQ(d.blocks.size(), written.blocks.size());
    for (std::size_t i = 0; i < d.blocks.size(); ++i) {
        EXPECT_EQ(d.blocks[i].name, written.blocks[i].name);
        ExpectSame(d.blocks[i].base, written.blocks[i].base, "block base");
        ExpectSameEntities(written.blocks[i].entities, d.blocks[i].entities, "block " + d.blocks[i].name);
    }
    ExpectSameEntities(written.entities, d.entities, "model space");
}

TEST_P(DwgRoundTrip, AnyDamagedByteIsCaught) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(WriteDwg(SampleDrawing(), static_cast<DwgVersion>(GetParam()), bytes, error)) << error;
    for (std::size_t at = 6; at < bytes.size(); ++at) { // every byte past the version string
        std::vector<std::uint8_t> damaged = bytes;
        damaged[at] ^= 0x10;
        EXPECT_FALSE(ReadDwg(damaged).ok) << "byte " << at << " of " << bytes.size();
    }
}

TEST_P(DwgRoundTrip, LargeDrawingSpansPagesAndMapChunks) {
    DwgDrawing written = LargeDrawing(800);
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(WriteDwg(written, static_cast<DwgVersion>(GetParam()), bytes, error)) << error;
    if (GetParam() == 8) {
        R2004Sections sections = ReadR2004Container(bytes);
        EXPECT_GT(sections.sections["AcDb:AcDbObjects"].size(), 3u * 0x7400); // several pages
    }
    ReadResult read = ReadDwg(bytes);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_GT(read.objectTypes.size(), 2500u); // object map of several chunks
    ExpectSameEntities(written.entities, read.drawing.entities, "model space");
}

TEST_P(DwgRoundTrip, EntityOnAMissingLayerWritesNothing) {
    DwgDrawing d = SampleDrawing();
    d.entities[0].common.layer = "Camada Inexistente";
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(WriteDwg(d, static_cast<DwgVersion>(GetParam()), bytes, error));
    EXPECT_NE(error.find("Camada Inexistente"), std::string::npos);
    EXPECT_TRUE(bytes.empty());
}

TEST(DwgSave, UnknownOrUnavailableVersionLeavesNoFile) {
    const std::string path = (std::filesystem::temp_directory_path() /
                             ("vendrix_dwg_version_test_" + std::to_string(::getpid()) + ".dwg"))
                                .string();
    for (int version : {5, 10}) {
        std::filesystem::remove(path);
        std::string error;
        EXPECT_FALSE(SaveDwgFile(SampleDrawing(), path, version, error)) << version;
        EXPECT_FALSE(error.empty()) << version;
        EXPECT_FALSE(std::filesystem::exists(path)) << version;
    }
    std::string error;
    EXPECT_TRUE(SaveDwgFile(SampleDrawing(), path, 8, error)) << error;
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Versions, DwgRoundTrip, ::testing::Values(6, 7, 8, 9),
                         [](const auto& info) { return "Version" + std::to_string(info.param); });

} // namespace
} // namespace vendrix::cadengine::dwg::testing
