// What an entry box holds (free text, whole number, decimal number, date) and the key filter that
// the numeric kinds apply to every typed character.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vendrix {

// The numbers are the box settings the screens are designed with.
enum class TipoDado { Texto = 0, Inteiro = 2, Decimal = 5, Data = 7 };

inline bool EhNumerico(TipoDado t) { return t == TipoDado::Inteiro || t == TipoDado::Decimal; }

// The character a typed key becomes in a box of kind `tipo` whose text is `textoAtual`; 0 drops it.
// Whole numbers take digits only; decimals take digits and one decimal separator (a comma in
// Portuguese; a typed point becomes it).
// Backspace (8), Tab (9), line feed (10) and Enter (13) always pass; other kinds filter nothing.
int FiltraTecla(TipoDado tipo, std::string_view textoAtual, int tecla);

// A whole text that reaches a box other than by typing (pasted, dropped, written by a script), put
// through the key filter one character at a time: the text as typing would have left it, or nothing
// when typing could not have produced it (a character the filter drops: a letter, a sign, a second
// separator). Other kinds take any text.
std::optional<std::string> FiltraTexto(TipoDado tipo, std::string_view texto);

} // namespace vendrix
