// Sample drawing of the DWG tests: layers like the program's, a dashed line type, two text
// styles, a dimension style, blocks with inserts and a rows x columns insert, every entity kind.
#include "sample_drawing.h"

#include "cadengine/cad_api.h"

namespace vendrix::cadengine::dwg::testing {

namespace {

DwgEntity Make(DwgShape shape, const std::string& layer = "0", int color = kByLayer) {
    DwgEntity e;
    e.common.layer = layer;
    e.common.color = color;
    e.shape = std::move(shape);
    return e;
}

// Line types, layers, text and dimension styles, the current ones and the moment saved.
void AddTables(DwgDrawing& d) {
    d.lineTypes.push_back({"dashed", "Tracejada __ __ __", {5.0, -2.5}});
    d.layers.push_back({"0", 7, "Continuous", -3, false, false});
    d.layers.push_back({"Camada Cian", 4, "Continuous", 20, false, false});
    d.layers.push_back({"Camada Azul Escuro", 184, "Continuous", 20, true, false});
    d.layers.push_back({"Camada Magenta", 6, "dashed", 20, false, false});
    d.layers.push_back({"Seção à direita", 230, "Continuous", 20, false, false});
    d.textStyles.push_back({"Texto", "Stylus bt.vcf", 0, 1.0, 0});
    DwgDimStyle ds;
    ds.name = "Elemento";
    ds.arrowSize = 2.0;
    ds.textHeight = 7.0;
    ds.decimals = 0;
    ds.round = 1.0;
    ds.dimLineColor = 252;
    ds.extLineColor = 252;
    ds.textColor = 7;
    ds.textStyle = "Texto";
    d.dimStyles.push_back(ds);
    d.currentLayer = "Camada Cian";
    d.currentTextStyle = "Texto";
    d.currentDimStyle = "Elemento";
    d.saved = {2461000, 43200000}; // a fixed moment: the same drawing gives the same bytes
}

// Two blocks: one of a line and a circle, one of a solid coloured by block.
void AddBlocks(DwgDrawing& d) {
    DwgBlock apoio;
    apoio.name = "Apoio";
    apoio.entities.push_back(Make(DwgLine{{-10, 0}, {10, 0}}, "0", 97));
    apoio.entities.push_back(Make(DwgCircle{{0, 5}, 5.0}, "0", 7));
    d.blocks.push_back(apoio);
    DwgBlock ponto;
    ponto.name = "Ponto";
    ponto.base = {1, 1};
    ponto.entities.push_back(Make(DwgSolid{{{{0, 0}, {2, 0}, {0, 2}, {0, 2}}}}, "0", kByBlock));
    d.blocks.push_back(ponto);
}

// Lines, polylines (one of them wide, one closed), a dashed line, a circle and an arc.
void AddLinesAndCurves(DwgDrawing& d) {
    d.entities.push_back(Make(DwgLine{{0, 0}, {1000, 0}}, "Camada Cian"));
    d.entities.push_back(Make(DwgLine{{0, 0}, {0, 650.5}}, "Camada Cian", 1));
    DwgLwPolyline bar;
    bar.points = {{10, 10}, {990, 10}, {990, 20.25}};
    bar.width = 1.25;
    d.entities.push_back(Make(bar, "Camada Azul Escuro", 184));
    DwgLwPolyline outline;
    outline.points = {{0, 0}, {40, 0}, {40, 60}, {0, 60}};
    outline.closed = true;
    d.entities.push_back(Make(outline, "Camada Magenta"));
    DwgEntity dashedLine = Make(DwgLine{{0, 700}, {500, 700}}, "0");
    dashedLine.common.lineType = "dashed";
    d.entities.push_back(dashedLine);
    d.entities.push_back(Make(DwgCircle{{500, 300}, 12.5}, "Camada Cian"));
    d.entities.push_back(Make(DwgArc{{500, 300}, 25.0, 0.0, 1.5707963267948966}, "Camada Cian", 5));
}

// Texts with accents and symbols, aligned at their insertion point or elsewhere.
void AddTexts(DwgDrawing& d) {
    DwgText t;
    t.text = "Tirante ø 20 à esquerda";
    t.position = {100, 200};
    t.height = 10;
    t.style = "Texto";
    d.entities.push_back(Make(t, "Seção à direita"));
    DwgText t2;
    t2.text = "12,50";
    t2.position = {300, 200};
    t2.alignPoint = {300, 200};
    t2.hAlign = 1;
    t2.vAlign = 2;
    t2.height = 7;
    t2.rotation = 0.5;
    d.entities.push_back(Make(t2, "Camada Cian", 7));
    DwgText outside;
    outside.text = "F \u2265 5 kgf \u2014 \u00f8 20";
    outside.position = outside.alignPoint = {300, 250};
    outside.hAlign = 2;
    d.entities.push_back(Make(outside, "Camada Cian"));
}

// Solid hatches, inserts turned and scaled, and a rows x columns insert.
void AddHatchesAndInserts(DwgDrawing& d) {
    DwgHatch solid;
    DwgHatchLoop circleLoop;
    circleLoop.isCircle = true;
    circleLoop.centre = {500, 300};
    circleLoop.radius = 12.5;
    solid.loops.push_back(circleLoop);
    d.entities.push_back(Make(solid, "Camada Cian", 1));
    DwgHatch square;
    DwgHatchLoop poly;
    poly.points = {{600, 600}, {650, 600}, {650, 650}, {600, 650}};
    square.loops.push_back(poly);
    d.entities.push_back(Make(square, "Camada Cian"));
    DwgInsert ins;
    ins.block = "Apoio";
    ins.position = {0, 0};
    d.entities.push_back(Make(ins, "Camada Azul Escuro"));
    DwgInsert turned;
    turned.block = "Apoio";
    turned.position = {1000, 0};
    turned.scale = 2.0;
    turned.rotation = 3.14159265358979;
    d.entities.push_back(Make(turned, "Camada Azul Escuro"));
    DwgInsert grid;
    grid.block = "Ponto";
    grid.position = {100, 400};
    grid.columns = 4;
    grid.rows = 3;
    grid.columnSpacing = 20;
    grid.rowSpacing = -15;
    d.entities.push_back(Make(grid, "0", 3));
}

// A rotated, an aligned and an angular dimension, with the entities that draw them.
void AddDimensions(DwgDrawing& d) {
    DwgDimension dim;
    dim.kind = DwgDimKind::Rotated;
    dim.ext1 = {0, 0};
    dim.ext2 = {1000, 0};
    dim.defPoint = {1000, -50};
    dim.textPoint = {500, -45};
    dim.measurement = 1000;
    dim.style = "Elemento";
    dim.graphics.push_back(Make(DwgLine{{0, -50}, {1000, -50}}, "0", kByBlock));
    dim.graphics.push_back(Make(DwgSolid{{{{0, -50}, {2, -49.5}, {2, -50.5}, {2, -50.5}}}}, "0", kByBlock));
    DwgText value;
    value.text = "1000";
    value.position = {490, -45};
    value.height = 7;
    dim.graphics.push_back(Make(value, "0", kByBlock));
    d.entities.push_back(Make(dim, "Camada Cian"));
    DwgDimension aligned = dim;
    aligned.kind = DwgDimKind::Aligned;
    aligned.text = "<> cm";
    aligned.ext2 = {300, 400};
    aligned.measurement = 500;
    d.entities.push_back(Make(aligned, "Camada Cian"));
    DwgDimension angle;
    angle.kind = DwgDimKind::Angular2Line;
    angle.vertex = {0, 0};
    angle.ext1 = {100, 0};
    angle.ext2 = {0, 100};
    angle.defPoint = {70.7, 70.7};
    angle.textPoint = {75, 75};
    angle.measurement = 1.5707963267948966;
    angle.graphics.push_back(Make(DwgArc{{0, 0}, 100, 0, 1.5707963267948966}, "0", kByBlock));
    d.entities.push_back(Make(angle, "Camada Cian"));
}

} // namespace

DwgDrawing SampleDrawing() {
    DwgDrawing d;
    AddTables(d);
    AddBlocks(d);
    AddLinesAndCurves(d);
    AddTexts(d);
    AddHatchesAndInserts(d);
    AddDimensions(d);
    d.extMin = {-10, -60};
    d.extMax = {1010, 710};
    return d;
}

DwgDrawing LargeDrawing(int bars) {
    DwgDrawing d = SampleDrawing();
    const DwgDimension sampleDim = std::get<DwgDimension>(d.entities[15].shape);
    for (int i = 0; i < bars; ++i) {
        double y = 1000.0 + 12.5 * i;
        DwgLwPolyline bar;
        bar.points = {{0, y}, {10, y + 5}, {900.0 + i % 7, y + 5}, {910.0 + i % 7, y}};
        bar.width = 0.8 + 0.2 * (i % 5);
        d.entities.push_back(Make(bar, "Camada Azul Escuro", 184));
        DwgText mark;
        mark.text = "N" + std::to_string(i + 1) + " - " + std::to_string(2 + i % 9) + " ø " +
                    std::to_string(8 + i % 4 * 2) + " c/15 - C=" + std::to_string(930 + i % 7);
        mark.position = {400, y + 6};
        mark.height = 5;
        mark.style = "Texto";
        d.entities.push_back(Make(mark, "Seção à direita"));
        if (i % 4 == 0) {
            DwgDimension dim = sampleDim;
            dim.ext1 = {0, y};
            dim.ext2 = {910, y};
            dim.defPoint = {910, y - 4};
            dim.textPoint = {455, y - 3};
            dim.measurement = 910;
            d.entities.push_back(Make(dim, "Camada Cian"));
        }
        if (i % 10 == 0) {
            DwgInsert stirrups;
            stirrups.block = "Apoio";
            stirrups.position = {20, y};
            stirrups.columns = 40;
            stirrups.rows = 1;
            stirrups.columnSpacing = 15;
            d.entities.push_back(Make(stirrups, "Camada Cian"));
        }
    }
    for (int k = 0; k < 200; ++k)
        d.entities.push_back(Make(DwgLine{{-50.0 + k, -100}, {-50.0 + k, 1000.0 + 12.5 * bars}}, "Camada Magenta"));
    d.extMax = {1010, 1000.0 + 12.5 * bars};
    return d;
}

DwgDrawing LinesDrawing(int lines) {
    DwgDrawing d;
    for (int i = 0; i < lines; ++i) {
        const double x = (i % 300) * 3.7, y = (i / 300) * 2.3;
        d.entities.push_back({DwgCommon{}, DwgLine{{x, y}, {x + 50 + i % 13, y + 1.5}}});
        if (i % 10 == 9) {
            DwgText t;
            t.text = "L" + std::to_string(i + 1);
            t.position = {x, y + 0.5};
            t.height = 1.2;
            d.entities.push_back({DwgCommon{}, t});
        }
    }
    d.extMax = {1200, (lines / 300 + 1) * 2.3};
    return d;
}

void BuildModelSample(CadHandle h) {
    CadHandle cont = CadSetCurLinetypeByName(h, "Continuous");
    CadHandle locked = CadAddLayer(h, "Camada Azul Escuro", 184, cont, 20);
    CadLayerPutLock(locked, 1);
    CadAddLayer(h, "Camada Cian", 4, cont, 20);
    CadHandle ts = CadAddTStyle(h, "Texto", "/prog/Fonts/Stylus bt.vcf");
    CadSetCurTStyle(h, ts);
    CadHandle ds = CadAddDimStyle(h, "Elemento");
    CadDimStylePutPrecision(ds, 0, 0);
    CadDimStylePutArrow(ds, 4, 5);
    CadDimStylePutArrow(ds, 5, 5);
    CadDimStylePutArrowSize(ds, 2.0);
    CadDimStylePutTextHeight(ds, 7.0);
    CadDimStylePutColor(ds, 1, 252);
    CadDimStylePutTextStyleID(ds, CadTStyleGetID(ts));
    CadSetCurDimStyleByName(h, "Elemento");
    CadHandle ms = CadAddMlineStyle(h, "Secao");
    CadMlineStylePutColor(ms, 0, 7);
    CadMlineStylePutOffset(ms, 0, 0);
    CadMlineStylePutColor(ms, 1, 97);
    CadMlineStylePutOffset(ms, 1, -2);
    CadSetCurMlineStyleByName(h, "Secao");
    CadSetCurLayerByName(h, "Camada Cian");

    CadAddLine(h, 0, 0, 0, 500, 0, 0);
    CadClearVertices();
    CadAddVertex(0, 10, 0);
    CadAddVertex(400, 10, 0);
    CadHandle bar = CadAddPolyline(h, 0, 0);
    CadPlinePutWidth(bar, 1.6);
    CadEntityPutColor(bar, 184);
    CadHandle circle = CadAddCircle(h, 100, 100, 0, 10);
    CadAddArc(h, 100, 100, 0, 20, 0, 1.5);
    CadAddText2(h, "ø 20 à direita", 50, 50, 0, 4, 7.0, 1.0, 0.0, 0.0);
    CadAddText2(h, "F \u2265 5", 50, 80, 0, 1, 7.0, 1.0, 0.0, 0.0);
    CadAddText2(h, "N1 - 4 \u00f8 10", 150, 80, 0, 2, 7.0, 1.0, 0.0, 0.0);
    CadAddHatchPath(circle);
    CadAddHatch(h, "hatches.pat", "", 1, 0);
    CadAddDimPoint(0, 0, 0, 0);
    CadAddDimPoint(1, 500, 0, 0);
    CadAddDimPoint(2, 0, -30, 0);
    CadAddDim(h, 1);
    CadAddDimPoint(0, 0, 0, 0);
    CadAddDimPoint(1, 0, 300, 0);
    CadAddDimPoint(2, -30, 0, 0);
    CadAddDim(h, 2);
    CadAddDimPoint(0, 0, 0, 0);
    CadAddDimPoint(1, 300, 400, 0);
    CadAddDimPoint(2, -40, 30, 0);
    CadHandle aligned = CadAddDim(h, 3);
    CadDimPutText(aligned, "L = 500");
    CadAddDimPoint(0, 100, 0, 0);
    CadAddDimPoint(1, 0, 100, 0);
    CadAddDimPoint(2, 0, 0, 0);
    CadAddDimPoint(3, 70, 70, 0);
    CadAddDimPoint(4, 80, 80, 0);
    CadAddDim(h, 7);
    CadClearVertices();
    for (auto [x, y] : {std::pair{200.0, 200.0}, {260.0, 200.0}, {260.0, 240.0}, {200.0, 240.0}})
        CadAddVertex(x, y, 0);
    CadAddMline(h, 1);
    CadHandle block = CadAddBlock(h, "Apoio", 0, 0, 0);
    CadBlockAddEntity(block, CadAddLine(h, -10, 0, 0, 10, 0, 0));
    CadBlockAddEntity(block, CadAddCircle(h, 0, 5, 0, 5));
    CadAddInsBlock(h, CadBlockGetID(block), 300, 0, 0, 2.0, 0.5);
    CadAddInsBlockM(h, CadBlockGetID(block), 0, 400, 0, 1.0, 0, 4, 3, 25, -15);
}

} // namespace vendrix::cadengine::dwg::testing
