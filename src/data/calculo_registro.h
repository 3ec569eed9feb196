// Moving the current calculation between CalculoAtual and the tables: a stored Calculos row loaded
// as the calculation screen leaves it after showing it, and the Padrao row of defaults read into the
// members or rewritten from them.
#pragma once

#include "data/calculo_atual.h"

#include <cstdint>

namespace vendrix {

struct Programa;
struct LinhaLida;

// Loads the current row of TabCalculos into CalculoAtual with what showing it derives: the names of
// its form-works (a form-work that no longer exists gives "Nome do Pilar não encontrado" or "Nome da
// Viga não encontrado" and keeps the previous name and code), ModeloViga, Fyk, the concrete modulus
// when computed from the strength, the tie-rod values, AnguloInclinacao, and last the lengths and weights of its two pieces (PesaPecasCalculo). Nothing
// when there is no current row. A weight that cannot be worked out raises.
void CarregaCalculo(Programa& ctx);

// What the members and the gauge catalogue as stored give, worked out again: Fyk from Aco, the
// concrete modulus when computed from the strength, the tie-rod area and resistance (CalculoTirante).
// Loading a row and every run take these values from here, so that a run never meets ones an earlier
// load or screen left after the catalogue or the members changed.
void DerivaValoresCalculo(Programa& ctx);

// The lengths and weights per metre of the calculation's column and beam pieces, each derived anew
// from CalculoAtual. When a weight cannot be worked out it raises and leaves PesoPecasFalhou set,
// and the weighing's message, which names the form-work, in MotivoPesoPecas.
void PesaPecasCalculo(Programa& ctx);

// The members a Calculos row read as values holds, as CarregaCalculo reads them (the steel five
// characters long, the concrete modulus from the strength when so chosen), without the form-work names
// or anything derived from the catalogue; a whole number too large for its member is held at the
// member's largest value.
CalculoAtualDados MembrosDaLinha(const LinhaLida& linha);

// Makes the row with `codigoCalculo` current in TabCalculos and loads it; false when there is none.
bool CarregaCalculoPorCodigo(Programa& ctx, std::int32_t codigoCalculo);

// The Padrao defaults into the members (not UltimoCalculo nor CalculoEfetuado), with what the
// calculation screen derives from them: the concrete modulus when computed from the strength (Fck
// in MPa), the tie-rod values and the line loads.
void DadosLer(Programa& ctx);

// The defaulted members and UltimoCalculo into the Padrao row, in one transaction; with
// `retiraResultados`, a cleared CalculoEfetuado too, the results withdrawn in the same transaction
// (DescartaResultados). The defaults are read by no run: a calculation stored as it stood keeps its
// results.
void DadosGravar(Programa& ctx, bool retiraResultados = true);

// The concrete modulus (MPa) computed from the strength in MPa: 4760 x sqrt(Fck), whole, half to even.
double ModuloConcretoPorFck(double fckMPa);

} // namespace vendrix
