// Number and text conventions shared by every part of the program: rounding, the display patterns
// of screens, drawings and reports, the decimal separator, angles, 16-bit Booleans, checked arithmetic.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vendrix {

// The program's value of pi, used in every degree/radian conversion.
inline constexpr double Pi = 3.1415926535897;
inline double GrausParaRadianos(double graus) { return graus * Pi / 180.0; }
inline double RadianosParaGraus(double radianos) { return radianos * 180.0 / Pi; }

// Booleans are 16-bit values 0 and -1 in memory.
using Booleano16 = std::int16_t;
inline constexpr Booleano16 Verdadeiro = -1;
inline constexpr Booleano16 Falso = 0;
inline constexpr Booleano16 ParaBooleano16(bool v) { return v ? Verdadeiro : Falso; }
inline constexpr bool EhVerdadeiro(Booleano16 v) { return v != 0; }

// Rounding to whole numbers: half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double ArredondaPar(double x);
// Whole numbers held in 16 or 32 bits; a value that does not fit raises error 6 (overflow).
std::int16_t ParaInteiro16(double x);
std::int32_t ParaInteiro32(double x);
// Integer part towards minus infinity and towards zero.
double ParteInteira(double x);   // floor
double Trunca(double x);         // towards zero

// Division that raises error 11 on a zero divisor, and a check that raises error 6 on a result that
// is not a finite number.
double DivideVerificado(double numerador, double divisor);
double VerificaFinito(double x);

// The decimal separator of the user's locale (a comma under pt_BR, the program's default).
char SeparadorDecimal();
void DefineSeparadorDecimal(char separador);

// Plain conversion of a Double to text: shortest form with at most 15 significant digits, the locale's
// separator, no grouping, exponent as "1E+16" / "1E-05" outside the plain range.
std::string TextoNumero(double x);
// The same digits with a point as separator, as a number is written in a database criterion.
std::string TextoNumeroPonto(double x);

// The whole-number text: the value itself rounded to the nearest whole number, halves to even
// (437.49999999999983 -> "437", 1312.5 -> "1312", -2.5 -> "-2"), written with all its digits, without
// exponent or grouping. Every whole number shown or printed goes through it, so a table, the report
// and a drawing never disagree on the same value. NaN and infinities give TextoNumero's text.
std::string TextoInteiro(double x);

// Display patterns: "#", "0", "#.0", "#.00", "###.0", "#.##", "0.00", "0.##" and the like.
// '0' places always show a digit, '#' places only when significant; an integer part that is zero
// shows nothing under "#" (so "#" of 0 is ""), and a pattern with only '#' decimals keeps the
// separator of a whole number ("#.##" of 3 is "3,"). A pattern without decimals gives TextoInteiro's
// digits; with decimals, half-way values round away from zero, on the number's 15-digit decimal form.
std::string Formata(double x, std::string_view padrao);

// A figure and the bound a verdict holds it to (a deflection and the allowed one, a safety factor
// and its minimum), as a statement sets them side by side, in this order: the figure with the
// display pattern `padrao` and the bound with `padraoLimite`, an empty one writing it in full
// (TextoNumero); or, where `padrao` writes the two different values alike, both with as many
// decimals more (all shown, as "0" places) as first write them apart, so that a verdict never shows
// a figure and its bound as the same number. Equal values, and values whose 15-digit forms agree,
// keep the patterns.
std::pair<std::string, std::string> TextosDoVeredito(double valor, double limite, std::string_view padrao,
                                                     std::string_view padraoLimite);
// The pattern TextosDoVeredito writes `valor` and `limite` with: `padrao`, or the same with as many
// decimals more as first write the two apart.
std::string PadraoDoVeredito(double valor, double limite, std::string_view padrao);
// The same with the bound in the figure's pattern.
inline std::pair<std::string, std::string> TextosDoVeredito(double valor, double limite, std::string_view padrao) {
    return TextosDoVeredito(valor, limite, padrao, padrao);
}

// Text to number as the screens read it: the locale's separator or a point, surrounding blanks
// ignored. Returns false when the text is not a finite number ("nan", "inf", "1e999" included).
bool TextoParaNumero(std::string_view texto, double& valor);
// A number as the program's files write it (line types, stored positions): a point as separator
// whatever the locale, an optional sign and exponent, nothing around it. False for anything else,
// and for text that is not a finite number.
bool TextoPontoParaNumero(std::string_view texto, double& valor);
// Leading-number reading that yields 0 for text that does not start with a number.
double ValorTexto(std::string_view texto);

} // namespace vendrix
