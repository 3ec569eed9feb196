#include "drawings/reinforcement/textos_armadura.h"

#include "base/erro.h"
#include "base/numeros.h"

#include <cmath>
#include <utility>

namespace vendrix {

std::string TextoStr(double x) { return (x >= 0 ? " " : "") + TextoNumeroPonto(x); }

std::string TextoTrimStr(double x) { return TextoNumeroPonto(x); }

std::string TextoCInt(double x) {
    const double r = ArredondaPar(x);
    if (!std::isfinite(r) || std::fabs(r) > 9.0e18) LancaErro(NumeroErro::EstouroCapacidade);
    return TextoInteiro(r);
}

std::string TextoCStr(double x) { return TextoNumero(x); }

std::string TextoCStrInt(double x) {
    const double r = std::floor(x);
    if (!std::isfinite(r) || std::fabs(r) > 9.0e18) LancaErro(NumeroErro::EstouroCapacidade);
    return TextoInteiro(r);
}

std::string TextoUmaDecimal(double x) { return Formata(x, "#.0"); }

std::int32_t CorBitola(double bitola) {
    static constexpr std::pair<double, std::int32_t> Cores[] = {
        {3.2, 79}, {3.4, 120}, {4.0, 154}, {4.2, 56},  {5.0, 102},  {6.0, 214},  {6.3, 6},    {8.0, 236},
        {9.0, 20}, {10.0, 5},  {12.5, 1},  {16.0, 222}, {20.0, 98}, {25.0, 178}, {32.0, 219}, {40.0, 240}};
    for (const auto& [g, cor] : Cores)
        if (bitola == g) return cor;
    return 251;
}

double Distancia(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

} // namespace vendrix
