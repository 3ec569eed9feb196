// Whether the beam's largest deflection stays within the allowed one, L/n of the span: the one rule
// the run's check, the report, the frame sheet and the command-line summary all follow. They write
// the two figures side by side as every verdict does (TextosDoVeredito).
#pragma once

namespace vendrix {

// The allowed deflection in cm of a span of `vao` m under the limit L/`flecha`.
double FlechaPermissivel(double vao, double flecha);

// Whether a largest deflection of `flechaMaxima` cm passes `permissivel` cm. Written so that an
// allowed deflection that is not a number fails nothing, as the run then asks nothing.
constexpr bool FlechaExcessiva(double flechaMaxima, double permissivel) { return permissivel < flechaMaxima; }

} // namespace vendrix
