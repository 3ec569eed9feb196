// The caption of the windows that say the program is busy: the calculation's progress window and
// the window of every wait, one caption for all of them.
#pragma once

namespace vendrix {

inline constexpr const char* TituloProgresso = "Cálculo em Andamento";

} // namespace vendrix
