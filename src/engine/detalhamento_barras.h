// Anchorage length of a bar and the rounding of bar counts and station counts to whole numbers.
#pragma once

#include <cstdint>

namespace vendrix {

// Anchorage length (cm) of a bar of `diametroMm` for concrete fck and steel fyk (kgf/cm2) with their
// safety factors: lb = phi/4 fyd/fbd with fbd = 0.42 (fcd/10)^(2/3) x 10, at least 10 cm and ten
// diameters, rounded half to even. A length beyond the 16-bit range raises error 6.
std::int16_t ComprimentoAncoragem(double diametroMm, double fck, double fyk, double gamaC, double gamaS);

// The whole part of `valor` (rounded down), plus 1 when the fraction left is greater than 0.2 (bars)
// or 0.8 (stations). `fracao`, when given, receives that fraction. A result beyond the 16-bit range,
// or a value that is not a number, raises error 6.
std::int16_t ArredondarBarras(double valor, double* fracao = nullptr);
std::int16_t ArredondarEstacoes(double valor, double* fracao = nullptr);

} // namespace vendrix
