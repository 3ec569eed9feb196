// Whether the beam's largest deflection stays within the allowed one, L/n of the span: the one rule
// the run's check, the report, the frame sheet and the command-line summary all follow; and how
// those outputs write the two figures when they set them side by side.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vendrix {

// The allowed deflection in cm of a span of `vao` m under the limit L/`flecha`.
double FlechaPermissivel(double vao, double flecha);

// Whether a largest deflection of `flechaMaxima` cm passes `permissivel` cm. Written so that an
// allowed deflection that is not a number fails nothing, as the run then asks nothing.
constexpr bool FlechaExcessiva(double flechaMaxima, double permissivel) { return permissivel < flechaMaxima; }

// The deflection and the allowed one as a statement sets them against each other, in this order:
// each with the display pattern `padrao`, or, where the pattern writes two different values alike,
// both with as many decimals more (all shown, as "0" places) as first write them apart, so that a
// verdict never shows two equal numbers. Equal values, and values whose 15-digit forms agree, keep
// the pattern.
std::pair<std::string, std::string> TextosDaFlecha(double flecha, double permissivel, std::string_view padrao);

} // namespace vendrix
