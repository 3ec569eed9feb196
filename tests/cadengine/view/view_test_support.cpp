// Shared helpers of the view tests, and the one QApplication they run under.
#include "view_test_support.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace vendrix::cadengine::test {

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "cadview_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

constexpr double kPi = 3.14159265358979323846;

void Vertices(std::initializer_list<Point> pts) {
    CadClearVertices();
    for (Point p : pts) CadAddVertex(p.x, p.y, 0);
}

} // namespace

std::string ResourceFile(const std::string& relative) { return std::string(VENDRIX_SOURCE_DIR) + "/resources/" + relative; }

void PaperColours() {
    CadSetColor(0, CadRGB(255, 255, 255));
    CadSetColor(7, CadRGB(0, 0, 0));
}

EveryKind DrawEveryKind(CadHandle h) {
    EveryKind k;
    k.line = CadAddLine(h, 10, 10, 0, 150, 10, 0);
    CadEntityPutColor(k.line, 1);

    Vertices({{10, 40}, {60, 40}, {60, 70}});
    k.wide = CadAddPolyline(h, 0, 0);
    CadPlinePutWidth(k.wide, 4);
    CadEntityPutColor(k.wide, 5);

    Vertices({{80, 30}, {140, 30}, {140, 70}, {80, 70}});
    k.closed = CadAddPolyline(h, 0, 1);
    CadEntityPutColor(k.closed, 3);

    k.circle = CadAddCircle(h, 200, 50, 0, 30);
    CadEntityPutColor(k.circle, 6);
    k.arc = CadAddArc(h, 280, 50, 0, 30, 0, kPi);
    CadEntityPutColor(k.arc, 4);

    CadHandle style = CadAddTStyle(h, "Texto", ResourceFile("Fonts/Stylus bt.vcf"));
    CadSetCurTStyle(h, style);
    CadSetTextHeight(h, 10);
    k.text = CadAddText(h, "Vendrix", 10, 100, 0);
    k.turned = CadAddText2(h, "Giro", 200, 110, 0, 5, 8, 1.0, 30 * kPi / 180, 0);
    CadEntityPutColor(k.turned, 1);

    CadHandle boundary = CadAddCircle(h, 300, 110, 0, 15);
    CadAddHatchPath(boundary);
    k.hatch = CadAddHatch(h, "hatches.pat", "", 1, 0);
    CadEntityPutColor(k.hatch, 30);
    CadEntityErase(boundary, 1);
    Vertices({{330, 10}, {380, 10}, {380, 60}, {330, 60}});
    CadHandle frame = CadAddPolyline(h, 0, 1);
    CadAddHatchPath(frame);
    k.lines = CadAddHatch(h, "hatches.pat", "ANSI31", 3, 0);
    CadEntityPutColor(k.lines, 1);
    CadEntityErase(frame, 1);

    CadHandle dims = CadAddDimStyle(h, "Cotas");
    CadDimStylePutTextHeight(dims, 5);
    CadDimStylePutArrowSize(dims, 4);
    CadSetCurDimStyleByName(h, "Cotas");
    CadAddDimPoint(0, 10, 150, 0);
    CadAddDimPoint(1, 110, 150, 0);
    CadAddDimPoint(2, 60, 170, 0);
    k.dimH = CadAddDim(h, 1);
    CadEntityPutColor(k.dimH, 5);
    CadAddDimPoint(0, 330, 130, 0);
    CadAddDimPoint(1, 330, 190, 0);
    CadAddDimPoint(2, 360, 160, 0);
    k.dimV = CadAddDim(h, 2);

    CadHandle block = CadAddBlock(h, "Marca", 0, 0, 0);
    Vertices({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    CadHandle square = CadAddPolyline(h, 0, 1);
    CadEntityPutColor(square, 0); // by block
    CadBlockAddEntity(block, square);
    k.insert = CadAddInsBlockM(h, CadBlockGetID(block), 200, 150, 0, 1, 0, 3, 2, 20, 20);
    CadEntityPutColor(k.insert, 6);

    CadAddLinetypeF(h, "dashed", ResourceFile("Modelos/acad.lin"));
    CadHandle dashed = CadSetCurLinetypeByName(h, "dashed");
    CadLinetypePutScale(dashed, 10);
    CadHandle layer = CadAddLayer(h, "Camada Magenta", 6, dashed, 20);
    CadSetCurLayer(h, layer);
    k.dashed = CadAddLine(h, 10, 200, 0, 150, 200, 0);
    CadSetCurLinetypeByName(h, "Continuous");
    CadSetCurLayerByName(h, "0");

    CadHandle ms = CadAddMlineStyle(h, "Elemento");
    CadMlineStylePutColor(ms, 0, 7);
    CadMlineStylePutOffset(ms, 0, 0);
    CadMlineStylePutColor(ms, 1, 5);
    CadMlineStylePutOffset(ms, 1, -3);
    CadSetCurMlineStyleByName(h, "Elemento");
    Vertices({{200, 220}, {300, 220}, {300, 245}});
    k.mline = CadAddMline(h, 0);

    CadRegen(h);
    return k;
}

QPointF Pixel(const ViewTransform& v, Point p) {
    Point s = v.ToScreen(p);
    return {s.x, s.y};
}

bool ColourNear(const QImage& img, QPointF at, QColor colour, int radius, int tolerance) {
    int cx = static_cast<int>(std::floor(at.x())), cy = static_cast<int>(std::floor(at.y()));
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if (!img.valid(x, y)) continue;
            QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
    return false;
}

QRect InkBox(const QImage& img, QRect area, QColor background) {
    QRect box;
    area = area.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                    std::abs(c.blue() - background.blue()) > 120)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace vendrix::cadengine::test
