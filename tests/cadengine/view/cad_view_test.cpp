// The engine window driven like a user would: view commands frame and move the drawing as asked,
// clicks, moves and keys reach the program's handlers with the values they rely on, picking finds
// what is under the cursor, and the context menu runs the engine's commands.
#include "view_test_support.h"

#include "cadengine/view/cad_view.h"
#include "cadengine/view/cad_view_api.h"
#include "cadengine/view/view_backend.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace vendrix::cadengine::test {

namespace {

// Holds one handler call: its arguments, the entity the engine reported under the cursor while
// inside the handler, and whether the handler ran on the Qt application's thread.
struct MouseCall {
    CadHandle drawing;
    int button, keys, wx, wy;
    double x, y, z;
    CadHandle picked;
    bool uiThread;
};

// An 800 by 600 window over a drawing with two 100-long lines at y = 0 and y = 50, a circle of
// radius 10 at (50, 25) and an insert of a small triangle at (80, 20); handlers record into the
// vectors, and each test starts zoomed to the extents.
class Window : public ::testing::Test {
protected:
    EngineScope scope;
    // Declared after scope, so it is built after the engine and destroyed before it.
    CadViewBackend backend{scope.engine()};
    QWidget parent;
    CadHandle h = 0, w = 0;
    CadView* view = nullptr;
    CadHandle lineA = 0, lineB = 0, circle = 0, insert = 0;
    // Filled by the handlers set up in SetUp; tests clear them to look at what follows only.
    std::vector<MouseCall> downs, moves;
    std::vector<std::vector<int>> keys;
    std::vector<std::pair<CadHandle, int>> viewChanges;

    void SetUp() override {
        PaperColours();
        parent.resize(800, 600);
        h = CadCreate();
        w = CadWndCreate(h, &parent, 3, 0, 0, 800, 600);
        view = backend.View(w);
        ASSERT_NE(view, nullptr);
        parent.show();
        lineA = CadAddLine(h, 0, 0, 0, 100, 0, 0);
        lineB = CadAddLine(h, 0, 50, 0, 100, 50, 0);
        circle = CadAddCircle(h, 50, 25, 0, 10);
        CadHandle block = CadAddBlock(h, "Tri", 0, 0, 0);
        // The vertex list takes no drawing handle, so it is cleared first so that the polyline
        // gets exactly the three triangle corners.
        CadClearVertices();
        for (Point p : {Point{0, 0}, Point{6, 0}, Point{3, 6}}) CadAddVertex(p.x, p.y, 0);
        CadBlockAddEntity(block, CadAddPolyline(h, 0, 1));
        // The insert is placed at (80, 20) at scale 1, so its corners land at (80, 20), (86, 20)
        // and (83, 26).
        insert = CadAddInsBlock(h, CadBlockGetID(block), 80, 20, 0, 1, 0);
        CadRegen(h);
        // The pick is read inside the handler, where it must already point at the entity under the
        // click.
        CadOnEventMouseDown([this](CadHandle d, int b, int k, int x, int y, double X, double Y, double Z) {
            downs.push_back({d, b, k, x, y, X, Y, Z, CadGetEntityByCursor(d),
                             QThread::currentThread() == qApp->thread()});
        });
        CadOnEventMouseMove([this](CadHandle d, int b, int k, int x, int y, double X, double Y, double Z) {
            moves.push_back({d, b, k, x, y, X, Y, Z, 0, QThread::currentThread() == qApp->thread()});
        });
        CadOnEventKeyDown([this](CadHandle d, int code, int a, int b, int c) { keys.push_back({d, code, a, b, c}); });
        CadOnEventView([this](CadHandle d, int code) { viewChanges.emplace_back(d, code); });
        // Zoom to extents, so every test starts from the drawing framed and with known pixel
        // positions.
        CadExecute(h, w, 102);
    }

    QPoint At(Point p) const {
        // Rounds to the nearest pixel; Under goes the other way without rounding, so At then Under
        // lands within half a pixel.
        Point s = view->View().ToScreen(p);
        return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    }
    Point Under(QPoint px) const { return view->View().ToDrawing(px.x(), px.y()); }
    // The move halfway lets commands that follow the cursor see motion before the release.
    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(view, button, {}, from);
        QTest::mouseMove(view, (from + to) / 2);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, button, {}, to);
    }
};

void ExpectSamePoint(Point a, Point b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

TEST_F(Window, ZoomToExtentsFramesTheDrawing) {
    // The view is zoomed away twice so that the final 102 makes a real change; the list is cleared
    // so that only its report counts.
    CadExecute(h, w, 103); // somewhere else first
    CadExecute(h, w, 103);
    viewChanges.clear();
    CadExecute(h, w, 102);
    const ViewTransform& v = view->View();
    // 100 x 50 in 800 x 600 less the margins: the width limits, the height is centred.
    double margin = CadView::kExtentsMargin;
    EXPECT_NEAR(v.scale, (800 - 2 * margin) / 100, 1e-9);
    // Screen y grows downward: (0, 0) is 25 drawing units below the centre, so it sits 25 * scale
    // pixels below row 300.
    ExpectSamePoint(v.ToScreen({0, 0}), {margin, 300 + 25 * v.scale}, 1e-6);
    ExpectSamePoint(v.ToScreen({100, 50}), {800 - margin, 300 - 25 * v.scale}, 1e-6);
    ASSERT_EQ(viewChanges.size(), 1u);
    EXPECT_EQ(viewChanges[0], std::make_pair(h, 102));
}

TEST(WindowNotShownYet, ZoomToExtentsFitsTheSizeItWasGiven) {
    // The drawing window makes its engine window, sizes it and zooms before it is first shown.
    EngineScope scope;
    CadViewBackend backend(scope.engine());
    QWidget holder;
    CadHandle d = CadCreate();
    // The window is made at 100 by 100 and resized to 400 by 300 before it is ever shown; the zoom
    // must use 300 - 2m over 100, so the height limits, and x is centred on 200.
    CadHandle win = CadWndCreate(d, &holder, 3, 0, 0, 100, 100);
    CadWndResize(win, 0, 0, 400, 300);
    CadAddLine(d, 0, 0, 0, 100, 100, 0);
    CadRegen(d);
    CadExecute(d, win, 102);
    const ViewTransform& v = backend.View(win)->View();
    EXPECT_NEAR(v.scale, (300 - 2 * CadView::kExtentsMargin) / 100, 1e-9);
    EXPECT_NEAR(v.ToScreen({100, 100}).x, 200 + 50 * v.scale, 1e-9);
}

// Trace of scales: 103 gives 2x, two 104s give 1x then 0.5x, two 105s step back to 1x then 2x, and
// 913 repeats 105 once more, back to the starting 1x.
TEST_F(Window, ZoomInAndOutKeepTheMiddleAndPreviousGoesBack) {
    ViewTransform before = view->View();
    CadExecute(h, w, 103);
    EXPECT_NEAR(view->View().scale, before.scale * 2, 1e-9);
    ExpectSamePoint(view->View().centre, before.centre, 1e-9);
    CadExecute(h, w, 104);
    CadExecute(h, w, 104);
    EXPECT_NEAR(view->View().scale, before.scale / 2, 1e-9);
    CadExecute(h, w, 105);
    CadExecute(h, w, 105);
    EXPECT_NEAR(view->View().scale, before.scale * 2, 1e-9);
    // Repeat runs the last view command again.
    CadExecute(h, w, 913);
    EXPECT_NEAR(view->View().scale, before.scale, 1e-9);
}

TEST_F(Window, ZoomWindowShowsTheDraggedRectangle) {
    QPoint a(100, 150), b(300, 250);
    // The points under the corners are taken from the framed view, before the command changes it.
    Point pa = Under(a), pb = Under(b);
    CadExecute(h, w, 106);
    EXPECT_EQ(view->CurrentMode(), CadView::Mode::ZoomWindow);
    Drag(a, b);
    EXPECT_EQ(view->CurrentMode(), CadView::Mode::None);
    const ViewTransform& v = view->View();
    ExpectSamePoint(v.centre, (pa + pb) * 0.5, 1e-9);
    // 200 x 100 pixels of the old view fill the 800 x 600 window: four times the scale.
    double bw = std::fabs(pb.x - pa.x), bh = std::fabs(pb.y - pa.y);
    // The box fills the window in the direction that limits it, the other direction getting the
    // smaller ratio.
    EXPECT_NEAR(v.scale, std::min(800 / bw, 600 / bh), 1e-9);
    EXPECT_TRUE(downs.empty()); // the clicks belonged to the command
    // Two clicks make the window too.
    CadExecute(h, w, 102);
    Point qa = Under(QPoint(400, 300)), qb = Under(QPoint(600, 400));
    // The same command, this time fed two separate clicks instead of a drag.
    CadExecute(h, w, 106);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(400, 300));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(600, 400));
    ExpectSamePoint(view->View().centre, (qa + qb) * 0.5, 1e-9);
}

TEST_F(Window, PanMovesTheDrawingWithTheCursor) {
    QPoint from(200, 200), to(260, 230);
    Point grabbed = Under(from);
    double scale = view->View().scale;
    CadExecute(h, w, 111);
    viewChanges.clear();
    Drag(from, to);
    // The point grabbed at the press ends up under the release point, with the scale untouched.
    ExpectSamePoint(Under(to), grabbed, 1e-9);
    EXPECT_NEAR(view->View().scale, scale, 1e-12);
    ASSERT_FALSE(viewChanges.empty());
    EXPECT_EQ(viewChanges.back().second, 111);
    EXPECT_EQ(view->CurrentMode(), CadView::Mode::Pan); // until Esc
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(view->CurrentMode(), CadView::Mode::None);
    // Zoom previous undoes the whole drag at once.
    CadExecute(h, w, 105);
    ExpectSamePoint(Under(from), grabbed, 1e-9);
}

TEST_F(Window, WheelAndRealTimeZoom) {
    QPoint at(150, 400);
    Point fixed = Under(at);
    double scale = view->View().scale;
    // One notch of the wheel upward, 120 units.
    QWheelEvent wheel(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    // One notch multiplies the scale by 1.25 about the cursor, so the point under it stays put.
    EXPECT_NEAR(view->View().scale, scale * 1.25, 1e-9);
    ExpectSamePoint(Under(at), fixed, 1e-9);
    // Dragging up zooms in about the middle of the window.
    scale = view->View().scale;
    Point middle = view->View().centre;
    CadExecute(h, w, 107);
    Drag(QPoint(400, 400), QPoint(400, 350));
    // A drag of 50 pixels upward multiplies the scale by 1.01 per pixel and keeps the centre of
    // the window fixed.
    EXPECT_NEAR(view->View().scale, scale * std::pow(1.01, 50), 1e-6 * scale);
    ExpectSamePoint(view->View().centre, middle, 1e-9);
}

TEST_F(Window, ClickReachesTheHandlerWithDrawingCoordinatesAndThePick) {
    // Three pixels below line A, to check the tolerance of the pick.
    QPoint onA = At({50, 0}) + QPoint(0, 3); // three pixels below the line
    QTest::mouseClick(view, Qt::LeftButton, {}, onA);
    ASSERT_EQ(downs.size(), 1u);
    const MouseCall& c = downs[0];
    EXPECT_EQ(c.drawing, h);
    // The left button arrives as 1, no modifier keys as 0, and z is 0 for this flat drawing.
    EXPECT_EQ(c.button, 1);
    EXPECT_EQ(c.keys, 0);
    EXPECT_EQ(c.wx, onA.x());
    EXPECT_EQ(c.wy, onA.y());
    ExpectSamePoint({c.x, c.y}, Under(onA), 1e-9);
    EXPECT_EQ(c.z, 0.0);
    EXPECT_EQ(c.picked, lineA);
    EXPECT_TRUE(c.uiThread);
    EXPECT_EQ(CadGetEntityByCursor(h), lineA); // still after the event

    // The pick tolerance is in pixels: the same 3 pixels at another zoom still pick.
    CadExecute(h, w, 104);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, At({50, 50}) + QPoint(0, -3));
    EXPECT_EQ(downs.back().picked, lineB);
    // Shift arrives as 1 in the keys argument.
    EXPECT_EQ(downs.back().keys, 1);
    QTest::mouseClick(view, Qt::LeftButton, {}, At({50, 50}) + QPoint(0, -12));
    // Twelve pixels from line B is beyond the tolerance, and nothing else lies under the point.
    EXPECT_EQ(downs.back().picked, 0);
    // A click on a part of a block gives the insert.
    QTest::mouseClick(view, Qt::LeftButton, {}, At({83, 20}));
    EXPECT_EQ(downs.back().picked, insert);
    // (60, 25) lies on the circle of radius 10 around (50, 25).
    QTest::mouseClick(view, Qt::LeftButton, {}, At({60, 25}));
    EXPECT_EQ(downs.back().picked, circle);
}

TEST_F(Window, MovesAndKeysReachTheirHandlers) {
    QTest::mouseMove(view, QPoint(321, 123));
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().drawing, h);
    EXPECT_EQ(moves.back().wx, 321);
    EXPECT_EQ(moves.back().wy, 123);
    ExpectSamePoint({moves.back().x, moves.back().y}, Under(QPoint(321, 123)), 1e-9);
    EXPECT_TRUE(moves.back().uiThread);

    struct Row {
        Qt::Key key;
        int code;
    } rows[] = {{Qt::Key_F1, 112}, {Qt::Key_A, 65}, {Qt::Key_5, 53}, {Qt::Key_Escape, 27},
                {Qt::Key_Return, 13}, {Qt::Key_Delete, 46}, {Qt::Key_Left, 37}, {Qt::Key_F12, 123}};
    for (const Row& r : rows) {
        keys.clear();
        QTest::keyClick(view, r.key);
        ASSERT_EQ(keys.size(), 1u) << r.code;
        EXPECT_EQ(keys[0][0], h);
        // Only the low 16 bits of the second value are compared with the code in the table.
        EXPECT_EQ(keys[0][1] & 0xFFFF, r.code);
    }
    QTest::keyClick(view, Qt::Key_F1, Qt::ControlModifier);
    // With Ctrl held, the fifth recorded value, the last handler argument, is 2.
    EXPECT_EQ(keys.back()[4], 2);
}

TEST_F(Window, ContextMenuHoldsTheEngineMenuAndRunsItsCommands) {
    // Menu 3 is emptied and refilled, so the test knows exactly what it holds; "-" entries become
    // separators and texts keep their trailing spaces.
    CadMenuClear(3);
    const std::pair<const char*, int> items[] = {{"Repetir ", 913},    {"-", 0},          {"Todo desenho", 102},
                                                 {"Ampliar janela", 106}, {"Zoom Anterior", 105}, {"-", 0},
                                                 {"Desfazer", 301},   {"Refazer", 302}};
    for (auto [text, command] : items) CadMenuAdd(3, text, command);
    // The message the view shows when undo has nothing to undo.
    CadSetString(107, "Nada a desfazer");
    CadExecute(h, w, 103);
    ViewTransform zoomed = view->View();
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(400, 300));
    ASSERT_FALSE(downs.empty());
    EXPECT_EQ(downs.back().button, 2); // the handler hears right clicks too
    QMenu* menu = view->ActiveMenu();
    ASSERT_NE(menu, nullptr);
    QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 8);
    for (int i = 0; i < 8; ++i) {
        if (std::string(items[i].first) == "-")
            EXPECT_TRUE(actions[i]->isSeparator());
        else
            EXPECT_EQ(actions[i]->text().toStdString(), items[i].first);
    }
    actions[2]->trigger(); // "Todo desenho"
    // The view was zoomed to 2x by 103; framing the extents again brings the scale back to half of
    // that.
    EXPECT_NEAR(view->View().scale, zoomed.scale / 2, 1e-9);
    actions[6]->trigger(); // "Desfazer": nothing the engine could undo
    EXPECT_EQ(view->Message(), QStringLiteral("Nada a desfazer"));
    actions[3]->trigger();
    EXPECT_EQ(view->CurrentMode(), CadView::Mode::ZoomWindow);
    // A right click during a command ends the command and opens no menu.
    menu->close();
    QApplication::processEvents();
    std::size_t before = downs.size();
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(400, 300));
    EXPECT_EQ(view->CurrentMode(), CadView::Mode::None);
    EXPECT_EQ(downs.size(), before);
}

TEST_F(Window, MeasureGivesTheDistanceBetweenTwoClicks) {
    CadExecute(h, w, 952);
    QPoint a = At({0, 0}), b = At({100, 50});
    QTest::mouseClick(view, Qt::LeftButton, {}, a);
    QTest::mouseMove(view, b);
    QTest::mouseClick(view, Qt::LeftButton, {}, b);
    ASSERT_TRUE(view->LastMeasure().has_value());
    Point pa = Under(a), pb = Under(b);
    EXPECT_NEAR(*view->LastMeasure(), std::hypot(pb.x - pa.x, pb.y - pa.y), 1e-9);
    // One pixel in drawing units, 1 / scale, allows for the clicks being rounded to pixels; the
    // message prints the distance, about 111.8, with a decimal comma.
    EXPECT_NEAR(*view->LastMeasure(), std::hypot(100.0, 50.0), 1.0 / view->View().scale);
    EXPECT_TRUE(view->Message().startsWith(QStringLiteral("Distância = 111,")));
    // The two clicks go to the command, not to the program's handler.
    EXPECT_TRUE(downs.empty());
    EXPECT_EQ(view->CurrentMode(), CadView::Mode::None);
}

TEST_F(Window, SelectionIsMarkedOnTheNextUpdate) {
    // The mark is a blue band over the entity, so the white just beside the line turns blue.
    auto bluish = [](const QImage& img, QPoint at) {
        QColor c = img.pixelColor(at);
        // Blue exceeding red by more than 60 counts as marked; the paper beside the line is
        // otherwise white.
        return c.blue() - c.red() > 60;
    };
    // One pixel below each line, where only the selection mark can change the colour.
    QPoint besideB = At({30, 50}) + QPoint(0, 1), besideA = At({30, 0}) + QPoint(0, 1);
    EXPECT_FALSE(bluish(view->FrameImage(), besideB));
    CadSelectEntity(h, lineB, 1);
    // The mark appears after CadUpdate and is gone after the redraw that follows CadSelClear.
    CadUpdate(h);
    QImage marked = view->FrameImage();
    EXPECT_TRUE(bluish(marked, besideB));
    EXPECT_FALSE(bluish(marked, besideA));
    CadSelClear(h);
    CadWndRedraw(w);
    EXPECT_FALSE(bluish(view->FrameImage(), besideB));
}

TEST_F(Window, EngineCallsReachTheWidget) {
    EXPECT_EQ(CadWndWidget(w), view);
    // A handle that names no window gives nullptr.
    EXPECT_EQ(CadWndWidget(w + 1000), nullptr);
    CadWndResize(w, 10, 20, 400, 300);
    EXPECT_EQ(view->geometry(), QRect(10, 20, 400, 300));
    // A new entity shows after the redraw the drawing code asks for.
    CadHandle red = CadAddLine(h, 0, 25, 0, 100, 25, 0);
    CadEntityPutColor(red, 1);
    CadWndRedraw(w);
    // Colour 1 is the palette's red, so the new line paints red pixels once the window is redrawn.
    EXPECT_TRUE(ColourNear(view->FrameImage(), At({45, 25}), QColor(255, 0, 0)));
    // Deleting the drawing takes its window away.
    QPointer<CadView> alive(view);
    CadDelete(h);
    // The backend forgets the window at once, while the widget itself goes only when deferred
    // deletions run.
    EXPECT_EQ(backend.View(w), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(Window, HandlersMayDeleteTheDrawingOrFail) {
    // A handler that throws must not take down the click: the event returns normally.
    CadOnEventMouseDown([](CadHandle, int, int, int, int, double, double, double) {
        throw std::runtime_error("handler failed");
    });
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(400, 300)); // does not unwind through Qt
    QPointer<CadView> alive(view);
    // This handler deletes the drawing during its own click; the widget must survive until
    // deferred deletions run and then be gone.
    CadOnEventMouseDown([](CadHandle d, int, int, int, int, double, double, double) { CadDelete(d); });
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(400, 300));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(Window, CloseCommandClosesTheHoldingWindow) {
    EXPECT_TRUE(parent.isVisible());
    // 904 hides the widget that holds the engine window.
    CadExecute(h, w, 904);
    EXPECT_FALSE(parent.isVisible());
}

} // namespace

} // namespace vendrix::cadengine::test
