// The inputs of a calculation checked before a run: a stored row with an empty value where the
// analysis needs a number, or any value that is not a finite number, is refused before anything is
// computed or written, and a run whose results are not finite fails instead of passing for valid.
#pragma once

#include <string>

namespace vendrix {

struct Programa;
struct ResultadosAnalise;

inline constexpr int ErroEntradaInvalida = 94; // invalid use of an empty value

// Refuses (ErroExecucao ErroEntradaInvalida, naming the field) the current calculation when a value
// of CalculoAtual is not finite; when the current row of TabCalculos, when it is the calculation's
// own row, holds an empty value in a column the run needs, a value that is not finite or, in a number
// column, a text that is not a number; or when a value lies outside the fixed bounds the calculation
// screen checks before a save (with the screen's message and the field's name).
void VerificaEntradaCalculo(Programa& ctx);

// Raises (ErroExecucao 6, naming what was computed) when `valor` is not a finite number.
void VerificaResultadoFinito(double valor, const std::string& oQue);

// Raises (ErroExecucao 6, naming the result file) when a value of the analysis is not finite, before
// any of it is written.
void VerificaResultadosFinitos(const ResultadosAnalise& r);

} // namespace vendrix
