// The fixture of the tests that build drawings through the engine calls: a drawing of its own
// engine, the program's restyle and layer roles, and a polyline helper.
#pragma once

#include "cadengine/cad_api.h"

#include <gtest/gtest.h>

#include <string>

namespace vendrix::cadengine::testing_support {

inline const std::string kLin = std::string(VENDRIX_SOURCE_DIR) + "/resources/Modelos/acad.lin";

class Facade : public ::testing::Test {
protected:
    EngineScope scope;
    CadHandle h = CadCreate();
    Drawing& D() { return *scope.engine().GetDrawing(h); }
    Entity* Ent(CadHandle e) { return scope.engine().Resolve<Entity>(e); }

    // The program's restyle: nine layers, "Texto", "dashed", two dimension and two multiline styles.
    void Restyle(double cobrimento = 2, double ferro1 = 10) {
        CadFontsList(h);
        CadHandle cont = CadSetCurLinetypeByName(h, "Continuous");
        struct L {
            const char* name;
            int color;
            bool locked;
        } layers[] = {{"Camada Cian", 4, false},          {"Camada Cinza", 9, false},
                      {"Camada Azul Escuro", 184, true},  {"Camada Vermelho Bonito", 230, true},
                      {"Camada Verde Escuro", 97, true},  {"Camada Verde Claro", 84, true},
                      {"Camada Azul Bonito", 160, false}, {"Camada Preta", 7, false}};
        for (const L& l : layers) {
            CadHandle layer = CadAddLayer(h, l.name, l.color, cont, 20);
            if (l.locked) CadLayerPutLock(layer, 1);
        }
        CadHandle ts = CadAddTStyle(h, "Texto", "/prog/Fonts/Stylus bt.vcf");
        int estiloTexto = CadTStyleGetID(ts);
        CadSetCurTStyle(h, ts);
        CadAddLinetypeF(h, "dashed", kLin);
        CadHandle dashed = CadSetCurLinetypeByName(h, "dashed");
        CadAddLayer(h, "Camada Magenta", 6, dashed, 20);
        for (const char* name : {"Secao", "Elemento"}) {
            bool secao = std::string(name) == "Secao";
            CadHandle s = CadAddDimStyle(h, name);
            CadDimStylePutPrecision(s, -1, 2);
            CadDimStylePutZeroSup(s, 1, 1);
            CadDimStylePutArrow(s, 4, 5);
            CadDimStylePutArrow(s, 5, 5);
            if (!secao) CadDimStylePutArrow(s, 6, 5);
            CadDimStylePutArrowSize(s, secao ? 1.0 : 2.0);
            CadDimStylePutColor(s, 1, 252);
            CadDimStylePutColor(s, 2, 252);
            CadDimStylePutColor(s, 3, 7);
            CadDimStylePutExtBeyond(s, secao ? 0.5 : 2.0);
            CadDimStylePutExtOffset(s, secao ? 0.5 : 2.0);
            CadDimStylePutTextHeight(s, secao ? 1.0 : 7.0);
            CadDimStylePutTextPlace(s, 9);
            CadDimStylePutTextStyleID(s, estiloTexto);
        }
        CadHandle el = CadAddMlineStyle(h, "Elemento");
        CadMlineStylePutColor(el, 0, 7);
        CadMlineStylePutColor(el, 1, 5);
        CadMlineStylePutOffset(el, 0, 0);
        CadMlineStylePutOffset(el, 1, -(cobrimento + ferro1 / 20));
        CadHandle se = CadAddMlineStyle(h, "Secao");
        CadMlineStylePutColor(se, 0, 7);
        CadMlineStylePutColor(se, 1, 97);
        CadMlineStylePutOffset(se, 0, 0);
        CadMlineStylePutOffset(se, 1, -cobrimento);
    }

    void DefinirCamada(int role) {
        static const char* names[] = {"",
                                      "Camada Preta",
                                      "Camada Magenta",
                                      "Camada Cian",
                                      "Camada Cinza",
                                      "Camada Azul Escuro",
                                      "Camada Azul Bonito",
                                      "Camada Vermelho Bonito",
                                      "Camada Verde Claro",
                                      "Camada Verde Escuro",
                                      "Camada Tracejada"};
        if (role < 1 || role > 10) return;
        if (role == 2 || role == 10) {
            CadAddLinetypeF(h, "dashed", "acad.lin");
            CadLinetypePutScale(CadSetCurLinetypeByName(h, "dashed"), role == 2 ? 10.0 : 7.0);
        } else {
            CadSetCurLinetypeByName(h, "Continuous");
        }
        CadSetCurLayerByName(h, names[role]);
    }

    CadHandle Polyline(std::initializer_list<Point> pts, int closed = 0) {
        CadClearVertices();
        for (Point p : pts) CadAddVertex(p.x, p.y, 0);
        return CadAddPolyline(h, 0, closed);
    }
};

} // namespace vendrix::cadengine::testing_support
