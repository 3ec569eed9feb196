// The caption of the calculation's progress window (a wait met during the calculation shows in it).
#pragma once

namespace vendrix {

inline constexpr const char* TituloProgresso = "Cálculo em Andamento";

} // namespace vendrix
