// Stirrups and minimum longitudinal steel of a section: the shear design of the rafter and the
// detailing rules of the column.
#pragma once

#include "data/geometria_secao.h"
#include "engine/dimensionamento_materiais.h"

#include <cstdint>

namespace vendrix {

struct EntradaEstribos {
    std::int16_t TipoPeca = 0;     // 0 column, 1 rafter
    double AreaConcreto = 0;       // Ac (cm2)
    double NormalReduzida = 0;     // nu of the force set designed last
    double CortanteCalculo = 0;    // Vd (kgf)
    double Cobrimento = 0;         // cm
    double Ferro1 = 0, Ferro2 = 0; // mm
};

struct Estribos {
    double AsMinimo = 0;            // per face (cm2)
    double EspacamentoEstribos = 0; // cm; 0 when the rafter section cannot take the shear
    bool SecaoInsuficiente = false;
};

// Rafter: minimum flexural ratio, shear stress against 0.67 tauRd2 and tauRd2 (above it the section
// is marked insufficient with spacing 0; the design run tells the user once for all its stations),
// minimum and shear stirrups of two legs of AreaEstribo. Column: 0.15 Nd / fyd within 0.4 % and
// 0.8 % of Ac, spacing within the smaller side and 12 bar diameters. A rafter section with Bw 0
// takes Bw = B1 (written into `secao`).
Estribos DimensionarEstribos(const EntradaEstribos& e, GeometriaSecaoDados& secao, const Materiais& m);

} // namespace vendrix
