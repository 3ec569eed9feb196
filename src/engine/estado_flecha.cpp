#include "engine/estado_flecha.h"

#include "base/numeros.h"

namespace vendrix {

double FlechaPermissivel(double vao, double flecha) { return vao * 100 / flecha; }

std::pair<std::string, std::string> TextosDaFlecha(double flecha, double permissivel, std::string_view padrao) {
    std::pair<std::string, std::string> textos{Formata(flecha, padrao), Formata(permissivel, padrao)};
    if (textos.first != textos.second || flecha == permissivel) return textos;
    const auto ponto = padrao.find('.');
    const std::string inteira(padrao.substr(0, ponto));
    const std::size_t decimais = ponto == std::string_view::npos ? 0 : padrao.size() - ponto - 1;
    // Seventeen decimals more reach past the 15 digits of any number shown.
    for (std::size_t mais = 1; mais <= 17; ++mais) {
        const std::string estendido = inteira + "." + std::string(decimais + mais, '0');
        std::pair<std::string, std::string> t{Formata(flecha, estendido), Formata(permissivel, estendido)};
        if (t.first != t.second) return t;
    }
    return textos;
}

} // namespace vendrix
