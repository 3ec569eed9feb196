// Drawings built through the engine calls and saved as DWG by the engine's "save as": what the
// test reader finds in the file is what the model holds.
#include "base/nomes.h"
#include "cadengine/cad_api.h"
#include "cadengine/dwg/drawing_dwg.h"
#include "cadengine/dwg/object_plan.h"
#include "cadengine/engine.h"
#include "dwg_reader.h"
#include "sample_drawing.h"
#include "support/localidades.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <unistd.h>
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
    std::string path = (std::filesystem::temp_directory_path() /
                        ("vendrix_drawing_dwg_test_" + std::to_string(::getpid()) + ".dwg"))
                           .string();

    void SetUp() override {
        InstallDwgWriter(scope.engine());
        std::filesystem::remove(path);
        BuildModelSample(h);
    }
    void TearDown() override { std::filesystem::remove(path); }
};

TEST_F(SaveAsDwg, EachOfTheFourVersionsReadsBackAsTheModel) {
    for (int version : {6, 7, 8, 9}) {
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
        ASSERT_EQ(d.dimStyles.size(), 2u);
        EXPECT_EQ(d.dimStyles[1].name, "Elemento");
        EXPECT_EQ(d.dimStyles[1].tickSize, 2.0); // oblique strokes at both ends
        EXPECT_EQ(d.dimStyles[1].textHeight, 7.0);
        EXPECT_EQ(d.dimStyles[1].dimLineColor, 252);
        EXPECT_EQ(d.dimStyles[1].textStyle, "Texto");
        ASSERT_EQ(d.blocks.size(), 1u);
        EXPECT_EQ(d.blocks[0].name, "Apoio");
        EXPECT_EQ(d.blocks[0].entities.size(), 2u);

        // line, bar, circle, arc, 3 texts, hatch, 4 dimensions, multiline as 2 polylines, 2 inserts
        ASSERT_EQ(d.entities.size(), 16u);
        auto* bar = std::get_if<DwgLwPolyline>(&d.entities[1].shape);
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->width, 1.6);
        EXPECT_EQ(d.entities[1].common.color, 184);
        auto* text = std::get_if<DwgText>(&d.entities[4].shape);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text, "ø 20 à direita");
        EXPECT_EQ(text->style, "Texto");
        EXPECT_EQ(text->hAlign, 1); // alignment 4: the middle of the text
        EXPECT_EQ(text->vAlign, 2);
        auto* hatch = std::get_if<DwgHatch>(&d.entities[7].shape);
        ASSERT_TRUE(hatch);
        ASSERT_EQ(hatch->loops.size(), 1u);
        EXPECT_TRUE(hatch->loops[0].isCircle);
        EXPECT_EQ(hatch->loops[0].radius, 10.0);
        auto* horizontal = std::get_if<DwgDimension>(&d.entities[8].shape);
        ASSERT_TRUE(horizontal);
        EXPECT_EQ(horizontal->kind, DwgDimKind::Rotated);
        EXPECT_EQ(horizontal->defPoint.y, -30.0);
        EXPECT_EQ(horizontal->text, "500") << "the text as the program shows it";
        EXPECT_EQ(horizontal->style, "Elemento");
        EXPECT_FALSE(horizontal->graphics.empty());
        auto* vertical = std::get_if<DwgDimension>(&d.entities[9].shape);
        ASSERT_TRUE(vertical);
        EXPECT_NEAR(vertical->rotation, 1.5707963267948966, 1e-12);
        auto* aligned = std::get_if<DwgDimension>(&d.entities[10].shape);
        ASSERT_TRUE(aligned);
        EXPECT_EQ(aligned->kind, DwgDimKind::Aligned);
        EXPECT_EQ(aligned->text, "L = 500");
        if (version >= 7) { // release 14 does not store the measurement
            EXPECT_NEAR(aligned->measurement, 500.0, 1e-9);
        }
        auto* angular = std::get_if<DwgDimension>(&d.entities[11].shape);
        ASSERT_TRUE(angular);
        EXPECT_EQ(angular->kind, DwgDimKind::Angular2Line);
        EXPECT_EQ(angular->vertex.x, 0.0);
        EXPECT_EQ(angular->defPoint.x, 70.0);
        auto* inner = std::get_if<DwgLwPolyline>(&d.entities[13].shape);
        ASSERT_TRUE(inner);
        EXPECT_TRUE(inner->closed) << "a closed multiline gives closed polylines";
        EXPECT_EQ(inner->points.size(), 4u);
        EXPECT_EQ(d.entities[13].common.color, 97);
        auto* ins = std::get_if<DwgInsert>(&d.entities[14].shape);
        ASSERT_TRUE(ins);
        EXPECT_EQ(ins->block, "Apoio");
        EXPECT_EQ(ins->scale, 2.0);
        EXPECT_EQ(ins->rotation, 0.5);
        auto* grid = std::get_if<DwgInsert>(&d.entities[15].shape);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->columns, 4);
        EXPECT_EQ(grid->rows, 3);
        EXPECT_EQ(grid->rowSpacing, -15.0);
    }
}

// What other CAD programs read, per version, by the layouts of the published DWG description: block
// records without the fields 2000 brought, texts on their baseline, the current styles and their
// dimension variables in the header, texts outside the code page, the angular dimension's two lines.
TEST_F(SaveAsDwg, OtherProgramsReadEachVersionAsTheProgramShowsIt) {
    const auto before = DwgDateNow();
    for (int version : {6, 7, 8, 9}) {
        SCOPED_TRACE("version " + std::to_string(version));
        CadSetDwgVersion(version);
        ASSERT_EQ(CadFileSaveAs(h, 0, path), 1) << scope.engine().lastError;
        ReadResult r = ReadDwg(Slurp(path));
        ASSERT_TRUE(r.ok) << r.error;
        const bool since2000 = version >= 7;

        // Block records: the insert count, description and preview exist from 2000 on only.
        ASSERT_EQ(r.blockRecords.size(), 7u); // "Apoio", a block for each of 4 dimensions, model and paper space
        const BlockRecordFields* apoio = nullptr;
        for (const BlockRecordFields& b : r.blockRecords)
            if (b.name == "Apoio") apoio = &b;
        ASSERT_TRUE(apoio);
        EXPECT_EQ(apoio->insertCount, since2000 ? 2 : 0);
        EXPECT_EQ(apoio->description, "");
        EXPECT_EQ(apoio->previewSize, 0u);

        // Centred and right texts stand on their baseline at the point given.
        const DwgDrawing& d = r.drawing;
        auto* centred = std::get_if<DwgText>(&d.entities[5].shape);
        auto* right = std::get_if<DwgText>(&d.entities[6].shape);
        ASSERT_TRUE(centred && right);
        EXPECT_EQ(centred->hAlign, 1);
        EXPECT_EQ(centred->vAlign, 0);
        EXPECT_EQ(centred->alignPoint.x, 50.0);
        EXPECT_EQ(centred->alignPoint.y, 80.0);
        EXPECT_EQ(right->hAlign, 2);
        EXPECT_EQ(right->vAlign, 0);
        EXPECT_EQ(right->alignPoint.x, 150.0);
        // Outside code page 1252 up to 2004: \U+XXXX, read back intact.
        EXPECT_EQ(centred->text, "F \u2265 5");

        // The header names the drawing's own styles and carries the current dimension style.
        const HeaderValues& hv = r.header;
        EXPECT_EQ(hv.textStyle, "Texto");
        EXPECT_EQ(hv.dimStyle, "Elemento");
        EXPECT_EQ(hv.dimTextStyle, "Texto");
        EXPECT_EQ(hv.dim.textHeight, 7.0);
        EXPECT_EQ(hv.dim.arrowSize, 2.0);
        EXPECT_EQ(hv.dim.tickSize, 2.0);
        EXPECT_EQ(hv.dim.textGap, 7.0 * 0.25);
        EXPECT_EQ(hv.dim.decimals, 0);
        EXPECT_EQ(hv.dim.zeroSuppression, 0);
        EXPECT_EQ(hv.dim.round, 0.0);
        EXPECT_EQ(hv.dim.textVertical, 1);
        if (since2000) {
            EXPECT_EQ(hv.dim.decimalSeparator, ',');
        }
        // Dates of the save, not a fixed day.
        const auto after = DwgDateNow();
        EXPECT_GE(hv.created.day, before.day);
        EXPECT_LE(hv.created.day, after.day);
        EXPECT_EQ(hv.updated.day, hv.created.day);
        if (before.day == after.day) {
            EXPECT_GE(hv.updated.milliseconds, before.milliseconds);
            EXPECT_LE(hv.updated.milliseconds, after.milliseconds);
        }

        // The angular dimension: two lines from the vertex, its angle unchanged.
        auto* angular = std::get_if<DwgDimension>(&d.entities[11].shape);
        ASSERT_TRUE(angular);
        EXPECT_EQ(angular->kind, DwgDimKind::Angular2Line);
        const double a1 = std::atan2(angular->ext1.y - angular->vertex.y, angular->ext1.x - angular->vertex.x);
        const double a2 = std::atan2(angular->ext2.y - angular->vertex.y, angular->ext2.x - angular->vertex.x);
        EXPECT_NEAR(std::fabs(a1 - a2), 1.5707963267948966, 1e-12);
        if (since2000) {
            EXPECT_NEAR(angular->measurement, 1.5707963267948966, 1e-12);
        }
        int angularObjects = 0;
        for (const auto& [handle, type] : r.dimensionTypes) angularObjects += type == 24 ? 1 : 0;
        EXPECT_EQ(angularObjects, 1);
    }
}

// A turned drawing (a beam sketch turned by its slope) keeps the axis its horizontal and vertical
// dimensions measure along, and their definition points on the turned dimension lines.
TEST_F(SaveAsDwg, TurnedLinearDimensionsKeepTheirAxis) {
    const double a = 0.19739556;
    CadSelClear(h);
    CadSelectByDist(h, 0, 0, 0, 100000, -1, -1);
    CadSelRotate(h, 0, 0, 0, a);
    CadSetDwgVersion(7);
    ASSERT_EQ(CadFileSaveAs(h, 0, path), 1) << scope.engine().lastError;
    ReadResult r = ReadDwg(Slurp(path));
    ASSERT_TRUE(r.ok) << r.error;
    auto* horizontal = std::get_if<DwgDimension>(&r.drawing.entities[8].shape);
    auto* vertical = std::get_if<DwgDimension>(&r.drawing.entities[9].shape);
    ASSERT_TRUE(horizontal && vertical);
    EXPECT_NEAR(horizontal->rotation, a, 1e-12);
    EXPECT_NEAR(vertical->rotation, a + 1.5707963267948966, 1e-12);
    EXPECT_EQ(horizontal->text, "500") << "the value is measured along the turned axis";
    EXPECT_NEAR(horizontal->measurement, 500.0, 1e-9);
    // The definition point lies on the dimension line: its offset from the second measured point runs
    // across the axis.
    const double dx = horizontal->defPoint.x - horizontal->ext2.x, dy = horizontal->defPoint.y - horizontal->ext2.y;
    EXPECT_NEAR(dx * std::cos(a) + dy * std::sin(a), 0.0, 1e-9);
}

// Names written in capitals in the file fold only A to Z, whatever the user's locale: a Turkish "i"
// is an "I", so "Continuous" is the standard line type and no name splits in two.
TEST(DwgNames, UpperCaseFoldsOnlyTheLettersAToZ) {
    vendrix::teste::EmCadaLocalidade([] {
        EXPECT_EQ(UpperName("Continuous"), "CONTINUOUS");
        EXPECT_EQ(UpperName("ByLayer"), "BYLAYER");
        EXPECT_EQ(UpperName("Camada Índigo"), "CAMADA ÍNDIGO");
        EXPECT_EQ(UpperName("\xE7i\xFD"), "\xE7I\xFD");
    });
}

// A drawing made on the user's Brazilian desktop (decimal comma), with its line type read from a
// ".lin" file there, keeps the dashes in the file.
TEST(DwgLocale, DashedLineTypeReadUnderACommaLocaleKeepsItsPattern) {
    EngineScope scope;
    InstallDwgWriter(scope.engine());
    const auto pasta = std::filesystem::temp_directory_path() / ("vendrix_dwg_virgula_" + std::to_string(::getpid()));
    std::filesystem::create_directories(pasta);
    const std::string lin = (pasta / "tracos.lin").string(), path = (pasta / "tracos.dwg").string();
    std::ofstream(lin) << "*DASHED,Dashed __ __\nA,.5,-.25\n";
    vendrix::teste::EmCadaLocalidade([&] {
        CadHandle h = CadCreate();
        CadHandle dashed = CadAddLinetypeF(h, "dashed", lin);
        ASSERT_NE(dashed, 0);
        CadSetCurLayer(h, CadAddLayer(h, "Linhas tracejadas", 6, dashed, 20));
        CadAddLine(h, 0, 0, 0, 100, 0, 0);
        CadSetCurLinetypeByName(h, "Continuous");
        CadAddLine(h, 0, 10, 0, 100, 10, 0);
        CadSetDwgVersion(8);
        ASSERT_EQ(CadFileSaveAs(h, 0, path), 1) << scope.engine().lastError;
        ReadResult r = ReadDwg(Slurp(path));
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(r.drawing.lineTypes.size(), 1u);
        EXPECT_EQ(MaiusculasAscii(r.drawing.lineTypes[0].name), "DASHED");
        EXPECT_EQ(r.drawing.lineTypes[0].dashes, (std::vector<double>{0.5, -0.25}));
    });
    std::filesystem::remove_all(pasta);
}

TEST_F(SaveAsDwg, AnUnknownVersionIsRefusedAndWritesNothing) {
    CadSetDwgVersion(10);
    EXPECT_EQ(CadFileSaveAs(h, 0, path), 0);
    EXPECT_FALSE(scope.engine().lastError.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace vendrix::cadengine::dwg::testing
