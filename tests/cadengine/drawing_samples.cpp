// The sample drawing of the file tests.
#include "drawing_samples.h"

namespace vendrix::cadengine::samples {

namespace {

CadHandle Poly(CadHandle h, std::initializer_list<std::pair<double, double>> pts, int closed) {
    CadClearVertices();
    for (auto [x, y] : pts) CadAddVertex(x, y, 0);
    return CadAddPolyline(h, 0, closed);
}

} // namespace

void BuildSample(CadHandle h, const std::string& linFile) {
    CadHandle cont = CadSetCurLinetypeByName(h, "Continuous");
    CadAddLayer(h, "Camada Cinza", 9, cont, 20);
    CadLayerPutLock(CadAddLayer(h, "Camada Azul Escuro", 184, cont, 20), 1);
    CadAddLayer(h, "Camada Preta", 7, cont, 20);
    CadHandle ts = CadAddTStyle(h, "Texto", "Fonts/Stylus bt.vcf");
    CadSetCurTStyle(h, ts);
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
    CadDimStylePutTextStyleID(ds, CadTStyleGetID(ts));
    CadHandle ms = CadAddMlineStyle(h, "Elemento");
    CadMlineStylePutColor(ms, 0, 7);
    CadMlineStylePutColor(ms, 1, 5);
    CadMlineStylePutOffset(ms, 0, 0);
    CadMlineStylePutOffset(ms, 1, -2.5);

    CadSetCurLinetypeByName(h, "Continuous");
    CadSetCurLayerByName(h, "Camada Preta");
    CadHandle l = CadAddLine(h, 10, 20, 0, 110, 20, 0); // id 1
    CadEntityPutUserData(l, 3);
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
    CadHandle c = CadAddCircle(h, 500, 0, 0, 2);
    CadAddHatchPath(c);
    CadAddHatch(h, "hatches.pat", "", 1, 0);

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
    CadDimPutText(CadAddDim(h, 3), "M01");
    CadAddDimPoint(0, 50, 0, 0);
    CadAddDimPoint(1, 0, 50, 0);
    CadAddDimPoint(2, 0, 0, 0);
    CadAddDimPoint(3, 30, 30, 0);
    CadAddDimPoint(4, 45, 45, 0);
    CadAddDim(h, 7);

    CadSetCurLayerByName(h, "Camada Preta");
    CadSetCurMlineStyleByName(h, "Elemento");
    CadClearVertices();
    for (auto [x, y] : {std::pair{600.0, 0.0}, {600.0, 60.0}, {640.0, 60.0}, {640.0, 0.0}}) CadAddVertex(x, y, 0);
    CadAddMline(h, 1);

    CadHandle blk = CadAddBlock(h, "FVEB", 0, 0, 0);
    CadHandle shaft = CadAddLine(h, 0, 0, 0, 0, 20, 0);
    CadEntityPutColor(shaft, 184);
    CadHandle head = Poly(h, {{-2, 16}, {0, 20}, {2, 16}}, 0);
    CadBlockAddEntity(blk, shaft);
    CadBlockAddEntity(blk, head);
    int id = CadBlockGetID(blk);
    CadSetCurLayerByName(h, "Camada Azul Escuro");
    CadEntityPutLocked(CadAddInsBlock(h, id, 700, 0, 0, 1.5, 0.2), 1);
    CadAddInsBlockM(h, id, 800, 0, 0, 1.0, 0, 4, 2, 25, -40);

    CadSetCurLinetypeByName(h, "dashed");
    CadSetCurLayerByName(h, "Camada Magenta");
    CadAddLine(h, 0, 300, 0, 200, 300, 0);
}

} // namespace vendrix::cadengine::samples
