// Trim, extend, explode and join on the drawing model, as the reinforcement drawings use them.
#include "cadengine/dimension.h"
#include "cadengine/drawing.h"
#include "cadengine/edit_ops.h"

#include <gtest/gtest.h>

using namespace vendrix::cadengine;

namespace {

using Pts = std::vector<Point>;

// Checks the vertex count with ASSERT before the loop, so the loop never reads past either vector,
// then each coordinate within 1e-9, naming the failing vertex.
void ExpectPoints(const Pts& got, const Pts& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "vertex " << i;
    }
}

// A line gives its two ends in the order p1, p2; every other entity is read as a polyline, so the
// tests pass only lines and polylines here.
Pts PointsOf(const Entity& e) {
    if (auto* l = e.As<LineGeom>()) return {l->p1, l->p2};
    return e.As<PolylineGeom>()->vertices;
}

// One trim row: the cutting edges added to the drawing, the pick that chooses the piece to remove,
// whether trim reports a removal, the original entity's vertices afterwards, and the split-off
// piece's vertices.
struct TrimCase {
    const char* name;
    std::vector<Geometry> edges;
    Point pick;
    bool removed;
    Pts kept;   // the entity itself afterwards
    Pts second; // a new piece, empty when none
};

TEST(Trim, TableOfCases) {
    // An L-shaped bar. In "two edges, piece inside" the cuts fall at x=30 and x=70 and the pick at
    // x=50 lies between them, so the original keeps 0..30 and a new piece holds 70..100 with the
    // upright leg. The arc of centre (100,100), radius 20, from pi to 3pi/2 crosses the leg at
    // (100,80), below the pick at (100,95).
    const Pts bar = {{0, 0}, {100, 0}, {100, 100}};
    std::vector<TrimCase> cases = {
        {"one edge, pick before it", {LineGeom{{50, -10}, {50, 10}}}, {20, 0}, true, {{50, 0}, {100, 0}, {100, 100}}, {}},
        {"one edge, pick after it", {LineGeom{{50, -10}, {50, 10}}}, {100, 60}, true, {{0, 0}, {50, 0}}, {}},
        {"two edges, piece inside", {LineGeom{{30, -10}, {30, 10}}, LineGeom{{70, -10}, {70, 10}}}, {50, 0}, true,
         {{0, 0}, {30, 0}}, {{70, 0}, {100, 0}, {100, 100}}},
        {"circle edge round the corner", {CircleGeom{{100, 0}, 10}}, {100, 50}, true,
         {{0, 0}, {100, 0}, {100, 10}}, {}},
        {"an edge's end on the bar counts", {LineGeom{{60, 0}, {60, 20}}}, {80, 0}, true, {{0, 0}, {60, 0}}, {}},
        {"edge that misses", {LineGeom{{50, 10}, {50, 20}}}, {20, 0}, false, bar, {}},
        {"arc edge", {ArcGeom{{100, 100}, 20, kPi, 3 * kPi / 2}}, {100, 95}, true, {{0, 0}, {100, 0}, {100, 80}}, {}},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        // User data, colour and width are set so the split-off piece can be checked to inherit
        // them.
        Entity& e = d.Add(PolylineGeom{bar, false, 1.25});
        e.userData = 1;
        e.color = 5;
        // Each edge is an entity of the drawing as well, listed by address in d.edges.
        for (const Geometry& g : c.edges) d.edges.push_back(&d.Add(g));
        // Added last so a trim that removes nothing can be seen to leave the walk order alone.
        Entity& newest = d.Add(LineGeom{{0, 500}, {1, 500}});
        std::size_t before = d.EntityCount();
        EXPECT_EQ(TrimEntity(d, e, c.pick), c.removed);
        // The edge list is emptied by every trim, including one that removes nothing.
        EXPECT_TRUE(d.edges.empty()); // forgotten after every trim
        ExpectPoints(PointsOf(e), c.kept);
        EXPECT_EQ(e.id, 1);
        if (!c.removed) {
            EXPECT_EQ(d.Last(), &newest);
            continue;
        }
        if (c.second.empty()) {
            EXPECT_EQ(d.EntityCount(), before);
            // With no split, the bar is moved to the end of the walk, after the line added after
            // it.
            EXPECT_EQ(d.Last(), &e); // the trimmed bar is last in the walk
        } else {
            ASSERT_EQ(d.EntityCount(), before + 1);
            Entity* s = d.Last();
            ASSERT_NE(s, &e);
            ExpectPoints(PointsOf(*s), c.second);
            EXPECT_EQ(s->userData, 1);
            EXPECT_EQ(s->color, 5);
            EXPECT_DOUBLE_EQ(s->As<PolylineGeom>()->width, 1.25);
            // The new piece comes directly after the trimmed bar in the walk.
            EXPECT_EQ(d.Next(e), s);
        }
    }
}

// The edge is erased yet still listed, and it still cuts at x=40; the second trim has no edges
// left, since the first emptied the list, so it reports nothing removed.
TEST(Trim, ErasedEdgeStillCutsAndTrimForgetsEdges) {
    Drawing d;
    Entity& e = d.Add(LineGeom{{0, 0}, {100, 0}});
    Entity& edge = d.Add(LineGeom{{40, -5}, {40, 5}});
    d.edges.push_back(&edge);
    d.Erase(edge);
    EXPECT_TRUE(TrimEntity(d, e, {90, 0}));
    ExpectPoints(PointsOf(e), {{0, 0}, {40, 0}});
    EXPECT_FALSE(TrimEntity(d, e, {10, 0}));
}

struct ExtendCase {
    const char* name;
    Geometry start;
    std::vector<Geometry> edges;
    Point pick;
    bool extended;
    Pts result;
};

// In "nearest of two" the circle of centre (40,0), radius 5, meets the path at x=35, before the
// line at x=60, so the end stops at 35. A pick near the start moves the start instead.
TEST(Extend, TableOfCases) {
    std::vector<ExtendCase> cases = {
        {"line to a wall", LineGeom{{0, 0}, {10, 0}}, {LineGeom{{50, -5}, {50, 5}}}, {9, 0}, true, {{0, 0}, {50, 0}}},
        {"start end", LineGeom{{0, 0}, {10, 0}}, {LineGeom{{-20, -5}, {-20, 5}}}, {1, 0}, true, {{-20, 0}, {10, 0}}},
        {"polyline end segment", PolylineGeom{{{0, 0}, {10, 0}, {10, 10}}, false, 0}, {LineGeom{{0, 30}, {20, 30}}},
         {10, 9}, true, {{0, 0}, {10, 0}, {10, 30}}},
        {"ignores the edge it stands on", LineGeom{{0, 0}, {10, 0}},
         {LineGeom{{10, -5}, {10, 5}}, LineGeom{{25, -5}, {25, 5}}}, {9, 0}, true, {{0, 0}, {25, 0}}},
        {"nearest of two", LineGeom{{0, 0}, {10, 0}}, {LineGeom{{60, -5}, {60, 5}}, CircleGeom{{40, 0}, 5}}, {9, 0},
         true, {{0, 0}, {35, 0}}},
        {"edge off the path", LineGeom{{0, 0}, {10, 0}}, {LineGeom{{50, 1}, {50, 5}}}, {9, 0}, false, {{0, 0}, {10, 0}}},
    };
    for (const ExtendCase& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        Entity& e = d.Add(c.start);
        for (const Geometry& g : c.edges) d.edges.push_back(&d.Add(g));
        EXPECT_EQ(ExtendEntity(d, e, c.pick), c.extended);
        EXPECT_TRUE(d.edges.empty());
        ExpectPoints(PointsOf(e), c.result);
        if (c.extended) {
            EXPECT_EQ(d.Last(), &e);
        }
    }
}

// Element 0 lies on the outline with colour 7; element 1 sits 2.5 to the side of it with colour 5.
TEST(Explode, ClosedMultilineGivesOnePolylinePerElementRepeatingTheFirstVertex) {
    Drawing d;
    MlineStyle* s = d.AddMlineStyle("Elemento");
    s->Element(0) = {0, 7};
    s->Element(1) = {-2.5, 5};
    // A clockwise outline: negative offsets fall inside it.
    Entity& m = d.Add(MlineGeom{{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true, s});
    m.userData = 9;
    // This line takes id 2, so the parts' ids 3 and 4 show they are numbered after every existing
    // entity.
    d.Add(LineGeom{}); // id 2
    d.Select(m);
    std::vector<Entity*> parts = ExplodeSelection(d);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->id, 3);
    EXPECT_EQ(parts[1]->id, 4);
    ExpectPoints(PointsOf(*parts[0]), {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    // Offset -2.5 from the clockwise square gives the inner square 2.5..7.5; each closed element
    // repeats its first vertex at the end.
    ExpectPoints(PointsOf(*parts[1]), {{2.5, 2.5}, {2.5, 7.5}, {7.5, 7.5}, {7.5, 2.5}, {2.5, 2.5}});
    EXPECT_EQ(parts[0]->color, 7);
    EXPECT_EQ(parts[1]->color, 5);
    EXPECT_EQ(parts[1]->userData, 9);
    EXPECT_TRUE(m.erased);
    EXPECT_TRUE(d.selection.empty());
    EXPECT_EQ(d.Last(), parts[1]);
}

// Three vertices of a closed polyline give three lines, the third from the last vertex back to the
// first.
TEST(Explode, PolylineGivesLinesInPathOrderClosingLast) {
    Drawing d;
    Entity& p = d.Add(PolylineGeom{{{0, 0}, {10, 0}, {10, 5}}, true, 1});
    d.Select(p);
    std::vector<Entity*> parts = ExplodeSelection(d);
    ASSERT_EQ(parts.size(), 3u);
    ExpectPoints(PointsOf(*parts[2]), {{10, 5}, {0, 0}});
}

// Two columns 100 apart give two copies of the stroke and the label, four parts, all keeping user
// data 3.
TEST(Explode, InsertGivesEveryCopyKeepingUserDataAndResolvingByBlockColour) {
    Drawing d;
    Block* b = d.AddBlock("Cortes", {});
    Entity& stroke = d.Add(LineGeom{{0, 0}, {0, 10}});
    stroke.userData = 3;
    stroke.color = kColorByBlock;
    Entity& label = d.Add(TextGeom{"S03", {1, 1}, 7, 1, 0, 0, 4, nullptr});
    label.userData = 3;
    d.MoveIntoBlock(stroke, *b);
    d.MoveIntoBlock(label, *b);
    InsertGeom ins;
    ins.block = b;
    ins.columns = 2;
    ins.columnSpacing = 100;
    Entity& e = d.Add(ins);
    e.color = 1;
    d.Select(e);
    std::vector<Entity*> parts = ExplodeSelection(d);
    ASSERT_EQ(parts.size(), 4u);
    for (Entity* p : parts) EXPECT_EQ(p->userData, 3);
    // The by-block stroke of the first copy takes the insert's colour 1; parts[2] is the stroke of
    // the second copy, shifted by 100.
    EXPECT_EQ(parts[0]->color, 1);
    ExpectPoints(PointsOf(*parts[2]), {{100, 0}, {100, 10}});
    EXPECT_TRUE(e.erased);
}

// Oblique arrows are drawn as strokes, so they are counted among the lines.
TEST(Explode, DimensionGivesItsLinesArrowsAndText) {
    Drawing d;
    DimStyle* s = d.AddDimStyle("Elemento");
    s->arrows = {ArrowKind::Oblique, ArrowKind::Oblique, ArrowKind::Oblique};
    Entity& dim = d.Add(DimensionGeom{DimKind::Horizontal, {{{0, 0}, {100, 0}, {0, -20}, {}, {}}}, false, false, "", s});
    d.Select(dim);
    std::vector<Entity*> parts = ExplodeSelection(d);
    int lines = 0, texts = 0;
    for (Entity* p : parts) {
        lines += p->Kind() == EntityKind::Line;
        texts += p->Kind() == EntityKind::Text;
    }
    EXPECT_EQ(lines, 5); // two extension lines, the dimension line, two strokes
    EXPECT_EQ(texts, 1);
}

struct JoinCase {
    const char* name;
    std::vector<Geometry> pieces;
    // Largest gap between two ends that still counts as meeting.
    double tol;
    Pts result;
    std::size_t leftOver; // pieces not joined
};

TEST(Join, TableOfCases) {
    std::vector<JoinCase> cases = {
        {"tail, reversed piece, then head", {LineGeom{{0, 0}, {10, 0}}, LineGeom{{20, 0}, {10, 0}}, LineGeom{{0, 0}, {0, -5}}},
         1.0, {{20, 0}, {10, 0}, {0, 0}, {0, -5}}, 0},
        {"polylines meeting within the tolerance",
         {PolylineGeom{{{0, 0}, {5, 0}, {5, 5}}, false, 0}, PolylineGeom{{{5.5, 5}, {5.5, 20}}, false, 0}}, 1.0,
         {{0, 0}, {5, 0}, {5, 5}, {5.5, 20}}, 0},
        {"gap wider than the tolerance", {LineGeom{{0, 0}, {10, 0}}, LineGeom{{12, 0}, {20, 0}}}, 1.0, {{0, 0}, {10, 0}}, 1},
        {"wider tolerance bridges it", {LineGeom{{0, 0}, {10, 0}}, LineGeom{{12, 0}, {20, 0}}}, 5.0,
         {{0, 0}, {10, 0}, {20, 0}}, 0},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        std::vector<Entity*> made;
        for (const Geometry& g : c.pieces) made.push_back(&d.Add(g));
        made[0]->userData = 2;
        made[0]->color = 98;
        for (Entity* e : made) d.Select(*e);
        Entity* r = JoinSelection(d, c.tol);
        ASSERT_NE(r, nullptr);
        // The result is a new entity numbered after all pieces, with the first piece's user data
        // and colour.
        EXPECT_EQ(r->id, static_cast<std::int32_t>(c.pieces.size()) + 1);
        EXPECT_EQ(r->userData, 2);
        EXPECT_EQ(r->color, 98);
        ExpectPoints(PointsOf(*r), c.result);
        EXPECT_TRUE(d.selection.empty());
        // Joined pieces are removed, leaving the result and any piece that did not meet the chain.
        EXPECT_EQ(d.EntityCount(), 1 + c.leftOver);
    }
}

// A lone circle cannot be joined: no entity is made and the circle is left in place.
TEST(Join, NothingJoinableGivesNull) {
    Drawing d;
    Entity& c = d.Add(CircleGeom{{0, 0}, 1});
    d.Select(c);
    EXPECT_EQ(JoinSelection(d, 1.0), nullptr);
    EXPECT_FALSE(c.erased);
}

} // namespace
