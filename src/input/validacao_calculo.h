// The checks a calculation must pass before it is saved, in the order they are reported: the first
// failing check gives its code (the box to focus), the page of the screen that holds the box and
// its message. The checks of the values and their bounds are shared with the run (faixas_calculo.h).
#pragma once

#include "data/calculo_atual.h"
#include "data/faixas_calculo.h"
#include "input/tipo_dado.h"

#include <optional>
#include <string>

namespace vendrix {

// What box `indice` takes, as its check says it: the check's own message, or for a box whose check
// message depends on its form-work or that has no check, its label (`rotulo`) followed by
// ": valor incorreto" ("Valor incorreto" for a box without a label).
std::string MensagemDaCaixa(int indice, const std::string& rotulo);

// What a numeric box says when a text reached it that typing could not have given (pasted, dropped):
// the text was refused, what the box takes, and the value it kept (`mantido`, as the box shows it),
// which may well be a good one.
std::string MensagemTextoRecusado(const std::string& rotulo, TipoDado tipo, const std::string& mantido);

// Runs the checks in order on the calculation as typed (lengths in m, Fck in MPa); nothing when
// every check passes. Every bound is inclusive: a value equal to a bound passes.
std::optional<FalhaValidacao> ValidaCalculo(const CalculoAtualDados& c, const LimitesFormas& formas);

} // namespace vendrix
