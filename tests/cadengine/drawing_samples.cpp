// The sample drawings of the tests; they restyle and choose layers through the program's own code.
#include "drawing_samples.h"

#include "cad/estilos_desenho.h"
#include "cadengine/engine.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vendrix::cadengine::samples {

namespace {

// Clears the shared vertex list first so vertices queued by an earlier call do not end up in this
// polyline; each point goes in at z 0 and the polyline is built from exactly the list given.
CadHandle Poly(CadHandle h, std::initializer_list<std::pair<double, double>> pts, int closed) {
    CadClearVertices();
    for (auto [x, y] : pts) CadAddVertex(x, y, 0);
    return CadAddPolyline(h, 0, closed);
}

} // namespace

// Tables are made first (layers, text style, line type, dimension and multiline styles) because
// the entity calls below pick them up by name or as the current setting.
void BuildSample(CadHandle h, const std::string& linFile) {
    // Making "Continuous" current is also how its handle is obtained; the first three layers take
    // it as their line type.
    CadHandle cont = CadSetCurLinetypeByName(h, "Continuous");
    CadAddLayer(h, "Camada Cinza", 9, cont, 20);
    // CadAddLayer's result is locked directly, so "Camada Azul Escuro" is locked before anything
    // is drawn on it.
    CadLayerPutLock(CadAddLayer(h, "Camada Azul Escuro", 184, cont, 20), 1);
    CadAddLayer(h, "Camada Preta", 7, cont, 20);
    CadHandle ts = CadAddTStyle(h, "Texto", "Fonts/Stylus bt.vcf");
    CadSetCurTStyle(h, ts);
    // The "dashed" line type is read from `linFile`, then made current to get its handle for the
    // scale and for the magenta layer.
    CadAddLinetypeF(h, "dashed", linFile);
    CadHandle dashed = CadSetCurLinetypeByName(h, "dashed");
    CadLinetypePutScale(dashed, 10.0);
    CadAddLayer(h, "Camada Magenta", 6, dashed, 20);
    CadHandle ds = CadAddDimStyle(h, "Elemento");
    CadDimStylePutPrecision(ds, -1, 2);
    CadDimStylePutZeroSup(ds, 1, 1);
    CadDimStylePutArrow(ds, 4, 5);
    CadDimStylePutArrow(ds, 5, 5);
    CadDimStylePutArrowSize(ds, 2.0);
    CadDimStylePutColor(ds, 1, 252);
    CadDimStylePutColor(ds, 2, 252);
    CadDimStylePutColor(ds, 3, 7);
    CadDimStylePutTextHeight(ds, 7.0);
    CadDimStylePutTextPlace(ds, 9);
    // The dimension style refers to the text style by its ID, taken from the handle `ts`, not by
    // the handle itself.
    CadDimStylePutTextStyleID(ds, CadTStyleGetID(ts));
    // Two multiline elements: element 0 on the path (offset 0) and element 1 at offset -2.5, with
    // colours 7 and 5.
    CadHandle ms = CadAddMlineStyle(h, "Elemento");
    CadMlineStylePutColor(ms, 0, 7);
    CadMlineStylePutColor(ms, 1, 5);
    CadMlineStylePutOffset(ms, 0, 0);
    CadMlineStylePutOffset(ms, 1, -2.5);

    CadSetCurLinetypeByName(h, "Continuous");
    CadSetCurLayerByName(h, "Camada Preta");
    CadHandle l = CadAddLine(h, 10, 20, 0, 110, 20, 0); // id 1
    CadEntityPutUserData(l, 3);
    // Open three-vertex bar, 300 long and 40 high, which the dimensions below measure; given
    // width, user data 1 and colour 1.
    CadHandle bar = Poly(h, {{0, 0}, {300, 0}, {300, 40}}, 0);
    CadPlinePutWidth(bar, 1.25);
    CadEntityPutUserData(bar, 1);
    CadEntityPutColor(bar, 1);
    Poly(h, {{0, -100}, {50, -100}, {50, -60}, {0, -60}}, 1);
    CadEntityPutLocked(CadAddCircle(h, 400, 0, 0, 15), 1);
    CadAddArc(h, 400, 100, 0, 20, 0.5, 2.5);
    CadSetTextHeight(h, 10.0);
    CadAddText(h, "Fôrma Viga : ação", 0, 200, 0);
    CadAddText2(h, "F \xE2\x89\xA5 5 kgf/m.", 100, 250, 0, 4, 7.0, 1.0, 0.3, 0.0);
    // The circle is queued as the hatch boundary before CadAddHatch, which fills it.
    CadHandle c = CadAddCircle(h, 500, 0, 0, 2);
    CadAddHatchPath(c);
    CadAddHatch(h, "hatches.pat", "", 1, 0);

    // Each dimension reads indexed points from a shared list that is never cleared, so each one
    // sets every index it needs: kind 1 measures (0,0) to (300,0) with its line at y = -20, kind 2
    // measures (300,0) to (300,40) at x = 320.
    CadSetCurLayerByName(h, "Camada Cinza");
    CadSetCurDimStyleByName(h, "Elemento");
    CadAddDimPoint(0, 0, 0, 0);
    CadAddDimPoint(1, 300, 0, 0);
    CadAddDimPoint(2, 0, -20, 0);
    CadAddDim(h, 1);
    CadAddDimPoint(0, 300, 0, 0);
    CadAddDimPoint(1, 300, 40, 0);
    CadAddDimPoint(2, 320, 0, 0);
    CadAddDim(h, 2);
    CadAddDimPoint(0, 0, 0, 0);
    CadAddDimPoint(1, 300, 40, 0);
    CadAddDimPoint(2, 0, 30, 0);
    // The fixed text "M01" replaces the measured value of the kind 3 dimension from (0,0) to
    // (300,40).
    CadDimPutText(CadAddDim(h, 3), "M01");
    // Kind 7 takes five points, so indices 3 and 4 are set here as well.
    CadAddDimPoint(0, 50, 0, 0);
    CadAddDimPoint(1, 0, 50, 0);
    CadAddDimPoint(2, 0, 0, 0);
    CadAddDimPoint(3, 30, 30, 0);
    CadAddDimPoint(4, 45, 45, 0);
    CadAddDim(h, 7);

    CadSetCurLayerByName(h, "Camada Preta");
    // The "Elemento" multiline style becomes current before the vertices are queued, so the
    // multiline uses its offsets 0 and -2.5.
    CadSetCurMlineStyleByName(h, "Elemento");
    CadClearVertices();
    for (auto [x, y] : {std::pair{600.0, 0.0}, {600.0, 60.0}, {640.0, 60.0}, {640.0, 0.0}}) CadAddVertex(x, y, 0);
    CadAddMline(h, 1);

    // The shaft (0,0)-(0,20) and the head with its tip at (0,20) are drawn first and then added to
    // the block, which has its base point at the origin.
    CadHandle blk = CadAddBlock(h, "FVEB", 0, 0, 0);
    CadHandle shaft = CadAddLine(h, 0, 0, 0, 0, 20, 0);
    CadEntityPutColor(shaft, 184);
    CadHandle head = Poly(h, {{-2, 16}, {0, 20}, {2, 16}}, 0);
    CadBlockAddEntity(blk, shaft);
    CadBlockAddEntity(blk, head);
    int id = CadBlockGetID(blk);
    // The inserts go on the layer locked at the top, and the first insert is also locked by
    // itself.
    CadSetCurLayerByName(h, "Camada Azul Escuro");
    CadEntityPutLocked(CadAddInsBlock(h, id, 700, 0, 0, 1.5, 0.2), 1);
    // One insert call repeats the block with counts 4 and 2 and spacings 25 and -40, starting at
    // (800,0).
    CadAddInsBlockM(h, id, 800, 0, 0, 1.0, 0, 4, 2, 25, -40);

    // Both the line type and the layer are set, so this line is dashed through the current line
    // type as well as on a dashed layer.
    CadSetCurLinetypeByName(h, "dashed");
    CadSetCurLayerByName(h, "Camada Magenta");
    CadAddLine(h, 0, 300, 0, 200, 300, 0);
}


// Converts the role to the 16-bit type and swaps the argument order to match the program's own
// function.
void DefinirCamada(CadHandle h, int role) { vendrix::DefinirCamada(static_cast<std::int16_t>(role), h); }

void Restyle(CadHandle h, const std::string& linFile, double cobrimento, double ferro1) {
    // The program finds its line-type file among its model files, the engine's support folder.
    CurrentEngine().supportFolder = std::filesystem::path(linFile).parent_path().string() + "/";
    FonteEstilos fonte{cobrimento, ferro1, 0};
    // Cover and main bar values go to the program's style builder, which creates the layers and
    // styles the later parts select by name.
    CriarEstilosDesenho(h, fonte);
}

namespace {

// Numbers the points 0, 1, 2… in order; any higher index keeps whatever value was set before the
// call.
CadHandle Dim(CadHandle h, int kind, std::initializer_list<std::pair<double, double>> pts) {
    int k = 0;
    for (auto [x, y] : pts) CadAddDimPoint(k++, x, y, 0);
    return CadAddDim(h, kind);
}

// A block made of the entities, inserted at the origin; returns the insert.
CadHandle BlockAtOrigin(CadHandle h, const char* name, std::initializer_list<CadHandle> entities, double angle,
                        std::int32_t* id = nullptr) {
    CadHandle b = CadAddBlock(h, name, 0, 0, 0);
    for (CadHandle e : entities) CadBlockAddEntity(b, e);
    // The ID is handed back only when asked for, so the caller can insert the same block again
    // later.
    if (id) *id = CadBlockGetID(b);
    return CadAddInsBlock(h, CadBlockGetID(b), 0, 0, 0, 1.0, angle);
}

// The slope of the roof: 1 in 5.
const double kSlope = 0.19739556;

// Frame sheet: column and beam blocks at the origin, the right half mirrored over the ridge.
void FrameSheet(CadHandle h) {
    DefinirCamada(h, 1);
    std::int32_t blocoPilar = 0, blocoViga = 0;
    // The column is a closed 30 by 600 outline; the line at y = -500 crosses it inside the "Pilar"
    // block.
    CadHandle col = Poly(h, {{-15, 0}, {15, 0}, {15, -600}, {-15, -600}}, 1);
    CadEntityPutColor(col, 7);
    BlockAtOrigin(h, "Pilar", {col, CadAddLine(h, -15, -500, 0, 15, -500, 0)}, 0, &blocoPilar);
    DefinirCamada(h, 4);
    // Closed beam outline, 500 long, 60 deep at x = 0 and 40 deep at x = 500; the block is
    // inserted turned by kSlope.
    CadHandle beam = Poly(h, {{0, 0}, {500, 0}, {500, 40}, {0, 60}}, 1);
    DefinirCamada(h, 10);
    CadHandle eave = CadAddLine(h, 0, 60, 0, 0, 0, 0);
    CadEntityPutColor(eave, 252);
    BlockAtOrigin(h, "Viga", {beam, eave, 0}, kSlope, &blocoViga);
    // The drawing is regenerated before its right extent is read, and that extent `xr` becomes the
    // mirror axis.
    CadRegen(h);
    double xr = CadGetExtentRight(h);
    CadSelClear(h);
    CadSelectByDist(h, 0, 0, 0, 200.0, 1, 1);
    // Both mirror points have x = xr, so the axis is the vertical line through the right extent.
    CadSelMirror(h, xr, 0, 0, xr, -100.0, 0);
    CadAddInsBlock(h, blocoPilar, 0, 0, 0, 1.0, 0);
    CadAddInsBlock(h, blocoViga, 0, 0, 0, 1.0, kSlope);
    // Ground line running 70 past each end of the doubled span; for example, xr = 500 gives -70 to
    // 1070.
    CadEntityPutColor(CadAddLine(h, -70, -500, 0, 2 * xr + 70, -500, 0), 252);
    // The tie runs between the inner faces of the two columns, at 15 and 2·xr - 15.
    CadHandle tie = Poly(h, {{15, -20}, {2 * xr - 15, -20}}, 0);
    CadPlinePutWidth(tie, 1.6);
    CadEntityPutColor(tie, 7);
    // The current dimension style is changed in place (text 9, rounding 1, precision 0), so both
    // dimensions below use the new values.
    CadHandle el = CadSetCurDimStyleByName(h, "Elemento");
    CadDimStylePutTextHeight(el, 9.0);
    CadDimStylePutZeroSup(el, 1, 1);
    CadDimStylePutRound(el, 1.0);
    CadDimStylePutPrecision(el, 0, 0);
    CadDimStylePutTextPlace(el, 5);
    // Column height from 0 to -500 placed at x = -20, then the full span 0 to 2·xr placed at y =
    // -620.
    Dim(h, 2, {{0, 0}, {0, -500}, {-20, 0}});
    Dim(h, 1, {{0, -600}, {2 * xr, -600}, {0, -620}});
    DefinirCamada(h, 6);
    CadSetTextHeight(h, 10.0);
    CadAddText(h, "Descrição Obra : Galpão São João", 100, -420, 0);
    DefinirCamada(h, 9);
    CadAddText(h, "Coef. Segurança: 1,25 Abaixo do coef. estipulado: 1,5", 450, -560, 0);
}

// Diagram view: support blocks with a filled dot, locked inserts, load-arrow rows and texts.
void DiagramView(CadHandle h) {
    DefinirCamada(h, 5);
    CadHandle ground = CadAddLine(h, -20, 0, 0, 20, 0, 0);
    CadEntityPutColor(ground, 7);
    CadHandle stroke = CadAddLine(h, -15, 0, 0, -20, -5, 0);
    CadEntityPutColor(stroke, 97);
    CadHandle dot = CadAddCircle(h, 0, 0, 0, 2);
    CadEntityPutColor(dot, 7);
    CadAddHatchPath(dot);
    CadHandle fill = CadAddHatch(h, "hatches.pat", "", 1, 0);
    // The ground line, stroke, dot and its hatch become the "Engaste" block, inserted at (0,-1600)
    // at scale 2 and locked.
    CadHandle engaste = CadAddBlock(h, "Engaste", 0, 0, 0);
    for (CadHandle e : {ground, stroke, dot, fill}) CadBlockAddEntity(engaste, e);
    CadEntityPutLocked(CadAddInsBlock(h, CadBlockGetID(engaste), 0, -1600, 0, 2.0, 0), 1);
    CadEntityPutLocked(CadAddCircle(h, 8, -1000, 0, 4), 1);
    // tan(kSlope) is about 0.2, so the shaft's top is at about (6,30): the arrow leans by the
    // 1-in-5 slope.
    CadHandle shaft = CadAddLine(h, 30 * std::tan(kSlope), 30, 0, 0, 0, 0);
    CadEntityPutColor(shaft, 184);
    // The head stroke starts at about (5·0.2 - 2, 5) = (-1,5) and ends at the tip at the origin.
    CadHandle head = CadAddLine(h, 5 * std::tan(kSlope) - 2, 5, 0, 0, 0, 0);
    CadEntityPutColor(head, 184);
    CadHandle fveb = CadAddBlock(h, "FVEB", 0, 0, 0);
    CadBlockAddEntity(fveb, shaft);
    CadBlockAddEntity(fveb, head);
    // 51 arrows 20 apart cover 1000 units; the second row starts at 1980 with spacing -20 and
    // angle -kSlope, and the third is 29 copies down from y = -1020 to -1580.
    CadAddInsBlockM(h, CadBlockGetID(fveb), 20, -900, 0, 2.0, kSlope, 51, 1, 20, 0);
    CadAddInsBlockM(h, CadBlockGetID(fveb), 1980, -900, 0, 2.0, -kSlope, 51, 1, -20, 0);
    CadAddInsBlockM(h, CadBlockGetID(fveb), -10, -1020, 0, 2.0, 0, 1, 29, 0, -20);
    CadAddText2(h, "48 kgf/m.", 500, -870, 0, 1, 20, 1.0, kSlope, 0.0);
    DefinirCamada(h, 6);
    CadHandle curve = Poly(h, {{0, -1600}, {40, -1400}, {25, -1000}, {0, -1000}}, 0);
    // One copy is mirrored over the vertical line x = 1000 and a second copy is moved 50 down; the
    // original curve stays where it is.
    CadHandle copy = CadEntityCopy(curve);
    CadEntityMirror(copy, 1000, -1000, 0, 1000, -900, 0);
    CadEntityMove(CadEntityCopy(curve), 0, -50, 0);
    // The current layer is saved so the switch to role 7 can be undone at the end.
    CadHandle saved = CadGetCurLayer(h);
    DefinirCamada(h, 7);
    CadHandle ordinate = CadAddLine(h, 0, -1300, 0, 35, -1300, 0);
    // dx + dy, which for this level line is 35 + 0 = 35; the text "35" is placed at x = 85.
    double len = CadLineGetX2(ordinate) - CadLineGetX1(ordinate) + CadLineGetY2(ordinate) - CadLineGetY1(ordinate);
    CadAddText2(h, std::to_string(static_cast<int>(len)), CadLineGetX2(ordinate) + 50, -1300, 0, 4, 20, 1.0, 0, 0);
    CadSetCurLayer(h, saved);
}

// Form-work sketch: dimension block with fixed and measured texts, cut marks exploded, all
// turned by the slope.
void FormWorkSketch(CadHandle h) {
    DefinirCamada(h, 1);
    CadHandle outline = Poly(h, {{0, 0}, {600, 0}, {600, 50}, {0, 70}}, 1);
    CadEntityPutColor(outline, 7);
    BlockAtOrigin(h, "Viga Superior", {outline}, 0);
    CadSetCurDimStyleByName(h, "Elemento");
    DefinirCamada(h, 3);
    // Dim sets only points 0 to 3; point 4 of the kind 7 dimension is put afterwards on the
    // dimension itself.
    CadHandle m07 = Dim(h, 7, {{20, 70}, {20, 66}, {0, 70}, {10, 68}});
    CadDimPutPoint(m07, 4, 25, 65, 0);
    CadDimPutText(m07, "M07");
    CadHandle m01 = Dim(h, 3, {{0, 70}, {300, 70}, {0, 80}});
    CadDimPutText(m01, "M01");
    CadHandle ci = Dim(h, 1, {{300, 0}, {600, 0}, {300, -10}});
    CadHandle ext = CadAddLine(h, 600, 0, 0, 600, -10, 0);
    CadEntityPutColor(ext, 252);
    // The three dimensions and the extension line become the "Cotas" block, inserted at the
    // origin.
    BlockAtOrigin(h, "Cotas", {m07, m01, ci, ext}, 0);
    std::vector<CadHandle> marks;
    for (int n = 1; n <= 2; ++n) {
        // Role 2 is set again on each pass because the label leaves role 1 current; for n = 1 the
        // cut is at x = 100 with "S01", for n = 2 at x = 200 with "S02".
        DefinirCamada(h, 2);
        CadHandle cut = Poly(h, {{100.0 * n, -20}, {100.0 * n, 90}}, 0);
        // The cut and its label share the user data n.
        CadEntityPutUserData(cut, n);
        DefinirCamada(h, 1);
        CadHandle label = CadAddText2(h, n == 1 ? "S01" : "S02", 100.0 * n, 100, 0, 4, 7.0, 1.0, 0, 0);
        CadEntityPutUserData(label, n);
        marks.push_back(cut);
        marks.push_back(label);
    }
    CadHandle cortes = CadAddBlock(h, "Cortes", 0, 0, 0);
    for (CadHandle e : marks) CadBlockAddEntity(cortes, e);
    CadHandle cortesIns = CadAddInsBlock(h, CadBlockGetID(cortes), 0, 0, 0, 1.0, 0);
    // Only the "Cortes" insert is selected, so only that insert is exploded.
    CadSelClear(h);
    CadSelectEntity(h, cortesIns, -1);
    CadSelExplode(h);
    for (CadHandle e = CadGetFirstEntity(h); e > 0; e = CadGetNextEntity(h, e))
        if (CadEntityGetUserData(e) == 2) CadSelectEntity(h, e, 1);
    CadSelClear(h);
    // The -1 flags with a radius of 4000 around the origin select the entities the whole sketch
    // spans, and the selection is turned about the origin by the slope.
    CadSelectByDist(h, 0, 0, 0, 4000, -1, -1);
    CadSelRotate(h, 0, 0, 0, kSlope);
    CadSelClear(h);
}

// Reinforcement: outline multiline exploded; the bar path trimmed, extended, joined.
void Reinforcement(CadHandle h) {
    CadSetCurMlineStyleByName(h, "Elemento");
    CadClearVertices();
    for (auto [x, y] : {std::pair{0.0, -200.0}, {0.0, -140.0}, {300.0, -140.0}, {300.0, -200.0}}) CadAddVertex(x, y, 0);
    CadHandle ml = CadAddMline(h, 1);
    // The selection is empty here because FormWorkSketch ends by clearing it, so only the
    // multiline is exploded.
    CadSelectEntity(h, ml, 1);
    CadSelExplode(h);
    CadHandle path = 0;
    for (CadHandle e = CadGetFirstEntity(h); e > 0; e = CadGetNextEntity(h, e)) path = e; // line 1, made last
    // The circle is a temporary cutting edge around the pick point (150,-142.5); it is erased once
    // the path has been trimmed.
    CadHandle cutter = CadAddCircle(h, 150, -142.5, 0, 20);
    CadAddEdge(cutter);
    CadEntityTrim(path, 150, -142.5);
    CadEntityErase(cutter, 1);
    CadHandle wall = CadAddLine(h, 320, -220, 0, 320, -120, 0);
    // The arc's angles 0 and 350 are read in angle unit 0; unit 3 is set right after for the calls
    // that follow.
    CadSetAngleUnit(0);
    CadHandle arc = CadAddArc(h, -10, -170, 0, 20, 0, 350);
    CadSetAngleUnit(3);
    // The wall at x = 320 and the arc around (-10,-170) are the boundaries the path is extended to
    // from the pick point (125,-142.5).
    CadAddEdge(wall);
    CadAddEdge(arc);
    CadEntityExtend(path, 125, -142.5);
    // A line dropping from (2.5,-197.5) to (2.5,-230); its end is the point the selection below
    // looks for.
    CadAddLine(h, 2.5, -197.5, 0, 2.5, -230, 0);
    CadSelClear(h);
    CadSelectEntity(h, path, 1);
    // The path plus whatever lies within 2 of (2.5,-230) is joined, with a tolerance of 1.0, into
    // one polyline.
    CadSelectByDist(h, 2.5, -230, 0, 2.0, 1, 1);
    CadHandle bar = CadSelJoin(h, 1.0);
    CadPlinePutWidth(bar, 1.25);
    CadEntityPutUserData(bar, 1);
    CadEntityPutColor(bar, 1);
    double x = 0, y = 0, z = 0;
    // The last vertex of the joined bar is where its label is placed, offset by (10,4).
    CadPlineGetVer(bar, CadPlineGetNumVers(bar) - 1, x, y, z);
    CadHandle elr = CadSetCurDimStyleByName(h, "Elemento");
    CadDimStylePutTextPlace(elr, 6);
    Dim(h, 3, {{0, -240}, {300, -260}, {0, -250}});
    Dim(h, 2, {{300, -200}, {300, -140}, {330, -200}});
    CadSetTextHeight(h, 6.0);
    CadSetTextAlign(h, 4);
    // The length is cut to an integer, so a length of 612.7 gives "2ø12.5 c=612".
    CadAddText(h, "2ø12.5 c=" + std::to_string(static_cast<int>(CadPlineGetLength(bar))), x + 10, y + 4, 0);
}

// Section figure (the level flange angle reads 0) and texts of every alignment code.
void SectionAndAlignments(CadHandle h) {
    CadSetCurDimStyleByName(h, "Secao");
    // Point 4 is set before Dim, which writes only indices 0 to 3, so it survives into the kind 7
    // dimension; all four other points lie on y = -392.
    CadAddDimPoint(4, -2, -392, 0);
    Dim(h, 7, {{14.98, -392}, {7.5, -392}, {15, -392}, {0, -392}});

    // Texts of every alignment code, turned and oblique.
    for (int code = 0; code <= 9; ++code)
        CadAddText2(h, "Alinhamento " + std::to_string(code), 400 + 60 * code, -300, 0, code, 5.0, 0.8, 0.1 * code,
                    code % 2 ? 0.2 : 0.0);
}

} // namespace

void BuildProgramDrawing(CadHandle h, const std::string& linFile) {
    // The drawing is purged before Restyle so the styles and layers are made on an empty drawing;
    // the parts after it select those styles and roles by name.
    CadPurge(h, 0);
    Restyle(h, linFile, 2, 10);
    FrameSheet(h);
    DiagramView(h);
    FormWorkSketch(h);
    Reinforcement(h);
    SectionAndAlignments(h);
    // Regenerates and updates once, after every part has been drawn.
    CadRegen(h);
    CadUpdate(h);
}

} // namespace vendrix::cadengine::samples
