/*
 * Compares a written drawing description (w) with what the reader gave back (r), field by field,
 * and reports each difference as a GoogleTest failure tagged with a location string.
 * ExpectSameEntities checks that the counts match, then hands each pair to ExpectSameEntity with
 * the index added to the location. ExpectSameEntity first requires both entities to hold the same
 * shape alternative, then compares the common fields and that shape's own fields. Dimensions call
 * back into ExpectSameEntities for their graphics. Points go through ExpectSame, which uses
 * EXPECT_DOUBLE_EQ (equal within four units in the last place), while scalar fields must be
 * exactly equal.
 */
#include "dwg_compare.h"

#include <gtest/gtest.h>

namespace vendrix::cadengine::dwg::testing {

void ExpectSame(const Xy& a, const Xy& b, const std::string& what) {
    EXPECT_DOUBLE_EQ(a.x, b.x) << what;
    EXPECT_DOUBLE_EQ(a.y, b.y) << what;
}

void ExpectSameEntities(const std::vector<DwgEntity>& w, const std::vector<DwgEntity>& r, const std::string& where) {
    // ASSERT returns from this function on a count mismatch, so the loop below never indexes past
    // the shorter vector.
    ASSERT_EQ(w.size(), r.size()) << where;
    // Each entity's location gets its index, so "model" and i = 3 give "model #3". A failed ASSERT
    // inside ExpectSameEntity ends only that entity's comparison, and the loop goes on to the
    // next.
    for (std::size_t i = 0; i < w.size(); ++i) ExpectSameEntity(w[i], r[i], where + " #" + std::to_string(i));
}

void ExpectSameEntity(const DwgEntity& w, const DwgEntity& r, const std::string& where) {
    // Returning early on different alternatives is what lets every branch below dereference the
    // get_if result on r without a null check.
    ASSERT_EQ(w.shape.index(), r.shape.index()) << where;
    EXPECT_EQ(w.common.layer, r.common.layer) << where;
    EXPECT_EQ(w.common.color, r.common.color) << where;
    EXPECT_EQ(w.common.lineType, r.common.lineType) << where;
    if (auto* a = std::get_if<DwgLine>(&w.shape)) {
        auto* b = std::get_if<DwgLine>(&r.shape);
        ExpectSame(a->p1, b->p1, where);
        ExpectSame(a->p2, b->p2, where);
    } else if (auto* a = std::get_if<DwgLwPolyline>(&w.shape)) {
        auto* b = std::get_if<DwgLwPolyline>(&r.shape);
        // The size check must come first, so b->points[i] stays in range in the loop.
        ASSERT_EQ(a->points.size(), b->points.size()) << where;
        for (std::size_t i = 0; i < a->points.size(); ++i) ExpectSame(a->points[i], b->points[i], where);
        EXPECT_EQ(a->width, b->width) << where;
        EXPECT_EQ(a->closed, b->closed) << where;
    } else if (auto* a = std::get_if<DwgCircle>(&w.shape)) {
        auto* b = std::get_if<DwgCircle>(&r.shape);
        ExpectSame(a->centre, b->centre, where);
        EXPECT_EQ(a->radius, b->radius) << where;
    } else if (auto* a = std::get_if<DwgArc>(&w.shape)) {
        auto* b = std::get_if<DwgArc>(&r.shape);
        ExpectSame(a->centre, b->centre, where);
        EXPECT_EQ(a->radius, b->radius) << where;
        EXPECT_EQ(a->startAngle, b->startAngle) << where;
        EXPECT_EQ(a->endAngle, b->endAngle) << where;
    } else if (auto* a = std::get_if<DwgText>(&w.shape)) {
        auto* b = std::get_if<DwgText>(&r.shape);
        EXPECT_EQ(a->text, b->text) << where;
        ExpectSame(a->position, b->position, where);
        // A text on its left baseline is placed by its position alone; the file keeps no second point.
        if (a->hAlign != 0 || a->vAlign != 0) ExpectSame(a->alignPoint, b->alignPoint, where);
        EXPECT_EQ(a->height, b->height) << where;
        EXPECT_EQ(a->rotation, b->rotation) << where;
        EXPECT_EQ(a->hAlign, b->hAlign) << where;
        EXPECT_EQ(a->vAlign, b->vAlign) << where;
        EXPECT_EQ(a->style, b->style) << where;
    } else if (auto* a = std::get_if<DwgSolid>(&w.shape)) {
        auto* b = std::get_if<DwgSolid>(&r.shape);
        // Corners are compared by index, so the same four points in another order fail.
        for (int i = 0; i < 4; ++i) ExpectSame(a->corners[i], b->corners[i], where);
    } else if (auto* a = std::get_if<DwgHatch>(&w.shape)) {
        auto* b = std::get_if<DwgHatch>(&r.shape);
        ASSERT_EQ(a->loops.size(), b->loops.size()) << where;
        for (std::size_t i = 0; i < a->loops.size(); ++i) {
            // Centre and radius are compared for every loop whatever isCircle says, so a loop made
            // of points must carry its unused centre and radius back unchanged too.
            EXPECT_EQ(a->loops[i].isCircle, b->loops[i].isCircle) << where;
            ExpectSame(a->loops[i].centre, b->loops[i].centre, where);
            EXPECT_EQ(a->loops[i].radius, b->loops[i].radius) << where;
            // Checked per loop before the inner loop indexes b's points.
            ASSERT_EQ(a->loops[i].points.size(), b->loops[i].points.size()) << where;
            for (std::size_t k = 0; k < a->loops[i].points.size(); ++k)
                ExpectSame(a->loops[i].points[k], b->loops[i].points[k], where);
        }
    } else if (auto* a = std::get_if<DwgInsert>(&w.shape)) {
        auto* b = std::get_if<DwgInsert>(&r.shape);
        EXPECT_EQ(a->block, b->block) << where;
        ExpectSame(a->position, b->position, where);
        EXPECT_EQ(a->scale, b->scale) << where;
        EXPECT_EQ(a->rotation, b->rotation) << where;
        EXPECT_EQ(a->columns, b->columns) << where;
        EXPECT_EQ(a->rows, b->rows) << where;
        EXPECT_EQ(a->columnSpacing, b->columnSpacing) << where;
        EXPECT_EQ(a->rowSpacing, b->rowSpacing) << where;
    } else if (auto* a = std::get_if<DwgDimension>(&w.shape)) {
        auto* b = std::get_if<DwgDimension>(&r.shape);
        EXPECT_EQ(a->kind, b->kind) << where;
        ExpectSame(a->defPoint, b->defPoint, where);
        ExpectSame(a->ext1, b->ext1, where);
        ExpectSame(a->ext2, b->ext2, where);
        ExpectSame(a->textPoint, b->textPoint, where);
        // The vertex is compared only for the two-line angular kind.
        if (a->kind == DwgDimKind::Angular2Line) ExpectSame(a->vertex, b->vertex, where);
        EXPECT_EQ(a->rotation, b->rotation) << where;
        EXPECT_EQ(a->text, b->text) << where;
        EXPECT_EQ(a->style, b->style) << where;
        // The suffix nests locations, so a failure reads like "model #2 graphics #0".
        ExpectSameEntities(a->graphics, b->graphics, where + " graphics");
    }
}

} // namespace vendrix::cadengine::dwg::testing
