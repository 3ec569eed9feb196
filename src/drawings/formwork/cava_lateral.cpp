/*
 * Draws one side recess into the view's block list, either as two closed outlines joined corner to
 * corner or as two open outlines cut at the end face.
 */
#include "drawings/formwork/cava_lateral.h"

namespace vendrix {

namespace {

void Poligono(ContextoDesenhoForma& c, const PontoPlano (&p)[4], int fechada) {
    c.Acrescenta(c.Polilinha({{p[0].X, p[0].Y}, {p[1].X, p[1].Y}, {p[2].X, p[2].Y}, {p[3].X, p[3].Y}}, fechada));
}

} // namespace

void DesenhaCavaLateral(ContextoDesenhoForma& c, PontoPlano (&mesa)[4], PontoPlano (&alma)[4], bool alem,
                        const CorteNaFace& naFace) {
    if (alem) {
        for (auto* p : {&mesa, &alma}) {
            auto& q = *p;
            // Corners 1 and 2 are moved onto the face in place, so the caller's arrays then hold
            // the cut points; an edge parallel to the face keeps its corner.
            if (auto r = naFace(q[0], q[1])) q[1] = *r;
            if (auto r = naFace(q[3], q[2])) q[2] = *r;
        }
        // The order 1, 0, 3, 2 runs from one cut corner round to the other, leaving the stretch
        // along the face undrawn.
        Poligono(c, {mesa[1], mesa[0], mesa[3], mesa[2]}, 0);
        Poligono(c, {alma[1], alma[0], alma[3], alma[2]}, 0);
        return;
    }
    Poligono(c, mesa, 1);
    Poligono(c, alma, 1);
    for (int i = 0; i < 4; ++i) c.Acrescenta(c.Linha(mesa[i].X, mesa[i].Y, alma[i].X, alma[i].Y));
}

} // namespace vendrix
