// The question asked when the reinforcement section is left or entered after a gauge change: keep
// the new gauges in the stored calculation, or take the stored ones back and redesign.
#pragma once

#include <functional>
#include <optional>

namespace vendrix {

struct Programa;
class TelaCargas;

// Clears BitolaAlterada and asks. Yes: equal main gauges leave no secondary one, the calculation
// screen shows the gauges (stirrup box and the two gauge lists) and the calculation's Calculos row
// takes them. No: the gauges come back from the calculation screen (or, without it, from the stored
// row), the design and the bar layout run again (see RefazComBitolas) and `desenhaArmadura` redraws.
// The question closed without an answer (Esc, its close button) decides nothing: the change stays
// pending (BitolaAlterada True again) and the result is false, so the user stays in the section.
bool ConfirmarMudancaBitolas(Programa& ctx, TelaCargas* cargas, const std::function<void()>& desenhaArmadura);

// Stores the three gauges of CalculoAtual into its Calculos row, and in the same transaction vouches
// again for the gauge change designed with them (ConfirmaMudancaPendente), under the data folder's
// hold; a folder held past the wait stores the gauges alone, and the results stay withdrawn.
void GravaBitolasCalculo(Programa& ctx);

// The three gauges of CalculoAtual's Calculos row as stored; absent when the row is gone.
struct BitolasCalculo {
    double Ferro1 = 0, Ferro2 = 0, Estribo = 0;
};
std::optional<BitolasCalculo> LeBitolasCalculo(Programa& ctx);

} // namespace vendrix
