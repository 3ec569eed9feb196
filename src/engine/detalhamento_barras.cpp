// Anchorage length and the whole-number rounding of bars and stations.
#include "engine/detalhamento_barras.h"

#include "base/erro.h"
#include "base/numeros.h"

#include <cmath>
#include <string>

namespace vendrix {

namespace {

[[noreturn]] void ForaDoIntervalo(const char* oQue, double valor) {
    throw ErroExecucao(NumeroErro::EstouroCapacidade,
                       DescricaoErro(NumeroErro::EstouroCapacidade) + ": " + oQue + " " + TextoNumero(valor) + " fora do intervalo de inteiros");
}

std::int16_t Inteiro16(double valor, const char* oQue) {
    if (!(valor >= -32768.0 && valor <= 32767.0)) ForaDoIntervalo(oQue, valor);
    return static_cast<std::int16_t>(valor);
}

std::int16_t Arredonda(double valor, double limite, double* fracao, const char* oQue) {
    if (!std::isfinite(valor)) ForaDoIntervalo(oQue, valor);
    const double inteiro = std::floor(valor);
    const double resto = valor - inteiro;
    if (fracao) *fracao = resto;
    return Inteiro16(resto > limite ? inteiro + 1 : inteiro, oQue);
}

} // namespace

std::int16_t ComprimentoAncoragem(double diametroMm, double fck, double fyk, double gamaC, double gamaS) {
    const double fyd = DivideVerificado(fyk, gamaS);
    const double fcd = DivideVerificado(fck, gamaC);
    const double fbd = 0.42 * VerificaFinito(std::pow(fcd / 10, 2.0 / 3.0)) * 10;
    double lb = DivideVerificado(diametroMm / 10 / 4 * fyd, fbd);
    if (lb < 10) lb = 10;
    if (10 * diametroMm / 10 > lb) lb = 10 * diametroMm / 10;
    return Inteiro16(ArredondaPar(lb), "comprimento de ancoragem");
}

std::int16_t ArredondarBarras(double valor, double* fracao) { return Arredonda(valor, 0.2, fracao, "número de barras"); }

std::int16_t ArredondarEstacoes(double valor, double* fracao) {
    return Arredonda(valor, 0.8, fracao, "número de estações");
}

} // namespace vendrix
