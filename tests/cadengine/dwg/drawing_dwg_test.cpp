// Drawings built through the engine calls and saved as DWG by the engine's "save as": what the
// test reader finds in the file is what the model holds.
#include "cadengine/cad_api.h"
#include "cadengine/dwg/drawing_dwg.h"
#include "cadengine/engine.h"
#include "dwg_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vendrix::cadengine::dwg::testing {
namespace {

std::vector<std::uint8_t> Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class SaveAsDwg : public ::testing::Test {
protected:
    EngineScope scope;
    CadHandle h = CadCreate();
    std::string path = (std::filesystem::temp_directory_path() / "vendrix_drawing_dwg_test.dwg").string();

    void SetUp() override {
        InstallDwgWriter(scope.engine());
        std::filesystem::remove(path);
        CadHandle cont = CadSetCurLinetypeByName(h, "Continuous");
        CadHandle locked = CadAddLayer(h, "Camada Azul Escuro", 184, cont, 20);
        CadLayerPutLock(locked, 1);
        CadAddLayer(h, "Camada Cian", 4, cont, 20);
        CadHandle ts = CadAddTStyle(h, "Texto", "/prog/Fonts/Stylus bt.vcf");
        CadSetCurTStyle(h, ts);
        CadHandle ds = CadAddDimStyle(h, "Elemento");
        CadDimStylePutPrecision(ds, 0, 0);
        CadDimStylePutTextHeight(ds, 7.0);
        CadDimStylePutColor(ds, 1, 252);
        CadDimStylePutTextStyleID(ds, CadTStyleGetID(ts));
        CadSetCurDimStyleByName(h, "Elemento");
        CadHandle ms = CadAddMlineStyle(h, "Secao");
        CadMlineStylePutColor(ms, 0, 7);
        CadMlineStylePutOffset(ms, 0, 0);
        CadMlineStylePutColor(ms, 1, 97);
        CadMlineStylePutOffset(ms, 1, -2);
        CadSetCurMlineStyleByName(h, "Secao");
        CadSetCurLayerByName(h, "Camada Cian");

        CadAddLine(h, 0, 0, 0, 500, 0, 0);
        CadClearVertices();
        CadAddVertex(0, 10, 0);
        CadAddVertex(400, 10, 0);
        CadHandle bar = CadAddPolyline(h, 0, 0);
        CadPlinePutWidth(bar, 1.6);
        CadEntityPutColor(bar, 184);
        CadHandle circle = CadAddCircle(h, 100, 100, 0, 10);
        CadAddArc(h, 100, 100, 0, 20, 0, 1.5);
        CadAddText2(h, "ø 20 à direita", 50, 50, 0, 4, 7.0, 1.0, 0.0, 0.0);
        CadAddHatchPath(circle);
        CadAddHatch(h, "hatches.pat", "", 1, 0);
        CadAddDimPoint(0, 0, 0, 0);
        CadAddDimPoint(1, 500, 0, 0);
        CadAddDimPoint(2, 0, -30, 0);
        CadAddDim(h, 1);
        CadAddDimPoint(0, 0, 0, 0);
        CadAddDimPoint(1, 0, 300, 0);
        CadAddDimPoint(2, -30, 0, 0);
        CadAddDim(h, 2);
        CadClearVertices();
        for (auto [x, y] : {std::pair{200.0, 200.0}, {260.0, 200.0}, {260.0, 240.0}, {200.0, 240.0}})
            CadAddVertex(x, y, 0);
        CadAddMline(h, 1);
        CadHandle block = CadAddBlock(h, "Apoio", 0, 0, 0);
        CadBlockAddEntity(block, CadAddLine(h, -10, 0, 0, 10, 0, 0));
        CadBlockAddEntity(block, CadAddCircle(h, 0, 5, 0, 5));
        CadAddInsBlock(h, CadBlockGetID(block), 300, 0, 0, 2.0, 0.5);
        CadAddInsBlockM(h, CadBlockGetID(block), 0, 400, 0, 1.0, 0, 4, 3, 25, -15);
    }
    void TearDown() override { std::filesystem::remove(path); }
};

TEST_F(SaveAsDwg, EachOfTheThreeVersionsReadsBackAsTheModel) {
    for (int version : {6, 7, 8}) {
        CadSetDwgVersion(version);
        ASSERT_EQ(CadFileSaveAs(h, 0, path), 1) << scope.engine().lastError;
        ReadResult r = ReadDwg(Slurp(path));
        ASSERT_TRUE(r.ok) << version << ": " << r.error;
        EXPECT_EQ(static_cast<int>(r.version), version);
        const DwgDrawing& d = r.drawing;
        EXPECT_EQ(d.currentLayer, "Camada Cian");
        ASSERT_EQ(d.layers.size(), 3u);
        EXPECT_EQ(d.layers[1].name, "Camada Azul Escuro");
        EXPECT_EQ(d.layers[1].color, 184);
        EXPECT_TRUE(d.layers[1].locked);
        ASSERT_EQ(d.blocks.size(), 1u);
        EXPECT_EQ(d.blocks[0].name, "Apoio");
        EXPECT_EQ(d.blocks[0].entities.size(), 2u);

        // line, bar, circle, arc, text, hatch, 2 dimensions, multiline as 2 polylines, 2 inserts
        ASSERT_EQ(d.entities.size(), 12u);
        auto* bar = std::get_if<DwgLwPolyline>(&d.entities[1].shape);
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->width, 1.6);
        EXPECT_EQ(d.entities[1].common.color, 184);
        auto* text = std::get_if<DwgText>(&d.entities[4].shape);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text, "ø 20 à direita");
        EXPECT_EQ(text->style, "Texto");
        EXPECT_EQ(text->hAlign, 0); // alignment 4: left, middle
        EXPECT_EQ(text->vAlign, 2);
        auto* hatch = std::get_if<DwgHatch>(&d.entities[5].shape);
        ASSERT_TRUE(hatch);
        ASSERT_EQ(hatch->loops.size(), 1u);
        EXPECT_TRUE(hatch->loops[0].isCircle);
        EXPECT_EQ(hatch->loops[0].radius, 10.0);
        auto* horizontal = std::get_if<DwgDimension>(&d.entities[6].shape);
        ASSERT_TRUE(horizontal);
        EXPECT_EQ(horizontal->kind, DwgDimKind::Rotated);
        EXPECT_EQ(horizontal->defPoint.y, -30.0);
        EXPECT_EQ(horizontal->text, "500");
        EXPECT_EQ(horizontal->style, "Elemento");
        EXPECT_FALSE(horizontal->graphics.empty());
        auto* vertical = std::get_if<DwgDimension>(&d.entities[7].shape);
        ASSERT_TRUE(vertical);
        EXPECT_NEAR(vertical->rotation, 1.5707963267948966, 1e-12);
        auto* inner = std::get_if<DwgLwPolyline>(&d.entities[9].shape);
        ASSERT_TRUE(inner);
        ASSERT_EQ(inner->points.size(), 5u); // the closed multiline's inner line, back to its start
        EXPECT_EQ(inner->points.front().x, inner->points.back().x);
        EXPECT_EQ(inner->points.front().y, inner->points.back().y);
        EXPECT_EQ(d.entities[9].common.color, 97);
        auto* ins = std::get_if<DwgInsert>(&d.entities[10].shape);
        ASSERT_TRUE(ins);
        EXPECT_EQ(ins->block, "Apoio");
        EXPECT_EQ(ins->scale, 2.0);
        EXPECT_EQ(ins->rotation, 0.5);
        auto* grid = std::get_if<DwgInsert>(&d.entities[11].shape);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->columns, 4);
        EXPECT_EQ(grid->rows, 3);
        EXPECT_EQ(grid->rowSpacing, -15.0);
    }
}

TEST_F(SaveAsDwg, VersionTwoThousandSevenIsRefusedAndWritesNothing) {
    CadSetDwgVersion(9);
    EXPECT_EQ(CadFileSaveAs(h, 0, path), 0);
    EXPECT_NE(scope.engine().lastError.find("2007"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace vendrix::cadengine::dwg::testing
