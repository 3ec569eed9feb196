// Flattening a drawing for the renderer: colours by layer and by block through inserts, copies of
// multiple inserts, line types, boxes used for skipping, and the fonts texts map to.
#include "view_test_support.h"

#include "cadengine/view/font_map.h"
#include "cadengine/view/scene.h"

#include <QFileInfo>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vendrix::cadengine::test {

namespace {

constexpr double kPi = 3.14159265358979323846;

const SceneStyle& StyleOfPrim(const Scene& s, std::size_t i) { return s.styles[s.prims[i].style]; }

TEST(SceneColours, ByLayerAndByBlockResolveThroughInserts) {
    Drawing d;
    Layer* green = d.AddLayer("Verde", 3, nullptr, 0);
    Layer* cyan = d.AddLayer("Cian", 4, nullptr, 0);
    Block* b = d.AddBlock("B", {0, 0});
    auto part = [&](int colour, Layer* layer) {
        Entity& e = d.Add(LineGeom{{0, 0}, {1, 0}});
        e.color = colour;
        e.layer = layer;
        d.MoveIntoBlock(e, *b);
    };
    part(kColorByBlock, d.DefaultLayer()); // takes the insert's colour
    part(kColorByLayer, d.DefaultLayer()); // layer "0" inside a block: the insert's layer
    part(kColorByLayer, cyan);             // its own layer
    part(1, green);                        // its own colour
    Entity& ins = d.Add(InsertGeom{b, {10, 0}});
    ins.layer = green;
    ins.color = kColorByLayer;
    Entity& loose = d.Add(LineGeom{{0, 0}, {0, 1}});
    loose.color = kColorByBlock; // by block outside any block: the foreground
    Scene s = CompileScene(d, nullptr);
    ASSERT_EQ(s.prims.size(), 5u);
    EXPECT_EQ(StyleOfPrim(s, 0).color, 3);
    EXPECT_EQ(StyleOfPrim(s, 1).color, 3);
    EXPECT_EQ(StyleOfPrim(s, 2).color, 4);
    EXPECT_EQ(StyleOfPrim(s, 3).color, 1);
    EXPECT_EQ(StyleOfPrim(s, 4).color, kColorForeground);
    EXPECT_EQ(s.ranges.at(&ins), std::make_pair(0u, 4u));
    // Each copy stands where the insert puts it.
    EXPECT_DOUBLE_EQ(s.points[s.prims[0].first].x, 10);
}

TEST(SceneCopies, MultipleInsertsDrawEveryCopy) {
    Drawing d;
    Block* b = d.AddBlock("B", {5, 5});
    Entity& e = d.Add(CircleGeom{{5, 5}, 1});
    d.MoveIntoBlock(e, *b);
    InsertGeom ins{b, {100, 0}};
    ins.columns = 3;
    ins.rows = 2;
    ins.columnSpacing = 10;
    ins.rowSpacing = -20;
    ins.angle = kPi / 2; // columns go up, rows go right (negative spacing: the other way)
    d.Add(ins);
    Scene s = CompileScene(d, nullptr);
    ASSERT_EQ(s.arcs.size(), 6u);
    std::vector<std::pair<double, double>> centres;
    for (const SceneArc& a : s.arcs)
        centres.emplace_back(std::round(a.centre.x * 1e9) / 1e9, std::round(a.centre.y * 1e9) / 1e9);
    std::sort(centres.begin(), centres.end());
    std::vector<std::pair<double, double>> expected = {{100, 0}, {100, 10}, {100, 20}, {120, 0}, {120, 10}, {120, 20}};
    EXPECT_EQ(centres, expected);
}

TEST(SceneLineTypes, EntityTypeBeatsLayerTypeAndScales) {
    Drawing d;
    LineType dashed;
    dashed.name = "dashed";
    dashed.pattern = {0.5, -0.25};
    LineType* lt = d.AddLineType(dashed);
    lt->scale = 10;
    Layer* l = d.AddLayer("Tracos", 6, lt, 20);
    Entity& a = d.Add(LineGeom{{0, 0}, {1, 0}});
    a.layer = l;
    a.lineType = nullptr; // the layer's
    Entity& b = d.Add(LineGeom{{0, 1}, {1, 1}});
    b.layer = l;
    b.lineType = d.Continuous();
    Scene s = CompileScene(d, nullptr);
    ASSERT_EQ(s.prims.size(), 2u);
    ASSERT_GE(StyleOfPrim(s, 0).pattern, 0);
    EXPECT_EQ(s.patterns[static_cast<std::size_t>(StyleOfPrim(s, 0).pattern)], (std::vector<double>{5, -2.5}));
    EXPECT_EQ(StyleOfPrim(s, 0).lineWeight, 20);
    EXPECT_EQ(StyleOfPrim(s, 1).pattern, -1);
}

TEST(SceneBoxes, ArcsBoxOnlyTheirSweepAndHiddenLayersDrawNothing) {
    Drawing d;
    d.Add(ArcGeom{{0, 0}, 10, 0, kPi}); // upper half
    Layer* off = d.AddLayer("Oculta", 1, nullptr, 0);
    off->visible = false;
    Entity& hidden = d.Add(LineGeom{{0, -50}, {10, -50}});
    hidden.layer = off;
    Scene s = CompileScene(d, nullptr);
    ASSERT_EQ(s.prims.size(), 1u);
    EXPECT_NEAR(s.prims[0].box.minY, 0, 1e-9);
    EXPECT_NEAR(s.prims[0].box.maxY, 10, 1e-9);
    EXPECT_NEAR(s.extents.minX, -10, 1e-9);
}

TEST(Fonts, EngineFontFilesMapToTheBundledFont) {
    const TextFont& def = DefaultTextFont();
    if (QFileInfo::exists(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))) {
        EXPECT_EQ(QFontInfo(def.font).family(), QStringLiteral("DejaVu Sans"));
    }
    EXPECT_EQ(FontForFile("C:/Vendrix/Fonts/Stylus bt.vcf").font.family(), def.font.family());
    EXPECT_EQ(FontForFile("Fonts\\Stylus bt.vcf").font.family(), def.font.family());
    EXPECT_EQ(FontForFile("/nonexistent/Some.ttf").font.family(), def.font.family());
    EXPECT_EQ(FontForFile("").font.family(), def.font.family());
    const char* serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    if (QFileInfo::exists(QString::fromUtf8(serif))) {
        EXPECT_EQ(FontForFile(serif).font.family(), QStringLiteral("DejaVu Serif"));
    }
}

TEST(Fonts, WidthsGrowWithHeightAndWidthFactor) {
    QtTextMetrics m;
    double w = m.Width("Vendrix 12,5", 10, 1.0, nullptr);
    EXPECT_GT(w, 40); // roughly 0.6 of the height per character
    EXPECT_LT(w, 100);
    EXPECT_NEAR(m.Width("Vendrix 12,5", 20, 1.0, nullptr), 2 * w, 1e-9);
    EXPECT_NEAR(m.Width("Vendrix 12,5", 10, 0.5, nullptr), w / 2, 1e-9);
    EXPECT_EQ(m.Width("", 10, 1.0, nullptr), 0);
    // Accented texts count their letters, not their bytes.
    EXPECT_NEAR(m.Width("Seção", 10, 1.0, nullptr), m.Width("Secao", 10, 1.0, nullptr), 0.2 * w);
}

} // namespace

} // namespace vendrix::cadengine::test
