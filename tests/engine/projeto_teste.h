// Materials and sections shared by the design tests.
#pragma once

#include "data/geometria_secao.h"
#include "engine/dimensionamento_materiais.h"

#include <string>

namespace vendrix::teste {

// Fck 25 MPa, the steel given, gamma_c 1.4, gamma_s 1.15, Es 210000 MPa, stirrups of 4.2 mm.
inline Materiais Materiais25(const std::string& aco = "CA50A", double areaEstribo = 0.1385) {
    Materiais m;
    MateriaisAco(m, 25, aco);
    m.GamaC = 1.4;
    m.GamaS = 1.15;
    m.AreaEstribo = areaEstribo;
    DerivaMateriais(m, 210000);
    return m;
}

inline GeometriaSecaoDados Retangulo(double b, double h) {
    GeometriaSecaoDados g;
    g.TipoSecao = 1;
    g.B1 = b;
    g.Bw = b;
    g.H = h;
    return g;
}

} // namespace vendrix::teste
