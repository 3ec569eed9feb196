// The slope a run takes the frame at, said before the run where the calculation states another: a
// form-work edit that changes the slope of a beam leaves its stored calculations so.
#pragma once

#include "data/estado_calculo.h"

#include <optional>
#include <string>

namespace vendrix {

struct Programa;

// Whether a calculation stating `inclinacao` degrees states another slope than its beam form-work's
// own `propria` (InclinacaoPropriaViga), which the run takes: none when the form-work has no slope of
// its own; a difference past the fifteen digits a slope is written with is none the user could see.
// The notice below and the calculation screen's alteration decide it alike.
bool InclinacaoDiferente(double inclinacao, std::optional<double> propria);

// The notice for a calculation stating `inclinacao` degrees whose beam form-work `nomeViga` has its
// own slope `propria`, which the run takes: the frame is calculated at the form-work's slope with the
// self weight and the line loads stored with the calculation at its own slope. It says what an
// alteration of the calculation does with that weight: it puts the weight for the form-work's slope in
// its box only where the stored one is the program's own for the beam at the calculation's slope, and
// otherwise keeps the stored one, which the proposal replaces only when typed into its box and saved.
// None when the slopes do not differ (InclinacaoDiferente): an alteration saved stores the form-work's
// slope, and a weight it kept is then one the user chose after being told the proposal, as a weight
// typed into a new calculation is; the program tells neither again.
std::optional<std::string> TextoInclinacaoDiferente(double inclinacao, const std::string& nomeViga,
                                                    std::optional<double> propria);

// Shows that notice, titled "Inclinação da Cobertura", for the slope `lida` a run read from its stored
// rows; nothing when there is none. The busy pointer is off while the box is up.
void AvisaInclinacaoDiferente(Programa& ctx, const InclinacaoLida& lida);

} // namespace vendrix
