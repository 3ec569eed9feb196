/*
 * Reads a screen box's text as a number, or gives no value.
 */
#include "data/tela_forma.h"

#include "base/numeros.h"

namespace vendrix {

std::optional<double> ValorCaixa(const std::string& texto) {
    double v = 0;
    // Text that isn't a number yields no value, never zero.
    if (!TextoParaNumero(texto, v)) return std::nullopt;
    return v;
}

} // namespace vendrix
