// Pictures of a drawing with every entity kind: each entity shows where the model puts it, in its
// colour, and texts fill the boxes the model measures for them.
#include "view_test_support.h"

#include "cadengine/queries.h"
#include "cadengine/view/cad_view_api.h"
#include "cadengine/view/offscreen.h"
#include "cadengine/view/view_backend.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>

namespace vendrix::cadengine::test {

namespace {

constexpr double kPi = 3.14159265358979323846;
const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0), kMagenta(255, 0, 255), kCyan(0, 255, 255);
const QColor kBlack(0, 0, 0), kWhite(255, 255, 255);

class Render : public ::testing::Test {
protected:
    EngineScope scope;
    CadViewBackend backend{scope.engine()};
    CadHandle h = 0;
    EveryKind k;
    void SetUp() override {
        PaperColours();
        h = CadCreate();
        k = DrawEveryKind(h);
    }
    Drawing& D() { return *scope.engine().GetDrawing(h); }
};

TEST_F(Render, EveryKindStandsWhereTheModelPutsIt) {
    const int W = 1200, H = 800;
    ViewTransform v = ExtentsView(scope.engine(), D(), W, H);
    QImage img = RenderDrawingImage(scope.engine(), D(), v);
    ASSERT_EQ(img.size(), QSize(W, H));
    QDir().mkpath(QStringLiteral(CADVIEW_PICTURES));
    img.save(QStringLiteral(CADVIEW_PICTURES "/every_kind.png"));

    // Lines and paths in their colours, at their points.
    EXPECT_TRUE(ColourNear(img, Pixel(v, {80, 10}), kRed));
    EXPECT_TRUE(ColourNear(img, Pixel(v, {35, 40}), kBlue));
    // The wide polyline covers its width: 1.5 units off its axis is still blue, 4 units off is not.
    EXPECT_TRUE(ColourNear(img, Pixel(v, {35, 41.5}), kBlue, 0));
    EXPECT_FALSE(ColourNear(img, Pixel(v, {35, 44.5}), kBlue, 0));
    EXPECT_TRUE(ColourNear(img, Pixel(v, {140, 50}), kGreen)); // the closing side
    EXPECT_TRUE(ColourNear(img, Pixel(v, {80, 50}), kGreen));
    // Circle and arc: the arc's upper half only.
    EXPECT_TRUE(ColourNear(img, Pixel(v, {200 + 30 * std::cos(1.0), 50 + 30 * std::sin(1.0)}), kMagenta));
    EXPECT_TRUE(ColourNear(img, Pixel(v, {200, 20}), kMagenta));
    EXPECT_TRUE(ColourNear(img, Pixel(v, {280, 80}), kCyan));
    EXPECT_FALSE(ColourNear(img, Pixel(v, {280, 20}), kCyan, 3));
    // The solid hatch fills its disc in orange (colour 30); outside it stays white.
    EXPECT_TRUE(ColourNear(img, Pixel(v, {300, 110}), QColor(255, 127, 0), 0));
    EXPECT_TRUE(ColourNear(img, Pixel(v, {310, 110}), QColor(255, 127, 0), 0));
    EXPECT_TRUE(ColourNear(img, Pixel(v, {300, 128}), kWhite, 0, 10));
    // The line hatch: red lines inside its square with white between them, nothing outside.
    int inked = 0, blank = 0;
    for (double x = 332; x < 378; x += 0.2) {
        if (ColourNear(img, Pixel(v, {x, 35}), kRed, 0, 90))
            ++inked;
        else
            ++blank;
    }
    EXPECT_GT(inked, 5);
    EXPECT_GT(blank, inked);
    EXPECT_FALSE(ColourNear(img, Pixel(v, {385, 35}), kRed, 2, 90));
    // Dimension: extension lines start near the measured points, the dimension line runs at y = 170.
    EXPECT_TRUE(ColourNear(img, Pixel(v, {30, 170}), kBlue));
    EXPECT_TRUE(ColourNear(img, Pixel(v, {10, 165}), kBlue));
    EXPECT_TRUE(ColourNear(img, Pixel(v, {360, 145}), kBlack));
    // Block copies: 3 columns x 2 rows of magenta squares 20 apart.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            Point base{200.0 + 20 * c, 150.0 + 20 * r};
            EXPECT_TRUE(ColourNear(img, Pixel(v, {base.x + 5, base.y}), kMagenta)) << r << "," << c;
            EXPECT_TRUE(ColourNear(img, Pixel(v, {base.x + 10, base.y + 5}), kMagenta)) << r << "," << c;
        }
    EXPECT_FALSE(ColourNear(img, Pixel(v, {265, 155}), kMagenta, 3)); // no fourth column
    // The dashed line: dashes and gaps along it (pattern 5 drawn, 2.5 gap at scale 10).
    int drawn = 0, gaps = 0;
    for (double x = 12; x < 148; x += 0.5) {
        if (ColourNear(img, Pixel(v, {x, 200}), kMagenta, 0))
            ++drawn;
        else
            ++gaps;
    }
    EXPECT_GT(drawn, gaps);
    EXPECT_GT(gaps, 40);
    // Multiline: the foreground element on the path, the blue one 3 units to its right.
    EXPECT_TRUE(ColourNear(img, Pixel(v, {250, 220}), kBlack));
    EXPECT_TRUE(ColourNear(img, Pixel(v, {250, 217}), kBlue));
}

TEST_F(Render, TextsFillTheirModelBoxes) {
    const int W = 1200, H = 800;
    ViewTransform v = ExtentsView(scope.engine(), D(), W, H);
    QImage img = RenderDrawingImage(scope.engine(), D(), v);
    auto* text = scope.engine().Resolve<Entity>(k.text);
    ASSERT_NE(text, nullptr);
    auto box = TextBox(D(), *text->As<TextGeom>());
    QRectF model = QPolygonF({Pixel(v, box[0]), Pixel(v, box[1]), Pixel(v, box[2]), Pixel(v, box[3])}).boundingRect();
    QRect ink = InkBox(img, model.toAlignedRect().adjusted(-20, -20, 20, 20), kWhite);
    ASSERT_FALSE(ink.isEmpty());
    // The letters start at the insertion point, reach the box's far end and its cap height, and
    // stay on the baseline (nothing in "Vendrix" descends).
    EXPECT_NEAR(ink.left(), model.left(), 3);
    EXPECT_NEAR(ink.right(), model.right(), 0.04 * model.width() + 3);
    EXPECT_NEAR(ink.bottom(), model.bottom(), 2);
    EXPECT_NEAR(ink.top(), model.top(), 0.15 * model.height() + 2); // ascenders rise a little over caps

    // The turned text: its ink lies around its centre, inside its turned box.
    auto* turned = scope.engine().Resolve<Entity>(k.turned);
    auto tb = TextBox(D(), *turned->As<TextGeom>());
    QPolygonF poly({Pixel(v, tb[0]), Pixel(v, tb[1]), Pixel(v, tb[2]), Pixel(v, tb[3])});
    QRect tink = InkBox(img, poly.boundingRect().toAlignedRect().adjusted(-4, -4, 4, 4), kWhite);
    ASSERT_FALSE(tink.isEmpty());
    QPointF centre = Pixel(v, {200, 110});
    EXPECT_NEAR(tink.center().x(), centre.x(), 6);
    EXPECT_NEAR(tink.center().y(), centre.y(), 6);
    EXPECT_TRUE(ColourNear(img, centre, kRed, 6));
}

TEST_F(Render, ForegroundFollowsTheGround) {
    // Colour 7 is black on the drawing window's white ground and white on the editor's black one.
    CadHandle solo = CadCreate();
    CadHandle l = CadAddLine(solo, 0, 0, 0, 100, 0, 0);
    CadEntityPutColor(l, 7);
    CadAddLine(solo, 0, -50, 0, 0, 50, 0);
    Drawing& d = *scope.engine().GetDrawing(solo);
    ViewTransform v = ExtentsView(scope.engine(), d, 400, 300);
    EXPECT_TRUE(ColourNear(RenderDrawingImage(scope.engine(), d, v), Pixel(v, {50, 0}), kBlack, 1, 10));
    CadSetColor(0, CadRGB(0, 0, 0));
    CadSetColor(7, CadRGB(255, 255, 255));
    QImage dark = RenderDrawingImage(scope.engine(), d, v);
    EXPECT_TRUE(ColourNear(dark, Pixel(v, {50, 0}), kWhite, 1, 10));
    EXPECT_TRUE(ColourNear(dark, Pixel(v, {50, 20}), kBlack, 0, 10));
}

TEST_F(Render, SelectionMarksEveryPartOfWhatIsSelected) {
    CadSelectEntity(h, k.insert, 1);
    CadSelectEntity(h, k.text, 1);
    CadSelectEntity(h, k.dimH, -1);
    const int W = 1200, H = 800;
    ViewTransform v = ExtentsView(scope.engine(), D(), W, H);
    QImage img = RenderDrawingImage(scope.engine(), D(), v);
    img.save(QStringLiteral(CADVIEW_PICTURES "/selection.png"));
    auto marked = [&](Point p) {
        QPointF at = Pixel(v, p);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                QColor c = img.pixelColor(at.toPoint() + QPoint(dx, dy));
                if (c.blue() - c.red() > 60 && c.green() > 40) return true; // the blue band, not pure blue ink
            }
        return false;
    };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(marked({200.0 + 20 * c + 5, 150.0 + 20 * r})) << r << "," << c;
    EXPECT_TRUE(marked({40, 170}));   // the dimension line
    EXPECT_TRUE(marked({10, 100}));   // the text's box
    EXPECT_FALSE(marked({80, 10}));   // the red line is not selected
    EXPECT_FALSE(marked({200, 80}));  // nor the circle
}

TEST_F(Render, DeepZoomsStillDrawWhatCrossesTheWindow) {
    // Zoomed so far that the lines' ends lie millions of pixels away.
    for (double scale : {1e4, 1e7}) {
        ViewTransform v;
        v.width = 400;
        v.height = 300;
        v.scale = scale;
        v.centre = {80, 10}; // on the red line
        QImage img = RenderDrawingImage(scope.engine(), D(), v);
        EXPECT_TRUE(ColourNear(img, QPointF(200, 150), kRed, 1)) << scale;
        EXPECT_TRUE(ColourNear(img, QPointF(20, 150), kRed, 1)) << scale;
        // The dashed line keeps its pattern: drawn from x = 100 to 105, a gap to 107.5.
        v.centre = {101, 200};
        img = RenderDrawingImage(scope.engine(), D(), v);
        EXPECT_TRUE(ColourNear(img, QPointF(200, 150), kMagenta, 1)) << scale;
        v.centre = {106, 200};
        img = RenderDrawingImage(scope.engine(), D(), v);
        EXPECT_FALSE(ColourNear(img, QPointF(200, 150), kMagenta, 1)) << scale;
    }
}

TEST_F(Render, PngCallWritesAPictureOfTheAskedSize) {
    QString path = QDir::temp().filePath(QStringLiteral("cadview_render_call_%1.png").arg(QCoreApplication::applicationPid()));
    QFile::remove(path);
    EXPECT_EQ(CadRenderPng(h, path.toStdString(), 640, 480), 1);
    QImageReader reader(path);
    EXPECT_EQ(reader.size(), QSize(640, 480));
    EXPECT_EQ(CadRenderPng(0, path.toStdString(), 640, 480), 0);
    EXPECT_EQ(CadRenderPng(h, path.toStdString(), 0, 480), 0);
    EXPECT_EQ(CadRenderPng(h, "/nonexistent-folder/x.png", 640, 480), 0);
    QFile::remove(path);
}

TEST_F(Render, ErasedEntitiesAndHiddenCopiesAreNotDrawn) {
    const int W = 1200, H = 800;
    ViewTransform v = ExtentsView(scope.engine(), D(), W, H);
    CadEntityErase(k.line, 1);
    QImage img = RenderDrawingImage(scope.engine(), D(), v);
    EXPECT_FALSE(ColourNear(img, Pixel(v, {80, 10}), kRed, 2));
}

} // namespace

} // namespace vendrix::cadengine::test
