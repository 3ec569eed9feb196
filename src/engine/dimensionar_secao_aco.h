// The stress-strain law of the reinforcing steel: bilinear for class A, curved above 0.7 fyd for
// class B.
#pragma once

#include "engine/dimensionamento_materiais.h"

namespace vendrix {

// Stress (kgf/cm2) at a strain in per mille, with the sign of the strain.
double TensaoAco(double deformacao, const Materiais& m);

} // namespace vendrix
