// What the output windows (the result tables and the report) ask of the main window: to offer or
// withdraw its print tool, and to open a help page. Either may be left empty.
#pragma once

#include <functional>

namespace vendrix::resultados {

struct LigacaoSaida {
    std::function<void(bool)> OfereceImpressao;
    std::function<void(int)> MostraAjuda;
};

// The help page of the result windows.
inline constexpr int AjudaSaidas = 3000;

} // namespace vendrix::resultados
