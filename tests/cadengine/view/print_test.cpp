// Printing with the engine-wide settings: where the area lands on the paper, that the picture on
// the page fills that place, and that a print with no printer is a one-page PDF of the right
// orientation.
#include "view_test_support.h"

#include "cadengine/queries.h"
#include "cadengine/view/printing.h"
#include "cadengine/view/view_backend.h"

#include <QCoreApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

namespace vendrix::cadengine::test {

namespace {

Box Area(double l, double b, double r, double t) {
    Box box;
    box.Add(Point{l, b});
    box.Add(Point{r, t});
    return box;
}

TEST(PrintLayout, PlacesTheAreaByTheSettings) {
    struct Row {
        const char* what;
        double scale, offX, offY;
        bool centre;
        Box area;
        QSizeF page;
        double mmPerUnit;
        QRectF placed;
    } rows[] = {
        {"fit, wide on landscape", 0, 3, 3, true, Area(0, 0, 1000, 500), {297, 210}, 0.291, {3, 32.25, 291, 145.5}},
        {"fit, tall on portrait", 0, 3, 3, true, Area(-50, 0, 50, 400), {210, 297}, 0.7275, {68.625, 3, 72.75, 291}},
        {"fixed scale from the lower-left corner", 2, 10, 5, false, Area(0, 0, 100, 50), {210, 297}, 0.5,
         {10, 267, 50, 25}},
        {"fit, a horizontal line", 0, 3, 3, true, Area(0, 7, 100, 7), {297, 210}, 2.91, {3, 105, 291, 0}},
        {"fit, nothing to print", 0, 3, 3, true, Box{}, {297, 210}, 1.0, {148.5, 105, 0, 0}},
    };
    for (const Row& r : rows) {
        PrintSettings s;
        s.scale = r.scale;
        s.offsetX = r.offX;
        s.offsetY = r.offY;
        s.atCentre = r.centre;
        PrintLayout l = LayoutPrint(s, r.area, r.page);
        EXPECT_NEAR(l.mmPerUnit, r.mmPerUnit, 1e-9) << r.what;
        EXPECT_NEAR(l.placed.left(), r.placed.left(), 1e-9) << r.what;
        EXPECT_NEAR(l.placed.top(), r.placed.top(), 1e-9) << r.what;
        EXPECT_NEAR(l.placed.width(), r.placed.width(), 1e-9) << r.what;
        EXPECT_NEAR(l.placed.height(), r.placed.height(), 1e-9) << r.what;
    }
}

class Printing : public ::testing::Test {
protected:
    EngineScope scope;
    CadViewBackend backend{scope.engine()};
    QWidget parent;
    CadHandle h = 0, w = 0;
    // A file of each test's own: ctest may run the tests side by side.
    QString pdf = QDir::temp().filePath(
        QStringLiteral("cadview_print_test_%1_%2.pdf")
            .arg(QCoreApplication::applicationPid())
            .arg(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())));

    void SetUp() override {
        PaperColours();
        h = CadCreate();
        w = CadWndCreate(h, &parent, 3, 0, 0, 400, 300);
        DrawEveryKind(h);
        backend.Target().alwaysPdf = true;
        backend.Target().pdfPath = pdf.toStdString();
        QFile::remove(pdf);
    }
    void TearDown() override { QFile::remove(pdf); }

    // The print the drawing window makes of its drawing.
    void PrintFitted() {
        double l = CadGetExtentLeft(h), r = CadGetExtentRight(h), t = CadGetExtentTop(h), b = CadGetExtentBottom(h);
        CadPrintPutOrient(r - l > t - b ? 2 : 1);
        CadPrintPutRect(l, b, r, t);
        CadPrintPutScale(0);
        CadPrintPutOffset(3, 3);
        CadPrintAtCenter(1);
        CadExecute(h, CadGetWindow(h), 901);
    }

    QByteArray PdfText() {
        QFile f(pdf);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }
};

int PageCount(const QByteArray& pdf) {
    // Page objects, not the page tree ("/Type /Pages").
    return static_cast<int>(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

QSizeF MediaBox(const QByteArray& pdf) {
    auto m = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"))
                 .match(QString::fromLatin1(pdf));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

TEST_F(Printing, AWideDrawingIsOneLandscapePageFittedToThePaper) {
    PrintFitted();
    const PrintResult& r = backend.LastPrint();
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.toPdf);
    QByteArray bytes = PdfText();
    ASSERT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_EQ(PageCount(bytes), 1);
    QSizeF media = MediaBox(bytes);
    EXPECT_NEAR(media.width(), 842, 1); // A4 across, in points
    EXPECT_NEAR(media.height(), 595, 1);
    // The extents fill the paper within the 3 mm offsets along the axis that limits, centred on both.
    Box ext = DrawingExtents(*scope.engine().GetDrawing(h));
    const PrintLayout& l = r.layout;
    EXPECT_NEAR(l.area.minX, ext.minX, 1e-9);
    EXPECT_NEAR(l.area.maxY, ext.maxY, 1e-9);
    bool widthLimits = (ext.maxX - ext.minX) / 291.0 > (ext.maxY - ext.minY) / 204.0;
    if (widthLimits)
        EXPECT_NEAR(l.placed.width(), 291, 0.01);
    else
        EXPECT_NEAR(l.placed.height(), 204, 0.01);
    EXPECT_NEAR(l.placed.center().x(), 297.0 / 2, 0.01);
    EXPECT_NEAR(l.placed.center().y(), 210.0 / 2, 0.01);
}

TEST_F(Printing, ATallDrawingPrintsPortrait) {
    CadPurge(h, 0);
    CadAddLine(h, 0, 0, 0, 10, 100, 0);
    CadRegen(h);
    PrintFitted();
    QByteArray bytes = PdfText();
    EXPECT_EQ(PageCount(bytes), 1);
    QSizeF media = MediaBox(bytes);
    EXPECT_NEAR(media.width(), 595, 1);
    EXPECT_NEAR(media.height(), 842, 1);
    // An empty drawing still gives its one (blank) page.
    CadPurge(h, 0);
    QFile::remove(pdf);
    PrintFitted();
    EXPECT_TRUE(backend.LastPrint().ok);
    EXPECT_EQ(PageCount(PdfText()), 1);
}

TEST_F(Printing, ThePictureOnThePageFillsItsPlace) {
    // The page painted on an image of A4 landscape at 2 pixels per millimetre.
    PrintSettings& s = scope.engine().print;
    s = PrintSettings{};
    s.orientation = 2;
    s.offsetX = s.offsetY = 3;
    s.atCentre = true;
    Drawing& d = *scope.engine().GetDrawing(h);
    QSizeF page(297, 210);
    PrintLayout l = LayoutPrint(s, PrintArea(scope.engine(), d), page);
    QImage img(594, 420, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        PaintPrintPage(p, scope.engine(), d, l, 2.0, page);
    }
    QDir().mkpath(QStringLiteral(CADVIEW_PICTURES));
    img.save(QStringLiteral(CADVIEW_PICTURES "/print_page.png"));
    QRect ink = InkBox(img, img.rect(), Qt::white);
    QRectF place(l.placed.topLeft() * 2, l.placed.size() * 2);
    EXPECT_NEAR(ink.left(), place.left(), 3);
    EXPECT_NEAR(ink.right(), place.right(), 3);
    EXPECT_NEAR(ink.top(), place.top(), 3);
    EXPECT_NEAR(ink.bottom(), place.bottom(), 3);
    // Colour 7 is black on paper, the red line stays red.
    Point redMid{80, 10};
    double k = l.mmPerUnit * 2;
    QPointF at(place.left() + (redMid.x - l.area.minX) * k, place.bottom() - (redMid.y - l.area.minY) * k);
    bool reddish = false; // thin lines on paper are antialiased: pale red at the line's edges
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            QPoint q = at.toPoint() + QPoint(dx, dy);
            if (!img.valid(q)) continue;
            QColor c = img.pixelColor(q);
            reddish = reddish || (c.red() - c.green() > 60 && c.red() - c.blue() > 60);
        }
    EXPECT_TRUE(reddish);
}

TEST_F(Printing, ARectangleGivenPrintsOnlyThatPart) {
    PrintSettings& s = scope.engine().print;
    CadPrintPutRect(0, 0, 160, 80); // the lower-left corner of the drawing
    CadPrintPutScale(0);
    CadPrintPutOffset(3, 3);
    CadPrintAtCenter(1);
    Drawing& d = *scope.engine().GetDrawing(h);
    QSizeF page(297, 210);
    PrintLayout l = LayoutPrint(s, PrintArea(scope.engine(), d), page);
    EXPECT_NEAR(l.mmPerUnit, std::min(291.0 / 160, 204.0 / 80), 1e-9);
    QImage img(594, 420, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        PaintPrintPage(p, scope.engine(), d, l, 2.0, page);
    }
    // Nothing beyond the rectangle (and its 1 mm of slack) reaches the paper.
    QRect ink = InkBox(img, img.rect(), Qt::white);
    QRectF place(l.placed.topLeft() * 2, l.placed.size() * 2);
    EXPECT_TRUE(place.adjusted(-3, -3, 3, 3).contains(QRectF(ink)));
}

} // namespace

} // namespace vendrix::cadengine::test
