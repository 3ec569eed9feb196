// Pictures of drawings with points that are not numbers or lie far beyond any window: those
// segments are dropped or cut to the window in floating point before they become pixels, so nothing
// is written outside the image and what crosses the window still shows.
#include "view_test_support.h"

#include "cadengine/view/offscreen.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vendrix::cadengine::test {

namespace {

int Marked(const QImage& img, int row, QRgb background) {
    int n = 0;
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, row) != background;
    return n;
}

TEST(RenderClip, NonFiniteSegmentsAreDroppedAndFarOnesCutToTheWindow) {
    EngineScope scope;
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    Drawing d;
    d.Add(LineGeom{{nan, 0}, {10, 10}});
    d.Add(LineGeom{{0, nan}, {nan, nan}});
    d.Add(LineGeom{{-inf, 5}, {inf, 5}});
    d.Add(PolylineGeom{{{0, 0}, {nan, 3}, {1e300, -1e300}}, false, 0});
    d.Add(CircleGeom{{nan, 0}, 4});
    d.Add(ArcGeom{{0, 0}, inf, 0, 1});
    HatchGeom fill;
    fill.loops.push_back(HatchLoop{false, {}, 0, {{-1e300, -1e300}, {1e300, -1e300}, {0, -10}}});
    d.Add(fill);
    HatchGeom notANumber;
    notANumber.loops.push_back(HatchLoop{false, {}, 0, {{0, 0}, {nan, 1}, {1, 1}}});
    d.Add(notANumber);
    d.Add(LineGeom{{-1e300, 0}, {1e300, 0}}); // crosses the window along its middle row
    TextGeom t;
    t.text = "x";
    t.position = {nan, nan};
    t.height = 2;
    t.widthFactor = 1;
    d.Add(t);

    ViewTransform v;
    v.centre = {0, 0};
    v.scale = 2;
    v.width = 200;
    v.height = 100;
    const QImage img = RenderDrawingImage(scope.engine(), d, v);
    ASSERT_EQ(img.size(), QSize(200, 100));
    const QRgb background = img.pixel(5, 5);
    EXPECT_GE(Marked(img, 50, background), 190); // the far line, cut to the window, is drawn across it
    EXPECT_GT(Marked(img, 95, background), 20);  // the far-reaching fill shows at the bottom
}

} // namespace
} // namespace vendrix::cadengine::test
