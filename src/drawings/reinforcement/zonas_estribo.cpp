#include "drawings/reinforcement/zonas_estribo.h"

#include "engine/detalhamento_barras.h"

#include <cstddef>

namespace vendrix {

void EspacamentosZonas(std::vector<ZonaEstribo>& zonas, const std::vector<double>& espacamentos, double passo) {
    std::size_t z = 0;
    const std::size_t n = espacamentos.size();
    for (std::size_t k = 0; k < n && z < zonas.size(); ++k)
        if (static_cast<double>(k) * passo > zonas[z].Centro)
            zonas[z++].Espacamento = ArredondarBarras(espacamentos[k == 0 ? 0 : k - 1]);
    for (; z < zonas.size() && n > 0; ++z) zonas[z].Espacamento = ArredondarBarras(espacamentos[n - 1]);
}

std::optional<double> EspacamentoMedioAte(const std::vector<double>& espacamentos, double passo, double extensao) {
    double soma = 0;
    std::size_t n = 0;
    for (std::size_t k = 0; k < espacamentos.size(); ++k)
        if (static_cast<double>(k) * passo < extensao) soma += espacamentos[k], ++n;
    if (n == 0) return std::nullopt;
    return ArredondarBarras(soma / static_cast<double>(n));
}

} // namespace vendrix
