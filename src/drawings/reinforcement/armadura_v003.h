// The reinforcement drawing of a V003 beam: a rafter seated on the column head, with a straight
// stretch past the head, a taper towards the ridge and, optionally, an eave overhang beyond the
// column.
#pragma once

#include "drawings/reinforcement/contexto_armadura.h"
#include "drawings/reinforcement/zonas_estribo.h"

#include <array>
#include <string>
#include <vector>

namespace vendrix {

struct Programa;
struct CalculoAtualDados;

void DesenhaArmaduraV003(ContextoArmadura& a);

// The depths (cm) the drawing takes from the beam's sections: row 4 at the column head, row 1 at the
// eave end, row 9 at the end of the taper, row 5 at its start and row 2 under the eave at the column's
// outer face.
struct SecoesV003 {
    double H4 = 0, H1 = 0, H9 = 0, H5 = 0, H2 = 0;
};

// The sections in the order the drawing reads them (4, 1 with an eave, 9, 5, then 2 with an eave).
// A row the form-work lacks is reported ("Não encontrei secao para pegar dados") and the depth read
// before it stands for it; row 4's stand-in is the depth the dispatcher loaded.
SecoesV003 LeSecoesV003(Programa& ctx, const PecaArmadura& p);

// Why the measures give no outline: a negative M02, a negative M01 under an eave, or an eave-end angle
// M06 outside 0..180 degrees (exclusive) under an eave. Empty when they give one.
std::string RecusaV003(const PecaArmadura& p, const CalculoAtualDados& c);

// The elevation of a V003 beam in its own frame: X along the top face towards the ridge, origin at
// the column head's outer top corner, slope from the form-work's M07. Variant 1 (eave and a straight
// stretch M02), 2 (eave, no stretch), 3 (stretch, no eave), 4 (neither); corners P1..P9 (at 1..9, the
// ones of the variant); the outline's corners in drawing order (variant 1: P9 P8 P7 P6 P5 P4 P3 P2 P1;
// 2: without P3; 3: P6 P5 P4 P3 P2 P1; 4: without P3), clockwise; the five stirrup zones from
// InicioZonas (the eave end, or 0) with their lengths and centres. Measures RecusaV003 refuses raise
// an error here.
struct GeometriaV003 {
    int Variante = 0;
    bool Beiral = false;
    double XApoio = 0, YTopoViga = 0, DeslocamentoApoio = 0, TrechoVariavel = 0, ComprimentoTrechos = 0;
    double AlturaCumeeira = 0, AlturaExtremidade = 0, XTopoCumeeira = 0, YAbaixoViga = 0, InicioZonas = 0;
    std::array<Ponto, 10> P{};
    Polilinha Contorno;
    std::vector<ZonaEstribo> Zonas;
};
GeometriaV003 GeometriaArmaduraV003(const PecaArmadura& p, const CalculoAtualDados& c, const SecoesV003& s);

// The main bars of a V003 beam in place in its elevation, worked out from the bar axis contour (the
// outline offset inwards by the cover and half the main gauge): the top bar from the eave end (or
// the column's outer face, or a 15 cm hook along the column head when that face is 12 cm or less)
// along the top to half the ridge cut; the bottom bar from half the ridge cut along the bottom to
// the column head's outer corner; with an eave, the third bar from the eave end along the underside
// to the column's outer face and on into the rafter by the anchorage length.
struct BarrasV003 {
    Polilinha Superior, Inferior, Terceira;
    bool GanchoCurto = false;
};
BarrasV003 BarrasArmaduraV003(const GeometriaV003& g, const Polilinha& eixo, double ancoragem);

} // namespace vendrix
