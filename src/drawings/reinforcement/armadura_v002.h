// The reinforcement drawing of a V002 beam: a rafter seated on the column top by a seat that is
// level once erected, with a straight haunch from the seat to a stretch of constant depth, and an
// eave overhang when the form-work has one (M01 not 0) and the calculation asks for it (Beiral).
#pragma once

#include "drawings/reinforcement/contexto_armadura.h"
#include "drawings/reinforcement/zonas_estribo.h"

#include <array>
#include <vector>

namespace vendrix {

// The elevation in the beam's own frame: X along the rafter axis from the column end to the ridge,
// Y across it with the top face up, the origin at the outer bottom corner where the seat meets the
// outer face (both tilted by the form-work's slope M05 in this frame).
struct GeometriaV002 {
    bool Beiral = false;
    // J: along the axis from the top of the outer face to the inner end of the seat; M3: the
    // constant-depth bottom worked out from the span (the form-work's own M03 is not used); K: where
    // the overhang's underside meets the outer face, along that face.
    double J = 0, M3 = 0, K = 0;
    std::array<Ponto, 12> P{}; // P1..P11 at 1..11
    // Clockwise: P8, P7, P6, P5, P4, P3, P2, P1, then P11, P10, P9 with an overhang.
    Polilinha Contorno;
    // The stirrup-zone boundaries at 1..3: the tip's bottom (or the origin), P3, the ridge's foot.
    std::array<Ponto, 4> PontoZona{};
    std::vector<ZonaEstribo> Zonas; // zone 1 (overhang, column end, haunch) and zone 2
    double YAbaixoViga = 0;         // base line of the zone marks: 15 below the seat's inner end
};
GeometriaV002 GeometriaArmaduraV002(const PecaArmadura& p, const CalculoAtualDados& c);

// Along the rafter axis from the top of the outer face to the inner end of the seat, by the
// form-work's seat M04, slope M05 and the depth H of section 4: the stretch whose stations give
// stirrup zone 1 its spacing. Not positive when the seat is too short for the piece.
double ExtensaoApoioV002(const PecaArmadura& p);

// The three main bars in place, their vertices numbered from the ridge end (the underside bar from
// its extended end): the top bar (7 vertices: a hook down the ridge cut, the top, down the outer
// face and 15 along the seat, or over the overhang and down its tip), the bottom bar (3: a hook up
// the ridge cut, the bottom prolonged to the bar line at the column end) and the underside bar (5 or
// 6: 65 beyond the haunch, the haunch, the seat, 12 up the outer face or along the overhang's
// underside to its tip).
struct BarrasV002 {
    Polilinha Superior, Inferior, Misula;
};
BarrasV002 BarrasArmaduraV002(const GeometriaV002& g, const Polilinha& eixo);

void DesenhaArmaduraV002(ContextoArmadura& a);

} // namespace vendrix
