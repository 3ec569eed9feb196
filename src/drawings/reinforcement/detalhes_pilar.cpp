#include "drawings/reinforcement/detalhes_pilar.h"

#include "base/erro.h"
#include "base/numeros.h"

#include <cmath>

namespace vendrix {

char CasoTrechoPilar(std::int16_t faceNegativa, double pi, double pf, double xib) {
    if (faceNegativa != 0) {
        if (pi == xib) return pf != 0 ? 'a' : 'b';
        return pf != 0 ? 'c' : 'd';
    }
    if (pf == 0) return 'e';
    return pi == xib ? 'f' : 'g';
}

namespace {

// The abscissa `raio` away in straight line from vertex `centro` of the template, going forwards
// or backwards along it from that vertex.
double Corte(const Polilinha& m, std::size_t centro, double raio, int sentido) {
    const auto s = AbscissaNaDistancia(m, m.at(centro), raio, AbscissaVertice(m, centro), sentido);
    if (s) return *s;
    // Back towards the foot, a run that starts at or before the foot end keeps the bar from its end
    // (the run from the foot end to the top is the whole bar).
    const Ponto pe = m.front(), c = m.at(centro);
    if (sentido < 0 && std::hypot(pe.X - c.X, pe.Y - c.Y) <= raio) return 0.0;
    throw ErroExecucao(NumeroErro::IndiceForaDoIntervalo, "O trecho de barra não cabe no detalhe da barra principal "
                                                          "(corte a " + TextoNumeroPonto(raio) + " cm).");
}

} // namespace

Polilinha CortaTrechoPilar(const Polilinha& m, char caso, double pi, double pf, double xib) {
    if (m.size() < 3) throw ErroExecucao(NumeroErro::IndiceForaDoIntervalo, "Detalhe de barra sem dobra.");
    const double fim = Comprimento(m);
    switch (caso) {
    case 'a':
    case 'f':
        return Trecho(m, 0, Corte(m, 0, std::fabs(pi - pf), +1));
    case 'b':
        return m;
    case 'c':
        return Trecho(m, Corte(m, 1, std::fabs(pi), -1), Corte(m, 1, std::fabs(pf), -1));
    case 'd':
    case 'e':
        return Trecho(m, Corte(m, 1, std::fabs(pi), -1), fim);
    case 'g':
        return Trecho(m, Corte(m, 0, std::fabs(pi - xib), +1), Corte(m, 0, std::fabs(pf - xib), +1));
    default:
        throw ErroExecucao(NumeroErro::IndiceForaDoIntervalo, "Caso de trecho desconhecido.");
    }
}

} // namespace vendrix
