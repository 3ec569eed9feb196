// Drawings built through the engine calls, checked on the model underneath.
#include "facade_fixture.h"

#include "cadengine/cad_api.h"
#include "cadengine/dimension.h"
#include "cadengine/queries.h"
#include "support/localidades.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vendrix;
using namespace vendrix::cadengine;

using vendrix::cadengine::testing_support::Facade;
using vendrix::cadengine::testing_support::kLin;

namespace {

// Restyle is given a cover of 2 and a first bar of 12.5, and the tables it builds are checked by
// their index and by pointer. A purge then removes them, and a restyle with the default arguments
// rebuilds them.
TEST_F(Facade, RestyleCreatesTheTablesWithTheirValues) {
    Restyle(2, 12.5);
    const Drawing& d = D();
    ASSERT_EQ(d.Layers().size(), 10u); // "0" and the nine
    EXPECT_EQ(d.Layers()[3]->name, "Camada Azul Escuro");
    EXPECT_EQ(d.Layers()[3]->color, 184);
    EXPECT_TRUE(d.Layers()[3]->locked);
    EXPECT_FALSE(d.Layers()[1]->locked);
    EXPECT_EQ(d.Layers()[9]->name, "Camada Magenta");
    EXPECT_EQ(d.Layers()[9]->lineType->name, "DASHED");
    // The comparison is by pointer: the layer holds the drawing's own continuous line type, not a
    // copy of it.
    EXPECT_EQ(d.Layers()[8]->lineType, d.Continuous());
    EXPECT_EQ(d.Layers()[8]->lineWeight, 20);
    // The two line types are the continuous one and the DASHED one read from kLin, which the
    // restyle also makes current.
    EXPECT_EQ(d.LineTypes().size(), 2u);
    EXPECT_EQ(d.current.lineType->name, "DASHED");
    ASSERT_NE(d.current.textStyle, nullptr);
    EXPECT_EQ(d.current.textStyle->name, "Texto");
    const DimStyle& el = *d.FindDimStyle("Elemento");
    EXPECT_EQ(el.linearDecimals, 2);
    // An angular precision of -1 sets no fixed count of places; the format table below shows -1
    // printing 12.5 as "12,5".
    EXPECT_EQ(el.angularDecimals, -1);
    EXPECT_TRUE(el.suppressLeadingZero && el.suppressTrailingZeros);
    EXPECT_EQ(el.arrows[2], ArrowKind::Oblique);
    EXPECT_EQ(d.FindDimStyle("Secao")->arrows[2], ArrowKind::ClosedFilled);
    EXPECT_DOUBLE_EQ(el.textHeight, 7.0);
    EXPECT_EQ(el.dimLineColor, 252);
    EXPECT_EQ(el.textColor, 7);
    // The dimension style refers to its text style by id, and that id matches the text style the
    // restyle made current.
    EXPECT_EQ(el.textStyleId, d.current.textStyle->id);
    EXPECT_DOUBLE_EQ(d.FindMlineStyle("Elemento")->elements[1].offset, -2.625);
    EXPECT_EQ(d.FindMlineStyle("Secao")->elements[1].color, 97);
    EXPECT_DOUBLE_EQ(d.FindMlineStyle("Secao")->elements[1].offset, -2);
    // A purge removes them all; the restyle makes them again.
    CadPurge(h, 0);
    // Only layer "0" is left after the purge.
    EXPECT_EQ(D().Layers().size(), 1u);
    EXPECT_EQ(D().FindDimStyle("Elemento"), nullptr);
    Restyle();
    EXPECT_EQ(D().Layers().size(), 10u);
}

TEST_F(Facade, LayerRolesAndTheMissingLayer) {
    Restyle();
    DefinirCamada(10);
    // Asking for the lowercase "dashed" finds the DASHED line type. The pointer is kept so later
    // roles can be seen to rescale this same object.
    LineType* dashed = D().FindLineType("dashed");
    // Role 10 sets the dashed scale to 7.
    EXPECT_DOUBLE_EQ(dashed->scale, 7.0);
    DefinirCamada(4);
    DefinirCamada(10); // asks for "Camada Tracejada": the layer stays "Camada Cinza"
    EXPECT_EQ(D().current.layer->name, "Camada Cinza");
    // The missing layer leaves the layer as it was, but the current line type still becomes the
    // dashed one.
    EXPECT_EQ(D().current.lineType, dashed);
    DefinirCamada(2);
    // Role 2 changes the scale on the same shared line type, so anything drawn with dashed now
    // uses 10.
    EXPECT_DOUBLE_EQ(dashed->scale, 10.0);
    EXPECT_EQ(D().current.layer->name, "Camada Magenta");
    DefinirCamada(5);
    // Code still draws on a locked layer.
    CadHandle l = CadAddLine(h, 0, 0, 0, 10, 0, 0);
    // A new line takes the current layer, here role 5's layer, whose restyle lock does not stop
    // the call.
    EXPECT_EQ(Ent(l)->layer->name, "Camada Azul Escuro");
    EXPECT_EQ(Ent(l)->lineType, D().Continuous());
    // The handle taken here is given back after role 7 to restore role 5's layer.
    CadHandle saved = CadGetCurLayer(h);
    DefinirCamada(7);
    CadSetCurLayer(h, saved);
    EXPECT_EQ(D().current.layer->name, "Camada Azul Escuro");
}

TEST_F(Facade, FolderlessLineTypeFileIsNotLookedForInTheCurrentFolder) {
    // A bare file name with no support folder set gives 0: the file is not looked for in the
    // process's current folder.
    EXPECT_EQ(CadAddLinetypeF(h, "dashed", "acad.lin"), 0);
    scope.engine().supportFolder = std::string(VENDRIX_SOURCE_DIR) + "/resources/Modelos/";
    // With a support folder set, the same bare name is found inside it.
    EXPECT_NE(CadAddLinetypeF(h, "dashed", "acad.lin"), 0);
    CadHandle again = CadAddLinetypeF(h, "dashed", kLin);
    // Loading a line type that is already in the drawing returns the same handle that selecting it
    // by name returns.
    EXPECT_EQ(again, CadSetCurLinetypeByName(h, "DASHED"));
    // A name the file does not hold gives 0.
    EXPECT_EQ(CadAddLinetypeF(h, "nosuch", kLin), 0);
}

TEST_F(Facade, HandlesZeroStaleAndOfTheWrongKindDoNothing) {
    CadHandle e = CadAddLine(h, 0, 0, 0, 1, 1, 0);
    CadEntityPutUserData(e, 42);
    EXPECT_EQ(CadEntityGetUserData(e), 42);
    CadHandle layer = CadGetCurLayer(h);
    // A layer handle given to an entity call is rejected and the call returns 0.
    EXPECT_EQ(CadEntityPutColor(layer, 3), 0); // a layer is not an entity
    EXPECT_EQ(CadEntityPutColor(0, 3), 0);
    EXPECT_EQ(CadAddLine(0, 0, 0, 0, 1, 1, 0), 0);
    CadPurge(h, 0);
    // After the purge the old entity handle is stale, so the getter reports 0 instead of 42.
    EXPECT_EQ(CadEntityGetUserData(e), 0);
    EXPECT_EQ(CadEntityPutColor(e, 3), 0);
    // The layer handle taken before the purge no longer works either.
    EXPECT_EQ(CadLayerPutLock(layer, 1), 0);
    CadHandle e2 = CadAddLine(h, 0, 0, 0, 1, 1, 0);
    // The new line gets a fresh handle with no user data, and entity ids start again at 1.
    EXPECT_NE(e2, e);
    EXPECT_EQ(CadEntityGetUserData(e2), 0);
    EXPECT_EQ(Ent(e2)->id, 1);
    CadDelete(h);
    // Deleting the drawing makes both its entity handles and its own handle dead, so later calls
    // return 0.
    EXPECT_EQ(CadEntityGetType(e2), 0);
    EXPECT_EQ(CadAddLine(h, 0, 0, 0, 1, 1, 0), 0);
    EXPECT_EQ(CadGetFirstEntity(h), 0);
}

TEST_F(Facade, TheSameObjectKeepsItsHandle) {
    CadHandle e = CadAddCircle(h, 0, 0, 0, 5);
    // The handle returned when the circle is added is the same one the walk and the lookup by id
    // give back.
    EXPECT_EQ(CadGetFirstEntity(h), e);
    EXPECT_EQ(CadGetEntityByID(h, 1), e);
    EXPECT_EQ(CadGetCurLayer(h), CadGetCurLayer(h));
}

TEST_F(Facade, WalkErasingInsertsAsItGoes) {
    CadHandle b = CadAddBlock(h, "Ponto", 0, 0, 0);
    CadHandle c = CadAddCircle(h, 0, 0, 0, 2);
    CadAddHatchPath(c);
    CadHandle hatch = CadAddHatch(h, "hatches.pat", "", 2, 0);
    // The circle and its hatch move into the block and leave the drawing's entity list.
    CadBlockAddEntity(b, c);
    CadBlockAddEntity(b, hatch);
    int id = CadBlockGetID(b);
    CadHandle axis = CadAddLine(h, 0, 0, 0, 0, 500, 0);
    CadHandle i1 = CadAddInsBlock(h, id, 0, 0, 0, 1, 0);
    CadHandle i2 = CadAddInsBlock(h, id, 1000, 0, 0, 1, 0);
    CadHandle tie = CadAddLine(h, 6, 0, 0, 994, 0, 0);
    // An insert reports type 6, and a line or circle reports another type, so the walk below
    // erases only i1 and i2.
    EXPECT_EQ(CadEntityGetType(i1), 6);
    EXPECT_NE(CadEntityGetType(axis), 6);
    EXPECT_NE(CadEntityGetType(c), 6);
    int erased = 0;
    // The walk asks for the entity after one it has just erased, and still reaches the next insert
    // and the tie.
    for (CadHandle e = CadGetFirstEntity(h); e > 0; e = CadGetNextEntity(h, e))
        if (CadEntityGetType(e) == 6) erased += CadEntityErase(e, 1);
    EXPECT_EQ(erased, 2);
    std::vector<CadHandle> left;
    for (CadHandle e = CadGetFirstEntity(h); e > 0; e = CadGetNextEntity(h, e)) left.push_back(e);
    EXPECT_EQ(left, (std::vector<CadHandle>{axis, tie}));
    // The erased insert's handle is dead.
    EXPECT_EQ(CadEntityGetType(i2), 0);
}

TEST_F(Facade, BlocksInsertsExtentsAndPick) {
    CadHandle b = CadAddBlock(h, "FVEB", 0, 0, 0);
    CadHandle shaft = CadAddLine(h, 0, 0, 0, 0, 10, 0);
    CadEntityPutColor(shaft, 184);
    CadBlockAddEntity(b, shaft);
    EXPECT_EQ(CadGetFirstEntity(h), 0); // the entity left the drawing for the block
    int id = CadBlockGetID(b);
    // The row insert is at scale 2 with 4 columns spaced 100, so copies of the 0..10 shaft stand
    // at x 0, 100, 200 and 300 with y 0..20. The col insert has 3 rows spaced -40, so its copies
    // span y 0..10, -40..-30 and -80..-70 at x -50.
    CadHandle row = CadAddInsBlockM(h, id, 0, 0, 0, 2.0, 0, 4, 1, 100, 0);
    CadHandle col = CadAddInsBlockM(h, id, -50, 0, 0, 1.0, 0, 1, 3, 0, -40);
    EXPECT_EQ(CadAddInsBlock(h, id + 100, 0, 0, 0, 1, 0), 0); // an unknown id makes nothing
    // Right 300 and top 20 come from the row; bottom -80 and left -50 come from col's last row.
    EXPECT_NEAR(CadGetExtentRight(h), 300, 1e-9);
    EXPECT_NEAR(CadGetExtentTop(h), 20, 1e-9);
    EXPECT_NEAR(CadGetExtentBottom(h), -80, 1e-9);
    EXPECT_NEAR(CadGetExtentLeft(h), -50, 1e-9);
    double l, bt, r, t;
    CadGetExtentRect(h, l, bt, r, t);
    EXPECT_DOUBLE_EQ(bt, -80);
    Drawing& d = D();
    d.cursor = {200.2, 15};
    d.cursorValid = true;
    d.pickTolerance = 0.5;
    // The point (200.2, 15) is 0.2 from row's third copy, which is within the 0.5 tolerance.
    EXPECT_EQ(CadGetEntityByCursor(h), row);
    d.cursor = {-50, -75};
    // The point (-50, -75) lies on col's third copy.
    EXPECT_EQ(CadGetEntityByCursor(h), col);
    d.cursor = {-25, -75};
    // The point (-25, -75) is 25 from the nearest shaft, so nothing is picked.
    EXPECT_EQ(CadGetEntityByCursor(h), 0);
}

TEST_F(Facade, FrameSheetMirrorOfTheInsertsAtTheOrigin) {
    CadHandle bp = CadAddBlock(h, "Pilar", 0, 0, 0);
    CadBlockAddEntity(bp, Polyline({{-15, -100}, {15, -100}, {15, 500}, {-15, 500}}, 1));
    CadHandle bv = CadAddBlock(h, "Viga", 0, 0, 0);
    CadBlockAddEntity(bv, Polyline({{0, 500}, {500, 500}, {500, 530}, {0, 530}}, 1));
    CadHandle pilar = CadAddInsBlock(h, CadBlockGetID(bp), 0, 0, 0, 1.0, 0);
    CadHandle viga = CadAddInsBlock(h, CadBlockGetID(bv), 0, 0, 0, 1.0, 0.1);
    // The beam is rotated by 0.1, so its left edge is measured after insertion, not taken from the
    // block.
    double xr = CadGetExtentRight(h);
    double vigaLeft = EntityExtents(D(), *Ent(viga)).minX;
    CadSelClear(h);
    // Both inserts stand at the origin, so the search within 200 of it selects the two of them.
    CadSelectByDist(h, 0, 0, 0, 200.0, 1, 1);
    ASSERT_EQ(D().selection.size(), 2u);
    // The mirror line runs through (xr, 0) and (xr, -100), so it is vertical at x = xr, and each x
    // maps to 2 xr - x.
    CadSelMirror(h, xr, 0, 0, xr, -100.0, 0);
    // The column now stands at 2 xr, spanning 2 xr - 15 .. 2 xr + 15.
    Box bx = EntityExtents(D(), *Ent(pilar));
    EXPECT_NEAR(bx.minX, 2 * xr - 15, 1e-9);
    EXPECT_NEAR(bx.maxX, 2 * xr + 15, 1e-9);
    // The beam's left edge becomes its right edge at 2 xr - vigaLeft.
    EXPECT_NEAR(EntityExtents(D(), *Ent(viga)).maxX, 2 * xr - vigaLeft, 1e-9);
}

TEST_F(Facade, DimensionsMeasureThroughTheStyleOrShowFixedText) {
    Restyle();
    CadHandle el = CadSetCurDimStyleByName(h, "Elemento");
    CadAddDimPoint(0, 0, -500, 0);
    CadAddDimPoint(1, 1000, -500, 0);
    CadAddDimPoint(2, 0, -520, 0);
    // Kind 1 measures along x: the points are 1000 apart, and the third point places the dimension
    // line at y -520.
    CadHandle span = CadAddDim(h, 1);
    EXPECT_EQ(DimensionText(*Ent(span)->As<DimensionGeom>()), "1000");
    CadAddDimPoint(0, 0, 0, 0);
    CadAddDimPoint(1, 30, 12.5, 0);
    CadAddDimPoint(2, -20, 0, 0);
    // With the line point at x -20, kind 2 measures along y: from 0 to 12.5 gives 12,5.
    CadHandle v = CadAddDim(h, 2);
    EXPECT_EQ(DimensionText(*Ent(v)->As<DimensionGeom>()), "12,5");
    CadHandle a = CadAddDim(h, 3); // the points stay pending
    // Kind 3 measures the straight distance between the same points: the square root of 30² +
    // 12.5² is 32.5.
    EXPECT_EQ(DimensionText(*Ent(a)->As<DimensionGeom>()), "32,5");
    // Lengths of the restyled drawings show two decimals at most.
    CadAddDimPoint(0, 0, 0, 0);
    CadAddDimPoint(1, 799.0136, 0, 0);
    CadAddDimPoint(2, 0, -20, 0);
    // The length 799.0136 is cut to two places, 799,01.
    EXPECT_EQ(DimensionText(*Ent(CadAddDim(h, 1))->As<DimensionGeom>()), "799,01");
    // The sheet's restyle applies to every dimension of the style.
    CadDimStylePutPrecision(el, 0, 0);
    CadDimStylePutRound(el, 1.0);
    // Changing precision and rounding on the style changes the text of the dimension that already
    // exists.
    EXPECT_EQ(DimensionText(*Ent(v)->As<DimensionGeom>()), "12"); // 12.5 rounds to 12 (even)
    CadDimPutText(v, "M01");
    // Fixed text replaces the measurement.
    EXPECT_EQ(DimensionText(*Ent(v)->As<DimensionGeom>()), "M01");
    // Angular: legs, vertex, arc point, then the text point moved.
    CadAddDimPoint(0, 10, 0, 0);
    CadAddDimPoint(1, 0, 10, 0);
    CadAddDimPoint(2, 0, 0, 0);
    CadAddDimPoint(3, 5, 5, 0);
    CadHandle ang = CadAddDim(h, 7);
    // The legs run along x and y from the vertex at (0,0), so the angle is 90.
    EXPECT_NEAR(DimensionMeasurement(*Ent(ang)->As<DimensionGeom>()), 90, 1e-9);
    EXPECT_EQ(DimensionText(*Ent(ang)->As<DimensionGeom>()), "90\xC2\xB0");
    EXPECT_FALSE(Ent(ang)->As<DimensionGeom>()->hasTextPoint);
    CadDimPutPoint(ang, 4, 20, 20, 0);
    // Point index 4 is the text point. Setting it moves the text to x 20.
    EXPECT_NEAR(DimensionTextPoint(D(), *Ent(ang)->As<DimensionGeom>()).x, 20, 1e-9);
    EXPECT_EQ(CadAddDim(h, 4), 0); // no such kind
}

// One case of the table: the precision, whether leading and trailing zeros are suppressed, the
// rounding step (0 for none), the value, and the expected text.
struct FormatRow {
    int decimals;
    bool lead, trail;
    double round;
    double value;
    const char* text;
};

TEST(DimensionFormat, TableOfValues) {
    FormatRow rows[] = {
        {-1, true, true, 0, 12.5, "12,5"},   {-1, true, true, 0, 0.5, ",5"},     {-1, false, false, 0, 0.5, "0,5"},
        {-1, true, true, 0, 83.78241, "83,7824"}, {2, false, false, 0, 2.5, "2,50"}, {2, false, true, 0, 2.5, "2,5"},
        {0, true, true, 1.0, 262.5, "262"},  {0, true, true, 1.0, 263.5, "264"},  {0, true, true, 5.0, 263, "265"},
        {2, true, true, 0, 3.0, "3"},         {-1, true, true, 0, -0.25, "-,25"}, {0, true, true, 0, 1000, "1000"},
    };
    // The user's decimal comma changes nothing: the program places its own separator.
    vendrix::teste::EmCadaLocalidade([&] {
        for (const FormatRow& r : rows) {
            DimStyle s;
            s.linearDecimals = r.decimals;
            s.suppressLeadingZero = r.lead;
            s.suppressTrailingZeros = r.trail;
            s.round = r.round;
            // The value is streamed into the failure message so the failing row can be found.
            EXPECT_EQ(FormatDimensionValue(s, r.value, false), r.text) << r.value;
        }
    });
}

TEST_F(Facade, DimensionPartsFollowTheStyle) {
    Restyle();
    CadSetCurDimStyleByName(h, "Secao");
    CadAddDimPoint(0, 0, 0, 0);
    CadAddDimPoint(1, 20, 0, 0);
    CadAddDimPoint(2, 0, -2, 0);
    CadHandle dim = CadAddDim(h, 1);
    // The parts are drawn from the Secao style: the first part is the first extension line and the
    // last is the text, and the checks below depend on that order.
    std::vector<Entity> parts = DimensionParts(D(), *Ent(dim));
    ASSERT_FALSE(parts.empty());
    const Entity& ext = parts[0]; // first extension line: from 0.5 below the point to 0.5 past the line
    EXPECT_NEAR(ext.As<LineGeom>()->p1.y, -0.5, 1e-9);
    EXPECT_NEAR(ext.As<LineGeom>()->p2.y, -2.5, 1e-9);
    EXPECT_EQ(ext.color, 252);
    const TextGeom* text = parts.back().As<TextGeom>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "20");
    // The Secao text height is 1, where the Elemento one is 7.
    EXPECT_DOUBLE_EQ(text->height, 1.0);
    EXPECT_EQ(parts.back().color, 7);
    EXPECT_EQ(text->style, D().FindTextStyle("Texto"));
    // The dimension line is at y -2, so text above it has y greater than -2.
    EXPECT_GT(text->position.y, -2.0); // above the dimension line
}

TEST_F(Facade, EntityCallsTableOfResults) {
    CadSetTextHeight(h, 10.0);
    CadSetTextAlign(h, 4);
    CadHandle t = CadAddText(h, "Peso 12 kg.", 5, 6, 0);
    const TextGeom* tg = Ent(t)->As<TextGeom>();
    EXPECT_DOUBLE_EQ(tg->height, 10.0);
    EXPECT_EQ(tg->alignment, 5); // the middle of the text: centre-middle of the model's grid
    CadHandle t2 = CadAddText2(h, "kgf/m.", 0, 0, 0, 1, 20, 1.0, kPi / 2, 0.0);
    // The angle given to CadAddText2 is stored unchanged, in radians.
    EXPECT_NEAR(Ent(t2)->As<TextGeom>()->angle, kPi / 2, 1e-12);
    CadSetAngleUnit(0);
    // Under angle unit 0, the 270 is read in degrees; the arc stores it as 3π/2 radians.
    CadHandle arc = CadAddArc(h, 0, 0, 0, 10, 0, 270);
    CadSetAngleUnit(3);
    EXPECT_NEAR(Ent(arc)->As<ArcGeom>()->endAngle, 3 * kPi / 2, 1e-12);
    CadHandle bar = Polyline({{0, 0}, {30, 0}, {30, 40}});
    // A width of 0.25 is set as 2.5 / 10 and read back multiplied by 10.
    CadPlinePutWidth(bar, 2.5 / 10);
    CadEntityPutUserData(bar, 1);
    CadEntityPutColor(bar, 1);
    EXPECT_DOUBLE_EQ(CadPlineGetWidth(bar) * 10, 2.5);
    // The two segments are 30 and 40 long, 70 in all.
    EXPECT_DOUBLE_EQ(CadPlineGetLength(bar), 70);
    EXPECT_EQ(CadPlineGetNumVers(bar), 3);
    double x, y, z;
    // Vertex indices start at 0: index 2 is (30, 40), and index 3 is past the three vertices, so
    // the call returns 0.
    EXPECT_EQ(CadPlineGetVer(bar, 2, x, y, z), 1);
    EXPECT_DOUBLE_EQ(y, 40);
    EXPECT_EQ(CadPlineGetVer(bar, 3, x, y, z), 0);
    CadHandle copy = CadEntityCopy(bar);
    // The copy takes the next id and keeps the width, user data and color of the bar.
    EXPECT_EQ(Ent(copy)->id, Ent(bar)->id + 1);
    EXPECT_DOUBLE_EQ(CadPlineGetWidth(copy), 0.25);
    EXPECT_EQ(CadEntityGetUserData(copy), 1);
    EXPECT_EQ(Ent(copy)->color, 1);
    CadEntityMove(copy, 100, 0, 0);
    CadPlineGetVer(copy, 0, x, y, z);
    EXPECT_DOUBLE_EQ(x, 100);
    CadHandle line = CadAddLine(h, 1, 2, 0, 3, 4, 0);
    // Each coordinate is weighted by a power of ten so one sum checks all four: 1 + 2·10 + 3·100 +
    // 4·1000.
    EXPECT_DOUBLE_EQ(CadLineGetX1(line) + CadLineGetY1(line) * 10 + CadLineGetX2(line) * 100 + CadLineGetY2(line) * 1000,
                     1 + 20 + 300 + 4000);
    // Asking a plain line for a polyline width gives 0.
    EXPECT_DOUBLE_EQ(CadPlineGetWidth(line), 0);
    CadEntityMirror(line, 0, 0, 0, 0, 10, 0);
    // Mirroring across the y axis sends x1 from 1 to -1.
    EXPECT_DOUBLE_EQ(CadLineGetX1(line), -1);
    CadEntityPutLocked(line, 1);
    EXPECT_TRUE(Ent(line)->locked);
    CadClearVertices();
    CadAddVertex(0, 0, 0);
    CadAddVertex(0, 10, 0);
    CadAddVertex(10, 10, 0);
    CadSetCurMlineStyleByName(h, "none"); // unknown: the multiline has the plain style
    // The three vertices are taken from the pending list, which CadClearVertices emptied first.
    CadHandle ml = CadAddMline(h, 1);
    EXPECT_TRUE(Ent(ml)->As<MlineGeom>()->closed);
}

TEST_F(Facade, SelectionExplodeJoinAndTrimThroughTheCalls) {
    CadHandle bar = Polyline({{0, 0}, {100, 0}, {100, 50}});
    CadEntityPutUserData(bar, 2);
    CadSelClear(h);
    CadSelectEntity(h, bar, 1);
    // Exploding the three-vertex bar gives two lines.
    EXPECT_EQ(CadSelExplode(h), 2);
    CadSelectByDist(h, 0, 0, 0, 2.0, 1, 1);
    CadSelectByDist(h, 100, 50, 0, 2.0, 1, 1);
    // Joining the two selected lines within 1.0 makes a new polyline that keeps user data 2. It
    // gets id 4, after the bar (1) and the two lines (2, 3).
    CadHandle joined = CadSelJoin(h, 1.0);
    EXPECT_EQ(CadPlineGetNumVers(joined), 3);
    EXPECT_EQ(CadEntityGetUserData(joined), 2);
    EXPECT_EQ(Ent(joined)->id, 4);
    CadHandle cut = CadAddCircle(h, 100, 0, 0, 10);
    CadAddEdge(cut);
    // The circle at (100,0) with radius 10 is the cutting edge. Trimming at (100, 2) leaves a
    // polyline of two vertices.
    EXPECT_EQ(CadEntityTrim(joined, 100, 2), 1);
    EXPECT_EQ(CadPlineGetNumVers(joined), 2);
    CadEntityErase(cut, 1);
    CadHandle wall = CadAddLine(h, 200, -10, 0, 200, 10, 0);
    CadAddEdge(wall);
    // The pick at (85, 0) carries the end of that piece to the wall at x = 200.
    EXPECT_EQ(CadEntityExtend(joined, 85, 0), 1);
    double x, y, z;
    CadPlineGetVer(joined, 1, x, y, z);
    EXPECT_DOUBLE_EQ(x, 200);
    CadSelClear(h);
    CadSelectByDist(h, 0, 0, 0, 4000, -1, -1);
    CadSelRotate(h, 0, 0, 0, kPi / 2);
    CadPlineGetVer(joined, 1, x, y, z);
    // A quarter turn about the origin takes (200, 0) to (0, 200).
    EXPECT_NEAR(y, 200, 1e-9);
}

// Records each view backend call as a line of text, so the test can check their order.
class RecordingView : public ViewBackend {
public:
    std::vector<std::string> calls;
    void WindowCreated(CadHandle, const WindowRecord& r) override { calls.push_back("create " + std::to_string(r.style)); }
    void WindowResized(CadHandle, const WindowRecord& r) override { calls.push_back("resize " + std::to_string(r.width)); }
    void WindowRedraw(CadHandle) override { calls.push_back("redraw"); }
    void WindowDestroyed(CadHandle) override { calls.push_back("destroy"); }
    void DrawingChanged(CadHandle) override { calls.push_back("changed"); }
    void Execute(CadHandle, CadHandle, int c) override { calls.push_back("execute " + std::to_string(c)); }
};

TEST_F(Facade, EngineWideSettingsAndTheViewBackend) {
    RecordingView view;
    scope.engine().view = &view;
    CadSetColor(0, CadRGB(0, 0, 0));
    CadSetColor(261, CadRGB(255, 255, 0));
    CadSetParam(40, 2);
    CadSetMsgTitle("Vendrix");
    CadMenuClear(3);
    CadMenuAdd(3, "Repetir ", 913);
    CadMenuAdd(3, "-", 0);
    CadSetString(5301, "Imprimir");
    CadSetString(3002, "Cancelar");
    CadSetDefaultFont("/prog/Fonts/Stylus bt.vcf");
    int clicks = 0;
    // The handler counts only mouse-down events for this drawing.
    CadOnEventMouseDown([&](CadHandle d, int, int, int, int, double, double, double) { clicks += d == h; });
    Engine& eng = scope.engine();
    EXPECT_EQ(eng.palette.Get(261), MakeColorRef(255, 255, 0));
    EXPECT_EQ(eng.params[40], 2);
    ASSERT_EQ(eng.menus[3].size(), 2u);
    EXPECT_EQ(eng.menus[3][0].text, "Repetir ");
    EXPECT_EQ(eng.strings[5301], "Imprimir");
    // The stored handler is called directly to show that registering it kept the lambda.
    eng.handlers.mouseDown(h, 1, 0, 10, 10, 0, 0, 0);
    EXPECT_EQ(clicks, 1);
    CadHandle w = CadWndCreate(h, nullptr, 3, 0, 0, 640, 480);
    EXPECT_EQ(CadGetWindow(h), w);
    CadWndResize(w, 0, 0, 800, 600);
    CadExecute(h, w, 102);
    // CadRegen reports a drawing change and no redraw, as the expected call list shows.
    CadRegen(h);
    EXPECT_EQ(eng.GetWindow(w)->lastCommand, 102);
    CadPrintPutOrient(2);
    CadPrintPutRect(-10, -20, 30, 40);
    CadPrintPutScale(0);
    CadPrintPutOffset(3, 3);
    CadPrintAtCenter(1);
    EXPECT_EQ(eng.print.orientation, 2);
    EXPECT_DOUBLE_EQ(eng.print.bottom, -20);
    EXPECT_TRUE(eng.print.atCentre);
    CadDelete(h);
    // Deleting the drawing destroys its window, so it has no window left.
    EXPECT_EQ(CadGetWindow(h), 0);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"create 3", "resize 800", "execute 102", "changed", "destroy"}));
    // The view is local to this test, so it is detached before it goes out of scope.
    scope.engine().view = nullptr;
}

} // namespace
