// What the drawing code relies on from the engine calls beyond making entities: dimensions that
// turn with the sketch they belong to, stale identifiers and file names that name nothing, texts
// anchored as the drawings lay them out.
#include "facade_fixture.h"

#include "cadengine/dimension.h"
#include "cadengine/queries.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace vendrix;
using namespace vendrix::cadengine;

using vendrix::cadengine::testing_support::Facade;

namespace {

std::vector<LineGeom> LinesOf(const std::vector<Entity>& parts) {
    std::vector<LineGeom> out;
    for (const Entity& p : parts)
        if (const LineGeom* l = p.As<LineGeom>()) out.push_back(*l);
    return out;
}

// A horizontal or vertical dimension turned, mirrored or carried by a turned insert keeps its
// measured value, and its lines land where the same transform takes the lines it had: the
// sketch turned by the slope (editor) and the mirrored half frame depend on it.
TEST_F(Facade, LinearDimensionsMoveRigidlyWithTheirDrawing) {
    Restyle();
    struct Row {
        const char* what;
        int kind;
        Transform t;
        std::function<CadHandle(CadHandle dim)> apply; // returns the dimension after the change
    };
    const double a = 0.19739556; // the slope of 1 in 5
    const Point m1{500, 0}, m2{500, -100};
    auto rotateSelection = [&](CadHandle dim) {
        CadSelClear(h);
        CadSelectByDist(h, 0, 0, 0, 4000, -1, -1);
        CadSelRotate(h, 0, 0, 0, a);
        return dim;
    };
    auto mirrorEntity = [&](CadHandle dim) {
        CadEntityMirror(dim, m1.x, m1.y, 0, m2.x, m2.y, 0);
        return dim;
    };
    auto insertTurnedAndExplode = [&](CadHandle dim) {
        CadHandle b = CadAddBlock(h, "Cotas", 0, 0, 0);
        CadBlockAddEntity(b, dim);
        CadHandle ins = CadAddInsBlock(h, CadBlockGetID(b), 0, 0, 0, 1.0, a);
        CadSelClear(h);
        CadSelectEntity(h, ins, -1);
        CadSelExplode(h);
        return CadGetFirstEntity(h);
    };
    Row rows[] = {
        {"horizontal turned", 1, Transform::Rotation({}, a), rotateSelection},
        {"vertical turned", 2, Transform::Rotation({}, a), rotateSelection},
        {"horizontal mirrored", 1, Transform::Mirror(m1, m2), mirrorEntity},
        {"vertical mirrored", 2, Transform::Mirror(m1, m2), mirrorEntity},
        {"horizontal in a turned insert", 1, Transform::Rotation({}, a), insertTurnedAndExplode},
        {"vertical in a turned insert", 2, Transform::Rotation({}, a), insertTurnedAndExplode},
    };
    for (const Row& r : rows) {
        CadPurge(h, 0);
        Restyle();
        CadSetCurDimStyleByName(h, "Elemento");
        CadAddDimPoint(0, 120, 40, 0);
        CadAddDimPoint(1, 250, 65, 0);
        CadAddDimPoint(2, 120, 90, 0);
        CadHandle dim = CadAddDim(h, r.kind);
        std::string text = DimensionText(*Ent(dim)->As<DimensionGeom>());
        std::vector<LineGeom> before = LinesOf(DimensionParts(D(), *Ent(dim)));
        CadHandle moved = r.apply(dim);
        ASSERT_NE(Ent(moved), nullptr) << r.what;
        const DimensionGeom* g = Ent(moved)->As<DimensionGeom>();
        ASSERT_NE(g, nullptr) << r.what;
        EXPECT_EQ(DimensionText(*g), text) << r.what;
        std::vector<LineGeom> after = LinesOf(DimensionParts(D(), *Ent(moved)));
        ASSERT_EQ(after.size(), before.size()) << r.what;
        // Extension and dimension lines; the two oblique ticks at the end keep their slant.
        ASSERT_GE(before.size(), 3u);
        for (std::size_t i = 0; i + 2 < before.size(); ++i) {
            Point p1 = r.t.Apply(before[i].p1), p2 = r.t.Apply(before[i].p2);
            EXPECT_NEAR(Distance(after[i].p1, p1), 0, 1e-9) << r.what << " line " << i;
            EXPECT_NEAR(Distance(after[i].p2, p2), 0, 1e-9) << r.what << " line " << i;
        }
    }
}

// The flange angle of a level section figure has both legs on one line: it reads 0 and draws no
// circle round its vertex.
TEST_F(Facade, AngularDimensionWithCoincidentLegsMeasuresNothing) {
    Restyle();
    CadSetCurDimStyleByName(h, "Secao");
    CadAddDimPoint(0, 14.98, 8, 0);
    CadAddDimPoint(1, 7.5, 8, 0);
    CadAddDimPoint(2, 15, 8, 0);
    CadAddDimPoint(3, 0, 8, 0);
    CadAddDimPoint(4, -2, 8, 0);
    CadHandle ang = CadAddDim(h, 7);
    const DimensionGeom& g = *Ent(ang)->As<DimensionGeom>();
    EXPECT_NEAR(DimensionMeasurement(g), 0, 1e-9);
    EXPECT_EQ(DimensionText(g), "0\xC2\xB0");
    for (const Entity& part : DimensionParts(D(), *Ent(ang)))
        if (const ArcGeom* arc = part.As<ArcGeom>()) {
            EXPECT_LT(ArcSweep(arc->startAngle, arc->endAngle), 1.0);
        }
    EXPECT_LT(CadGetExtentRight(h) - CadGetExtentLeft(h), 20.0);
}

// The model chooser purges the drawing, opens the model file and keeps the model code only
// when the engine names a file: an open that fails names none.
TEST_F(Facade, AFailedOpenLeavesNoFileName) {
    std::string path =
        (std::filesystem::temp_directory_path() / ("vendrix_" + std::to_string(::getpid()) + "_V001.vec")).string();
    CadAddLine(h, 0, 0, 0, 10, 0, 0);
    ASSERT_EQ(CadFileSaveAs(h, 0, path), 1);
    CadPurge(h, 1);
    ASSERT_EQ(CadFileOpen(h, 0, path), 1);
    std::string name(255, ' ');
    std::string shortName = std::filesystem::path(path).filename().string();
    EXPECT_EQ(CadGetShortFileName(h, name), static_cast<int>(shortName.size()));
    EXPECT_EQ(name, shortName);
    CadPurge(h, 1);
    EXPECT_EQ(CadFileOpen(h, 0, path + ".missing"), 0);
    name.assign(255, ' ');
    EXPECT_EQ(CadGetShortFileName(h, name), 0);
    EXPECT_EQ(name, "");
    std::remove(path.c_str());
}

// A block identifier kept from an earlier drawing (the frame sheet re-inserts BlocoViga even when
// no beam was drawn this time) names no block of the purged drawing nor of a new one.
TEST_F(Facade, BlockIdentifiersOfAnEarlierDrawingNameNothing) {
    CadHandle viga = CadAddBlock(h, "Viga", 0, 0, 0);
    CadBlockAddEntity(viga, CadAddLine(h, 0, 0, 0, 500, 100, 0));
    std::int32_t blocoViga = CadBlockGetID(viga);
    CadPurge(h, 0);
    CadHandle pilar = CadAddBlock(h, "Pilar", 0, 0, 0);
    CadBlockAddEntity(pilar, CadAddLine(h, 0, 0, 0, 0, -600, 0));
    std::int32_t blocoPilar = CadBlockGetID(pilar);
    EXPECT_NE(CadAddInsBlock(h, blocoPilar, 0, 0, 0, 1.0, 0), 0);
    EXPECT_EQ(CadAddInsBlock(h, blocoViga, 0, 0, 0, 1.0, 0.2), 0);
    CadHandle other = CadCreate();
    EXPECT_EQ(CadAddInsBlock(other, blocoPilar, 0, 0, 0, 1.0, 0), 0);
    CadHandle b = CadAddBlock(other, "Engaste", 0, 0, 0);
    EXPECT_NE(CadBlockGetID(b), blocoPilar);
    EXPECT_NE(CadBlockGetID(b), blocoViga);
    EXPECT_EQ(D().EntityCount(), 1u);
}

// Alignment codes as the drawing code passes them: 0 (the default) left on the baseline, 1 centred
// on the baseline, 2 right on the baseline, 4 centred both ways. The load diagram lays its texts
// out around the middle of each member (the column texts at mid-height, turned), the column cut
// marks put their label in the middle of a 30 cm gap, the diagram values stand centred a fixed
// distance beyond the ordinate's end whichever way it points.
TEST_F(Facade, TextAlignmentCodesAnchorTheTextAsTheDrawingsLayThemOut) {
    struct Row {
        const char* what;
        int code;
        double angle;
        double u, v; // where the point lies in the text's box: 0 start, 0.5 middle, 1 end; 0 baseline, 0.5 middle
    } rows[] = {
        {"default", 0, 0, 0, 0},
        {"centred on the baseline", 1, 0, 0.5, 0},
        {"right on the baseline", 2, 0, 1, 0},
        {"middle", 4, 0, 0.5, 0.5},
        {"column text read upwards, at mid-height", 1, kPi / 2, 0.5, 0},
        {"rafter text along the slope", 1, 0.2, 0.5, 0},
        {"value text beside a turned ordinate", 4, 1.3, 0.5, 0.5},
    };
    const Point at{-45, -250};
    for (const Row& r : rows) {
        CadHandle t = CadAddText2(h, "Kgf.m", at.x, at.y, 0, r.code, 10.0, 1.0, r.angle, 0.0);
        std::array<Point, 4> box = TextBox(D(), *Ent(t)->As<TextGeom>());
        // box: start-baseline, end-baseline, end-top, start-top
        Point along = box[1] - box[0], up = box[3] - box[0];
        Point anchor = box[0] + along * r.u + up * r.v;
        EXPECT_NEAR(anchor.x, at.x, 1e-9) << r.what;
        EXPECT_NEAR(anchor.y, at.y, 1e-9) << r.what;
    }
    // The current alignment of CadAddText takes the same codes.
    CadSetTextHeight(h, 5.0);
    CadSetTextAlign(h, 4);
    CadHandle q = CadAddText(h, "Peso 12 kg.", 100, -15, 0);
    std::array<Point, 4> box = TextBox(D(), *Ent(q)->As<TextGeom>());
    EXPECT_NEAR((box[0].x + box[2].x) / 2, 100, 1e-9);
    EXPECT_NEAR((box[0].y + box[2].y) / 2, -15, 1e-9);
}

// The column reinforcement drawing fetches its entities by identifier and takes the last one of
// the walk as the piece an explode or join just made: every new entity, explode pieces, joins,
// copies, dimensions and texts included, takes the next number from the purge.
TEST_F(Facade, ColumnBarsKeepTheIdentifiersTheDrawingFetches) {
    auto last = [&] {
        CadHandle e = 0;
        for (CadHandle c = CadGetFirstEntity(h); c > 0; c = CadGetNextEntity(h, c)) e = c;
        return e;
    };
    auto id = [&](CadHandle e) { return Ent(e) ? Ent(e)->id : 0; };
    auto vertices = [&](CadHandle e) {
        std::vector<Point> v(static_cast<std::size_t>(CadPlineGetNumVers(e)));
        double z = 0;
        for (std::size_t i = 0; i < v.size(); ++i) CadPlineGetVer(e, static_cast<int>(i), v[i].x, v[i].y, z);
        return v;
    };
    auto crossing = [](Point a, Point b, Point c, Point d) {
        double t = Cross(c - a, d - c) / Cross(b - a, d - c);
        return a + (b - a) * t;
    };
    CadPurge(h, 0);
    Restyle(2, 10); // the main bars' axis 2.5 inside the outline
    DefinirCamada(1);
    CadSetCurMlineStyleByName(h, "Elemento");
    const double L = 600, H = 40, S = 90, a = 11.3099 * 3.1415926535897 / 180, cob = 2;
    const Point outline[] = {{-L, 0}, {0, 0}, {S * std::sin(a), -S * std::cos(a)},
                             {S * std::sin(a) - 20, -S * std::cos(a)}, {-30, -H}, {-L, -H}};
    CadClearVertices();
    for (Point p : outline) CadAddVertex(p.x, p.y, 0);
    CadHandle ml = CadAddMline(h, 1);
    EXPECT_EQ(id(ml), 1);
    CadSelectEntity(h, ml, 1);
    CadSelExplode(h);
    CadSelClear(h);
    CadHandle path = last();
    EXPECT_EQ(id(path), 3);
    std::vector<Point> w = vertices(path); // w1 .. w6, then w1 again
    ASSERT_EQ(w.size(), 7u);
    EXPECT_NEAR(w[0].x, -L + 2.5, 1e-9);
    EXPECT_NEAR(w[0].y, -2.5, 1e-9);
    CadSelectEntity(h, path, 1);
    CadSelExplode(h);
    for (int k = 4; k <= 9; ++k) {
        CadHandle seg = CadGetEntityByID(h, k);
        EXPECT_NEAR(CadLineGetX1(seg), w[static_cast<std::size_t>(k - 4)].x, 1e-9) << k;
        EXPECT_NEAR(CadLineGetY2(seg), w[static_cast<std::size_t>(k - 3)].y, 1e-9) << k;
    }
    for (int k : {7, 8, 9}) CadEntityErase(CadGetEntityByID(h, k), 1);
    Point P = crossing(w[3], w[4], w[0] + Point{0, -cob}, w[1] + Point{0, -cob});
    Point Q = crossing(w[5], w[4], w[1] + Point{-cob, 0}, w[2] + Point{-cob, 0});
    Point legEnd = Q + Point{-15 * std::sin(a), 15 * std::cos(a)};
    EXPECT_EQ(id(CadAddLine(h, w[3].x, w[3].y, 0, P.x, P.y, 0)), 10);
    EXPECT_EQ(id(CadAddLine(h, w[5].x, w[5].y, 0, Q.x, Q.y, 0)), 11);
    EXPECT_EQ(id(CadAddLine(h, Q.x, Q.y, 0, legEnd.x, legEnd.y, 0)), 12);
    for (int k : {4, 5, 6, 10}) CadSelectEntity(h, CadGetEntityByID(h, k), 1);
    CadHandle bar1 = CadSelJoin(h, 1.0);
    for (int k : {11, 12}) CadSelectEntity(h, CadGetEntityByID(h, k), 1);
    CadHandle bar2 = CadSelJoin(h, 1.0);
    EXPECT_EQ(id(bar1), 13);
    EXPECT_EQ(id(bar2), 14);
    EXPECT_EQ(last(), bar2);
    std::vector<Point> want1 = {w[0], w[1], w[2], w[3], P}, want2 = {w[5], Q, legEnd};
    std::vector<Point> got1 = vertices(bar1), got2 = vertices(bar2);
    ASSERT_EQ(got1.size(), want1.size());
    ASSERT_EQ(got2.size(), want2.size());
    for (std::size_t i = 0; i < want1.size(); ++i) EXPECT_NEAR(Distance(got1[i], want1[i]), 0, 1e-9) << i;
    for (std::size_t i = 0; i < want2.size(); ++i) EXPECT_NEAR(Distance(got2[i], want2[i]), 0, 1e-9) << i;
    CadSetCurDimStyleByName(h, "Elemento");
    CadAddDimPoint(0, -L, 0, 0);
    CadAddDimPoint(1, 0, 0, 0);
    CadAddDimPoint(2, -L, 6, 0);
    EXPECT_EQ(id(CadAddDim(h, 1)), 15);
    double l = 0, bottom = 0, r = 0, t = 0;
    CadGetExtentRect(h, l, bottom, r, t);
    EXPECT_NEAR(bottom, -S * std::cos(a), 1e-9); // the far end of the sloped head
    CadHandle copy1 = CadEntityCopy(bar1);
    CadHandle copy2 = CadEntityCopy(bar2);
    EXPECT_EQ(id(copy1), 16);
    EXPECT_EQ(id(copy2), 17);
    CadEntityMove(copy1, 0, 20 - bottom, 0);
    CadSetTextHeight(h, 6.0);
    EXPECT_EQ(id(CadAddText(h, "2ø10 c=" + std::to_string(static_cast<int>(CadPlineGetLength(copy1))), 0, 0, 0)), 18);
    EXPECT_EQ(CadGetEntityByID(h, 7), 0); // erased numbers are not given again
}

// The beam's top bar: the bar contour of the exploded outline is cut by two circles and trimmed at
// the bottom, the two pieces left are caught by distance at the contour's first two vertices and
// joined; the bar then runs from the cut on the ridge face over the top to the cut on the bottom
// face, numbered from the ridge end.
TEST_F(Facade, BeamTopBarTrimmedAndJoinedRunsFromTheRidgeEnd) {
    auto vertices = [&](CadHandle e) {
        std::vector<Point> v(static_cast<std::size_t>(CadPlineGetNumVers(e)));
        double z = 0;
        for (std::size_t i = 0; i < v.size(); ++i) CadPlineGetVer(e, static_cast<int>(i), v[i].x, v[i].y, z);
        return v;
    };
    Restyle(2, 10);
    DefinirCamada(1);
    CadSetCurMlineStyleByName(h, "Elemento");
    CadClearVertices();
    for (Point p : {Point{0, 60}, Point{300, 80}, Point{500, 90}, Point{500, 40}, Point{100, 0}, Point{0, 0}})
        CadAddVertex(p.x, p.y, 0);
    CadHandle ml = CadAddMline(h, 1);
    CadSelectEntity(h, ml, 1);
    CadSelExplode(h);
    CadHandle bar = 0;
    for (CadHandle c = CadGetFirstEntity(h); c > 0; c = CadGetNextEntity(h, c)) bar = c;
    std::vector<Point> v = vertices(bar); // V1 .. V6, V1
    ASSERT_EQ(v.size(), 7u);
    const Point V1 = v[0], V2 = v[1], V3 = v[2], V4 = v[3], V5 = v[4], V6 = v[5];
    double r2 = std::trunc(Distance(V3, V4) / 2);
    CadHandle c1 = CadAddCircle(h, V6.x, V6.y, 0, 15.0);
    CadHandle c2 = CadAddCircle(h, V3.x, V3.y, 0, r2);
    CadAddEdge(c1);
    CadAddEdge(c2);
    EXPECT_EQ(CadEntityTrim(bar, V5.x, V5.y), 1);
    CadEntityErase(c1, 1);
    CadEntityErase(c2, 1);
    CadSelClear(h);
    CadSelectByDist(h, V1.x, V1.y, 0, 2.0, 1, 1);
    CadSelectByDist(h, V2.x, V2.y, 0, 2.0, 1, 1);
    CadHandle top = CadSelJoin(h, 1.0);
    std::vector<Point> want = {V3 + Normalized(V4 - V3) * r2, V3, V2, V1, V6, V6 + Normalized(V5 - V6) * 15.0};
    std::vector<Point> got = vertices(top);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(Distance(got[i], want[i]), 0, 1e-9) << "vertex " << i + 1;
    EXPECT_TRUE(D().selection.empty());
}

// The section figures' angle dimensions show the angle on the side of point 3.
TEST_F(Facade, AngleDimensionsOfTheSectionFiguresMeasureOnTheSideOfTheirArcPoint) {
    Restyle();
    CadSetCurDimStyleByName(h, "Secao");
    struct Row {
        const char* what;
        Point leg0, leg1, vertex, arc;
        double degrees;
    } rows[] = {
        {"T figure, drawn underside slope", {6.216905, 36}, {9.826114, 18}, {10.826114, 18}, {5.826114, 18.01}, 75.637},
        {"flange of 45 degrees", {14.98, 23}, {7.5, 15.5}, {15, 23}, {0, 15.5}, 45},
        {"vertical face (Ang3 0)", {14, 1}, {13, 0}, {14, 0}, {10.5, 2}, 90},
        {"level face", {14.98, 8}, {7.5, 8}, {15, 8}, {0, 8}, 0},
    };
    for (const Row& r : rows) {
        CadAddDimPoint(0, r.leg0.x, r.leg0.y, 0);
        CadAddDimPoint(1, r.leg1.x, r.leg1.y, 0);
        CadAddDimPoint(2, r.vertex.x, r.vertex.y, 0);
        CadAddDimPoint(3, r.arc.x, r.arc.y, 0);
        CadHandle dim = CadAddDim(h, 7);
        EXPECT_NEAR(DimensionMeasurement(*Ent(dim)->As<DimensionGeom>()), r.degrees, 1e-3) << r.what;
    }
}

} // namespace
