// The checks a calculation must pass before it is saved, in the order they are reported: the first
// failing check gives its code (the box to focus), the page of the screen that holds the box and
// its message.
#pragma once

#include "data/calculo_atual.h"
#include "input/tipo_dado.h"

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
};

inline constexpr const char* TituloValidacao = "Preencha corretamente";

// The fixed bounds a box's value is checked against, both inclusive (an infinite `Maximo`: no upper
// bound). The span (above 0, up to the beam form-work) and the column height (2 m up to the column
// form-work less the embedment) depend on the form-works and are not here.
struct FaixaValores {
    int Caixa;
    double Minimo;
    double Maximo;
};
// nullptr for a box without fixed bounds.
const FaixaValores* FaixaDaCaixa(int indice);

// The two form-work lengths the checks of the span and of the column height compare with (m); each
// is asked only when its check is reached, and again when its message is written.
struct LimitesFormas {
    std::function<double()> VaoMaximoViga;   // largest horizontal length of one rafter
    std::function<double()> ComprimentoPilar; // total length of the column form-work
};

// Runs the checks in order on the calculation as typed (lengths in m, Fck in MPa); nothing when
// every check passes. Every bound is inclusive: a value equal to a bound passes.
// What box `indice` takes, as its check says it: the check's own message, or for a box whose check
// message depends on its form-work or that has no check, its label (`rotulo`) followed by
// ": valor incorreto" ("Valor incorreto" for a box without a label).
std::string MensagemDaCaixa(int indice, const std::string& rotulo);

// What a numeric box says when a text reached it that typing could not have given (pasted, dropped):
// the text was refused, what the box takes, and the value it kept (`mantido`, as the box shows it),
// which may well be a good one.
std::string MensagemTextoRecusado(const std::string& rotulo, TipoDado tipo, const std::string& mantido);

std::optional<FalhaValidacao> ValidaCalculo(const CalculoAtualDados& c, const LimitesFormas& formas);

} // namespace vendrix
