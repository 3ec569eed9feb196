// The slope a run takes the frame at, said before the run where the calculation states another: a
// form-work edit that changes the slope of a beam leaves its stored calculations so.
#pragma once

#include <optional>
#include <string>

namespace vendrix {

struct Programa;

// The notice for a calculation stating `inclinacao` degrees whose beam form-work `nomeViga` has its
// own slope `propria` (InclinacaoPropriaViga), which the run takes; none when the form-work has no
// slope of its own or both read alike.
std::optional<std::string> TextoInclinacaoDiferente(double inclinacao, const std::string& nomeViga,
                                                    std::optional<double> propria);

// Shows that notice, titled "Inclinação da Cobertura", for the current calculation and the beam
// form-work its CodigoViga names as stored; nothing when there is none. Reads the database only;
// the busy pointer is off while the box is up.
void AvisaInclinacaoDiferente(Programa& ctx);

} // namespace vendrix
