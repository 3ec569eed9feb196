// The checks of a calculation's values, in the order they are reported, with their bounds and
// messages: one table for the calculation screen before a save and for the run before it computes.
#pragma once

#include "data/calculo_atual.h"
#include "data/partes_forma.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vendrix {

// Code of the gauge check: it focuses no box, selects the first available gauge instead.
inline constexpr int CodigoSemBitola = -1;

struct FalhaValidacao {
    int Codigo;       // index of the box that holds the value, or CodigoSemBitola
    int Pagina;       // page of the screen's tab control
    std::string Titulo;
    std::string Mensagem;
    const char* Campo = nullptr; // the member tested (its Calculos column)
};

inline constexpr const char* TituloValidacao = "Preencha corretamente";
inline constexpr const char* TituloFormaIncompleta = "Fôrma incompleta";

// A clause of a message begun as a sentence: its first letter (A to Z only) a capital.
std::string ComMaiuscula(std::string texto);

// The fixed bounds a box's value is checked against, both inclusive (an infinite `Maximo`: no upper
// bound). The span (above 0, up to the largest the beam form-work takes) and the column height (2 m up to the column
// form-work less the embedment) depend on the form-works and are not here.
struct FaixaValores {
    int Caixa;
    double Minimo;
    double Maximo;
};
// nullptr for a box without fixed bounds.
const FaixaValores* FaixaDaCaixa(int indice);

// The fixed message of the check of box `codigo`; nullptr for a box without one.
const char* TextoVerificacao(int codigo);

// The member of the calculation (its Calculos column) that the check of `codigo` tests; nullptr for
// a code without a check.
const char* CampoDaVerificacao(int codigo);

// The failure of check `codigo` with its fixed message.
FalhaValidacao FalhaDaVerificacao(int codigo);
// A name or designation made only of blanks (or empty) is no choice.
bool SoBrancos(const std::string& s);

// Page of the screen's tab control that holds box `indice` (0..3).
int PaginaDaCaixa(int indice);

// The two form-work lengths the checks of the span and of the column height compare with (m); each
// is asked only when its check is reached, and again when its message is written.
// With them, whether a gauge (mm) is one of the catalogue's: the gauges are chosen from its list, so a
// gauge it lacks is no choice (left empty: the gauges are not looked up); and whether the beam
// form-work holds every station of the run at a span below the largest (left empty: not looked up).
struct LimitesFormas {
    std::function<double()> VaoMaximoPortico; // largest span the beam form-work takes (VaoMaximoPortico)
    std::function<double()> ComprimentoPilar;  // total length of the column form-work
    std::function<bool(double)> BitolaNoCatalogo;
    std::function<bool(double)> FormaComportaVao;
    // The rows of the beam (true) or column form-work the calculation names; none when there is no
    // such form-work (left empty: not looked up).
    std::function<std::optional<PartesForma>(bool viga)> Partes{};
};

// The check of the column's, then the beam's rows (LimitesFormas::Partes): the failure of the box
// that names the form-work, with both sentences; made before the span and the column height, whose
// messages would blame the values instead.
std::optional<FalhaValidacao> VerificaPartesFormas(const LimitesFormas& formas);

struct Programa;
// The form-work lengths of the form-works the calculation names and the gauge catalogue of the
// program's database, as the screen compares with before a save; the span at the frame's slope
// (AnguloDoPortico), which is the run's. Asking reads the database only; the beam form-work is read
// at the first question about it and kept for the others, so one of these serves one check.
LimitesFormas LimitesDoPrograma(Programa& ctx);

// The number of bars of the tie rod is a whole number the box takes: from 1 up to this.
inline constexpr double QuantidadeMaximaTirante = 32767;

// The checks of the values, from the span on (lengths in m, Fck in MPa); nothing when every one
// passes. Every bound is inclusive: a value equal to a bound passes; a value that is not a finite
// number fails. Besides the bounds: the gauges Ferro1, Ferro2 (when chosen) and Estribo must be the
// catalogue's, and the tie rod's number of bars a whole number.
std::optional<FalhaValidacao> VerificaValoresCalculo(const CalculoAtualDados& c, const LimitesFormas& formas);

// Only the checks against fixed bounds (FaixaDaCaixa), in the same order: what a calculation must
// meet before it runs. A form-work shorter than the piece, a zero span or height, are the run's own
// failures and are left to it.
std::optional<FalhaValidacao> VerificaFaixasCalculo(const CalculoAtualDados& c);

} // namespace vendrix
