/*
 * Works out where the bar layout puts the ends of its runs, in cm: the column from 0 at its head
 * to negative values towards its foot, the rafter from 0 along its slope. TrechoNaPeca checks a
 * run against those same ranges.
 */
#include "engine/extremos_barras.h"

#include "base/numeros.h"
#include "data/calculo_atual.h"
#include "data/programa.h"
#include "data/vao_forma_viga.h"

#include <cmath>

namespace vendrix {

// With recuo 3.3 and a 600 cm column, the bars start at -596.7.
double InicioBarrasPilar(double recuo, double comprimento) { return recuo - comprimento; }

double RecuoBarrasPilar(const CalculoAtualDados& c) { return c.Ferro1 / 20 + c.Cobrimento; }

double ComprimentoPilarCm(const CalculoAtualDados& c) { return (c.PeDireito + c.Engastamento) * 100; }

double InicioBarrasPilar(const CalculoAtualDados& c) {
    return InicioBarrasPilar(RecuoBarrasPilar(c), ComprimentoPilarCm(c));
}

// Vao x 50 is half the span in cm, so a 20 m span at 0 degrees gives 1000 cm.
double ComprimentoInclinadoViga(double vao, double inclinacao) {
    return DivideVerificado(vao * 50, std::cos(GrausParaRadianos(inclinacao)));
}

double ComprimentoInclinadoViga(Programa& ctx) {
    return ComprimentoInclinadoViga(ctx.CalculoAtual.Vao, InclinacaoDoCalculo(ctx));
}

namespace {

// A run's ends may sit on the piece's ends up to rounding.
constexpr double ToleranciaPeca = 1e-6; // cm

bool NoIntervalo(double x, double inicio, double fim) { return x >= inicio - ToleranciaPeca && x <= fim + ToleranciaPeca; }

} // namespace

bool TrechoNaPeca(int peca, double comeco, double fim, double comprimentoPilar, double comprimentoViga) {
    // The column spans -comprimentoPilar to 0 and the rafter 0 to comprimentoViga, each bound
    // widened by ToleranciaPeca.
    const double inicio = peca == 0 ? -comprimentoPilar : 0, final = peca == 0 ? 0 : comprimentoViga;
    return NoIntervalo(comeco, inicio, final) && NoIntervalo(fim, inicio, final) && comeco <= fim + ToleranciaPeca;
}

} // namespace vendrix
