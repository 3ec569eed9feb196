// The drawing model without the engine calls: palette, line-type files, walk and identifiers,
// transforms, extents and picking.
#include "cadengine/color_index.h"
#include "cadengine/drawing.h"
#include "cadengine/edit_ops.h"
#include "cadengine/line_types.h"
#include "cadengine/queries.h"
#include "support/localidades.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vendrix::cadengine;

namespace {

// Shared tolerance for results that pass through sines, cosines and square roots, where exact
// equality would fail on rounding in the last bits.
constexpr double kTol = 1e-9;

// Checks each coordinate on its own, so a failure shows which axis is off; the default matches
// kTol.
void ExpectNear(Point a, Point b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// Reads a sample of indices against their expected red, green and blue, then checks that Set
// changes only the index it is given and also accepts 261, an index above every row of the table
// here.
TEST(Palette, StandardIndicesAndOverrides) {
    struct Row {
        int index, r, g, b;
    } rows[] = {{1, 255, 0, 0},    {2, 255, 255, 0},  {5, 0, 0, 255},    {7, 255, 255, 255}, {8, 128, 128, 128},
                {10, 255, 0, 0},   {11, 255, 127, 127}, {12, 165, 0, 0},  {13, 165, 82, 82},  {20, 255, 63, 0},
                {21, 255, 159, 127}, {250, 51, 51, 51}, {255, 255, 255, 255}};
    Palette p;
    for (const Row& r : rows) {
        ColorRef c = p.Get(r.index);
        // The index is streamed with each check so that a failing row names itself.
        EXPECT_EQ(RedOf(c), r.r) << r.index;
        EXPECT_EQ(GreenOf(c), r.g) << r.index;
        EXPECT_EQ(BlueOf(c), r.b) << r.index;
    }
    p.Set(7, MakeColorRef(0, 0, 0));
    p.Set(261, MakeColorRef(255, 255, 0));
    EXPECT_EQ(p.Get(7), MakeColorRef(0, 0, 0));
    EXPECT_EQ(p.Get(261), MakeColorRef(255, 255, 0));
    // Index 6 was never set, so it must still hold its standard magenta after 7 and 261 were
    // overridden.
    EXPECT_EQ(p.Get(6), MakeColorRef(255, 0, 255));
}

TEST(LineTypeFile, ParsesHeadersPatternsAndSkipsComplexElements) {
    // The text mixes a comment line, a blank line, a trailing comment, a bracketed text element
    // and a header with no name before the comma; only three line types come back, so that header
    // and its pattern line are dropped.
    std::string text = ";; comment\n*DASHED,Dashed __ __\nA,.5,-.25\n\n*DOTS,Dots\nA,0,-.25 ; trailing\n"
                       "*GAS,Gas line\nA,.5,-.2,[\"GAS\",STANDARD,S=.1,X=-0.1],-.25\n*,broken\nA,1\n";
    // The file's numbers have a point whatever the user's locale.
    vendrix::teste::EmCadaLocalidade([&] {
        std::vector<LineType> lts = ParseLinText(text);
        ASSERT_EQ(lts.size(), 3u);
        EXPECT_EQ(lts[0].name, "DASHED");
        EXPECT_EQ(lts[0].description, "Dashed __ __");
        EXPECT_EQ(lts[0].pattern, (std::vector<double>{0.5, -0.25}));
        // A dot is kept as a zero-length dash, not dropped from the pattern.
        EXPECT_EQ(lts[1].pattern, (std::vector<double>{0, -0.25}));
        // The bracketed element between -.2 and -.25 adds no length: only the plain numbers on
        // either side remain.
        EXPECT_EQ(lts[2].pattern, (std::vector<double>{0.5, -0.2, -0.25}));
    });
}

TEST(LineTypeFile, ShippedFileHoldsDashed) {
    vendrix::teste::EmCadaLocalidade([] {
        // The name is asked for in lower case.
        auto lt = LoadLineType(std::string(VENDRIX_SOURCE_DIR) + "/resources/Modelos/acad.lin", "dashed");
        ASSERT_TRUE(lt.has_value());
        EXPECT_EQ(lt->pattern, (std::vector<double>{0.5, -0.25}));
        // A file that cannot be opened gives an empty optional instead of throwing.
        EXPECT_FALSE(LoadLineType("/nonexistent/acad.lin", "dashed").has_value());
    });
}

// Trace: a, b and c get 1, 2 and 3. Erasing b frees 2 without reusing it, the next line gets 4,
// and Purge starts the count over at 1.
TEST(DrawingWalk, IdentifiersFollowCreationAndRestartAfterPurge) {
    Drawing d;
    Entity& a = d.Add(LineGeom{{0, 0}, {1, 0}});
    Entity& b = d.Add(CircleGeom{{0, 0}, 1});
    Entity& c = d.Add(LineGeom{{0, 0}, {0, 1}});
    EXPECT_EQ(a.id, 1);
    EXPECT_EQ(c.id, 3);
    d.Erase(b);
    // Walking on from an entity just erased still works; erased ones are skipped.
    EXPECT_EQ(d.Next(b), &c);
    // The walk from a skips the erased b.
    EXPECT_EQ(d.Next(a), &c);
    EXPECT_EQ(d.Next(c), nullptr);
    EXPECT_EQ(d.FindById(2), nullptr);
    Entity& e = d.Add(LineGeom{});
    EXPECT_EQ(e.id, 4); // numbers are not given again
    // The order was a, c, e; moving a to the end gives c, e, a, so c is first and a is last.
    d.MoveToEnd(a);
    EXPECT_EQ(d.Last(), &a);
    EXPECT_EQ(d.First(), &c);
    d.Purge();
    EXPECT_EQ(d.First(), nullptr);
    EXPECT_EQ(d.Add(LineGeom{}).id, 1);
    EXPECT_EQ(d.Layers().size(), 1u); // "0" stays
}

// Line types and layers are looked up by name in any case, adding a line type whose name exists
// returns the one already there, and an insert cannot be moved into the block it inserts.
TEST(DrawingTables, NamesIgnoreCaseAndBlocksCannotNestInThemselves) {
    Drawing d;
    LineType dashed;
    dashed.name = "DASHED";
    dashed.pattern = {0.5, -0.25};
    LineType* lt = d.AddLineType(dashed);
    EXPECT_EQ(d.FindLineType("dashed"), lt);
    EXPECT_EQ(d.AddLineType(dashed), lt);
    Layer* l = d.AddLayer("Camada Preta", 7, nullptr, 20);
    EXPECT_EQ(d.FindLayer("camada preta"), l);
    // The layer was given no line type (nullptr), so it falls back to the drawing's continuous
    // one.
    EXPECT_EQ(l->lineType, d.Continuous());
    Block* b = d.AddBlock("B", {});
    InsertGeom ins;
    ins.block = b;
    Entity& self = d.Add(ins);
    // Moving the insert of B into B itself is refused and returns false.
    EXPECT_FALSE(d.MoveIntoBlock(self, *b));
    Entity& line = d.Add(LineGeom{{0, 0}, {1, 1}});
    Entity& after = d.Add(CircleGeom{{0, 0}, 1});
    EXPECT_TRUE(d.MoveIntoBlock(line, *b));
    EXPECT_EQ(d.EntityCount(), 2u); // the line left model space
    EXPECT_EQ(d.Next(line), &after); // a walk standing on it goes on
}

TEST(Transforms, InsertCopiesStepAlongTheTurnedAxes) {
    Drawing d;
    Block* b = d.AddBlock("Seta", {});
    InsertGeom ins;
    ins.block = b;
    ins.position = {10, 20};
    ins.scale = 2;
    ins.angle = kPi / 2;
    ins.columns = 3;
    ins.rows = 2;
    ins.columnSpacing = 5;
    ins.rowSpacing = -7;
    // There is one transform per cell, 3 columns by 2 rows giving 6, with the column varying
    // fastest: index 1 is column 1 and index 3 is row 1, column 0.
    std::vector<Transform> ts = InsertTransforms(ins);
    ASSERT_EQ(ts.size(), 6u);
    // Block point (1, 0): scaled to (2, 0), turned to (0, 2), at the base.
    ExpectNear(ts[0].Apply({1, 0}), {10, 22});
    // Column 1 steps 5 along the turned x axis (0, 1), not scaled.
    ExpectNear(ts[1].Apply({0, 0}), {10, 25});
    // Row 1 steps -7 along the turned y axis (-1, 0).
    ExpectNear(ts[3].Apply({0, 0}), {17, 20});
}

// Mirrors a turned insert with two columns about the line x = 100, then compares where its part's
// corners land with the exploded corners mirrored by hand (x becomes 200 - x).
TEST(Transforms, MirroredInsertLandsWhereItsMirroredPartsWould) {
    Drawing d;
    Block* b = d.AddBlock("Pilar", {});
    Entity& part = d.Add(PolylineGeom{{{0, 0}, {30, 0}, {30, 500}}, false, 0});
    d.MoveIntoBlock(part, *b);
    InsertGeom ins;
    ins.block = b;
    ins.angle = 0.3;
    ins.columns = 2;
    ins.columnSpacing = 40;
    Entity& e = d.Add(ins);
    // Expected: each exploded part mirrored about x = 100.
    std::vector<Point> expected;
    for (const Transform& t : InsertTransforms(ins))
        for (Point p : {Point{0, 0}, Point{30, 0}, Point{30, 500}}) {
            Point q = t.Apply(p);
            expected.push_back({200 - q.x, q.y});
        }
    MirrorEntity(e, {100, 0}, {100, -100});
    std::vector<Point> got;
    // The transforms are rebuilt from the mirrored entity in the same order, so every corner
    // matching one for one means whatever MirrorEntity changed in the insert is consistent.
    for (const Transform& t : InsertTransforms(*e.As<InsertGeom>()))
        for (Point p : {Point{0, 0}, Point{30, 0}, Point{30, 500}}) got.push_back(t.Apply(p));
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) ExpectNear(got[i], expected[i], 1e-9);
}

TEST(Transforms, MirrorRotateAndMoveOfEachKind) {
    Drawing d;
    Entity& arc = d.Add(ArcGeom{{10, 0}, 5, 0, kPi / 2});
    MirrorEntity(arc, {0, 0}, {0, 1});
    const ArcGeom& a = *arc.As<ArcGeom>();
    // A mirror about the y axis sends the centre (10, 0) to (-10, 0).
    ExpectNear(a.centre, {-10, 0});
    // The quarter from 0 to 90 degrees becomes the quarter from 90 to 180.
    EXPECT_NEAR(a.startAngle, kPi / 2, kTol);
    EXPECT_NEAR(a.endAngle, kPi, kTol);

    Entity& text = d.Add(TextGeom{"S01", {5, 5}, 7, 1, 0, 0, 4, nullptr});
    MirrorEntity(text, {0, 0}, {0, 1});
    EXPECT_NEAR(text.As<TextGeom>()->angle, 0, kTol); // stays readable
    // Only the insertion point is reflected, from (5, 5) to (-5, 5).
    ExpectNear(text.As<TextGeom>()->position, {-5, 5});

    Entity& pl = d.Add(PolylineGeom{{{0, 0}, {10, 0}}, false, 2});
    RotateEntity(pl, {0, 0}, kPi / 2);
    ExpectNear(pl.As<PolylineGeom>()->vertices[1], {0, 10});
    // Turning a polyline changes its vertices but not its width.
    EXPECT_DOUBLE_EQ(pl.As<PolylineGeom>()->width, 2);
    MoveEntity(pl, {1, 2});
    // The turn about the origin left the first vertex at (0, 0), so moving by (1, 2) puts it at
    // (1, 2).
    ExpectNear(pl.As<PolylineGeom>()->vertices[0], {1, 2});
}

TEST(Extents, IncludeInsertsTextsAndWidths) {
    Drawing d;
    // A drawing with no entities gives a box marked empty rather than a box around the origin.
    EXPECT_TRUE(DrawingExtents(d).empty);
    d.Add(LineGeom{{0, 0}, {100, 50}});
    Block* b = d.AddBlock("Ponto", {});
    Entity& c = d.Add(CircleGeom{{0, 0}, 2});
    d.MoveIntoBlock(c, *b);
    InsertGeom ins;
    ins.block = b;
    ins.position = {200, -10};
    ins.scale = 3;
    d.Add(ins);
    Box box = DrawingExtents(d);
    // The circle of radius 2 scaled by 3 at (200, -10) reaches 200 + 6 = 206 in x and -10 - 6 =
    // -16 in y.
    EXPECT_NEAR(box.maxX, 206, kTol);
    EXPECT_NEAR(box.minY, -16, kTol);
    TextGeom t;
    t.text = "ABCD";
    t.position = {0, 100};
    t.height = 10;
    d.Add(t);
    box = DrawingExtents(d);
    // The text starts at y = 100 and is 10 high, so the top is 110.
    EXPECT_NEAR(box.maxY, 110, kTol);
    d.Add(PolylineGeom{{{0, -40}, {10, -40}}, false, 4});
    // A width of 4 reaches half of it, 2, beyond the polyline's centre line at y = -40, giving
    // -42.
    EXPECT_NEAR(DrawingExtents(d).minY, -42, kTol);
}

// Lines at y = 0 and y = 3, and a block part at y = 50 placed by an insert at the origin.
TEST(Picking, NearestWithinToleranceAndInsertsAnswerForTheirParts) {
    Drawing d;
    Entity& l1 = d.Add(LineGeom{{0, 0}, {100, 0}});
    Entity& l2 = d.Add(LineGeom{{0, 3}, {100, 3}});
    Block* b = d.AddBlock("Viga", {});
    Entity& part = d.Add(PolylineGeom{{{0, 50}, {100, 50}}, false, 0});
    d.MoveIntoBlock(part, *b);
    InsertGeom ins;
    ins.block = b;
    Entity& insert = d.Add(ins);
    struct Row {
        Point p;
        double tol;
        Entity* expected;
    } rows[] = {
        {{50, 0.5}, 1.0, &l1},     // nearer the first line
        {{50, 2.0}, 1.0, &l2},     // nearer the second
        {{50, 1.5}, 2.0, &l2},     // a tie goes to the newer one
        {{50, 50.4}, 1.0, &insert}, // a part of a block gives the insert
        {{50, 20}, 1.0, nullptr},
    };
    // The point is streamed with each check so that a failing row names itself.
    for (const Row& r : rows) EXPECT_EQ(PickEntity(d, r.p, r.tol), r.expected) << r.p.x << "," << r.p.y;
    d.Erase(l2);
    // (50, 2) is 2 from l1 and within 2.5 of it; the erased l2 nearer to it is no longer a
    // candidate.
    EXPECT_EQ(PickEntity(d, {50, 2.0}, 2.5), &l1);
}

TEST(Selection, ByDistanceInCreationOrder) {
    Drawing d;
    Entity& far = d.Add(LineGeom{{500, 500}, {600, 600}});
    Entity& a = d.Add(CircleGeom{{10, 0}, 5});
    Entity& b = d.Add(LineGeom{{-3, 0}, {-3, 10}});
    // Trace with radius 4: b's line at x = -3 is 3 away and is selected, the circle's nearest
    // point is 10 - 5 = 5 away and is not, and the far line is out.
    SelectByDistance(d, {0, 0}, 4);
    ASSERT_EQ(d.selection.size(), 1u);
    EXPECT_EQ(d.selection[0], &b);
    SelectByDistance(d, {0, 0}, 10);
    // With radius 10, a at 5 is appended after b, and b is not listed a second time.
    ASSERT_EQ(d.selection.size(), 2u); // b kept once, a added
    EXPECT_EQ(d.selection[1], &a);
    EXPECT_FALSE(d.IsSelected(far));
}

} // namespace
