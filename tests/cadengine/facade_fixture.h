// The fixture of the tests that build drawings through the engine calls: a drawing of its own
// engine, the program's restyle and layer roles, and a polyline helper.
#pragma once

#include "drawing_samples.h"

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

    // The program's restyle and layer roles.
    void Restyle(double cobrimento = 2, double ferro1 = 10) { samples::Restyle(h, kLin, cobrimento, ferro1); }
    void DefinirCamada(int role) { samples::DefinirCamada(h, role); }

    CadHandle Polyline(std::initializer_list<Point> pts, int closed = 0) {
        CadClearVertices();
        for (Point p : pts) CadAddVertex(p.x, p.y, 0);
        return CadAddPolyline(h, 0, closed);
    }
};

} // namespace vendrix::cadengine::testing_support
