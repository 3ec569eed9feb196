#include "drawings/reinforcement/trechos_viga.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "drawings/reinforcement/textos_armadura.h"

#include <string>

namespace vendrix {

namespace {

// The abscissa, on the part of a run's copy leading from its corner `centro` back towards the
// ridge, at straight distance r from that corner.
double CorteTrecho(const Polilinha& copia, std::size_t centro, double r) {
    const auto s = AbscissaNaDistancia(copia, VerticeDe(copia, centro), r, AbscissaVertice(copia, centro - 1), -1);
    if (!s)
        throw ErroExecucao(NumeroErro::IndiceForaDoIntervalo,
                           "O trecho de barra não cabe no detalhe da barra principal (corte a " + TextoNumeroPonto(r) +
                               " cm).");
    return *s;
}

} // namespace

void DesenhaTrechosViga(ContextoArmadura& a, const ModelosTrechosViga& m) {
    for (auto& t : a.Trechos) {
        const bool negativa = t.FaceNegativa != 0;
        const std::int32_t linha = static_cast<std::int32_t>(t.Linha) - 1;
        const double dy = negativa ? linha * -30.0 : m.Beiral ? linha * 30.0 : linha * m.H + m.Afastamento;
        const Polilinha copia = Desloca(negativa ? m.Inferior : m.Superior, 0, dy);
        const std::size_t centro = negativa ? m.CentroInferior : m.CentroSuperior;
        Polilinha detalhe = copia;
        Ponto rotulo;
        if (t.PosicaoInicial == 0) {
            if (t.PosicaoFinal != m.ComprimentoInclinado) {
                const double r = t.PosicaoFinal + (negativa ? m.AcrescimoInferior : m.AcrescimoSuperior);
                detalhe = Trecho(copia, CorteTrecho(copia, centro, r), Comprimento(copia));
            }
            rotulo = VerticeDe(copia, negativa ? m.RotuloInferior : m.RotuloSuperior);
            if (m.RotuloNoCentroDoCorte && !negativa && t.PosicaoFinal != m.ComprimentoInclinado)
                rotulo = Desloca(VerticeDe(copia, centro), m.AcrescimoSuperior, 0);
        } else if (t.PosicaoFinal == m.ComprimentoInclinado) {
            // From the run's start to the ridge, whichever face: the ridge side is kept.
            detalhe = Trecho(copia, 0, CorteTrecho(copia, centro, t.PosicaoInicial));
            rotulo = Vertice(detalhe, 2, detalhe.size());
        } else {
            detalhe = Trecho(copia, CorteTrecho(copia, centro, t.PosicaoFinal), CorteTrecho(copia, centro, t.PosicaoInicial));
            rotulo = m.RotuloNoFim ? detalhe.back() : Vertice(detalhe, 1, detalhe.size());
        }
        t.BarraDesenhada = a.Barra(detalhe, false, a.DiametroSecundario, BarraSecundaria, a.BitolaSecundaria);
        t.ComprimentoDesenhado = Comprimento(detalhe);
        a.Texto(TextoTrimStr(t.Quantidade) + "ø" + TextoTrimStr(a.BitolaSecundaria) + " c=" +
                    TextoCInt(t.ComprimentoDesenhado),
                {rotulo.X + 10, rotulo.Y + 4});
        if (t.PosicaoInicial != 0 && t.PosicaoFinal != m.ComprimentoInclinado) {
            const Ponto p1 = detalhe.front(), p2 = VerticeDe(copia, 2);
            a.Cota(3, p1, p2, {(p1.X + p2.X) / 2, (p1.Y + p2.Y) / 2});
        }
    }
}

} // namespace vendrix
