#include "drawings/reinforcement/trechos_viga.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "drawings/reinforcement/textos_armadura.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vendrix {

namespace {

// The run wrote its positions from the rafter length it worked out; the drawing works it out again
// from the same calculation. Positions that far apart are the same place: a run's end is at the
// column end or at the ridge when it lies within this of it.
constexpr double ToleranciaPosicao = 1e-6; // cm

bool MesmaPosicao(double a, double b) { return std::abs(a - b) <= ToleranciaPosicao; }

} // namespace

double PosicaoNaViga(const ModelosTrechosViga& m, Ponto q, double deslocamento) {
    return q.X - m.Origem.X + (m.Origem.Y + deslocamento - q.Y) * m.Tangente;
}

double AbscissaNaPosicao(const ModelosTrechosViga& m, const Polilinha& copia, double deslocamento, double p) {
    if (copia.size() < 2)
        throw ErroExecucao(NumeroErro::IndiceForaDoIntervalo, "Barra principal sem canto na cumeeira.");
    double s = AbscissaVertice(copia, 1);
    double pa = PosicaoNaViga(m, copia[1], deslocamento);
    if (p >= pa) return s;
    // Where the run turns back (a hook up or along the column end) the bar reaches no farther.
    double sMinimo = s;
    for (std::size_t i = 1; i + 1 < copia.size(); ++i) {
        const double comprimento = Distancia(copia[i].X, copia[i].Y, copia[i + 1].X, copia[i + 1].Y);
        const double pb = PosicaoNaViga(m, copia[i + 1], deslocamento);
        if (pb > pa + 1e-9) break;
        if (pb < pa) {
            if (p >= pb) return s + (pa - p) / (pa - pb) * comprimento;
            sMinimo = s + comprimento;
        }
        s += comprimento;
        pa = pb;
    }
    return sMinimo;
}

void DesenhaTrechosViga(ContextoArmadura& a, const ModelosTrechosViga& m) {
    const double L = m.ComprimentoInclinado;
    for (auto& t : a.Trechos) {
        const bool daColuna = MesmaPosicao(t.PosicaoInicial, 0), ateCumeeira = MesmaPosicao(t.PosicaoFinal, L);
        if (!(t.PosicaoInicial >= -ToleranciaPosicao && t.PosicaoFinal <= L + ToleranciaPosicao &&
              t.PosicaoInicial <= t.PosicaoFinal + ToleranciaPosicao))
            throw ErroExecucao(NumeroErro::IndiceForaDoIntervalo,
                               "O trecho de barra de " + TextoNumeroPonto(t.PosicaoInicial) + " a " +
                                   TextoNumeroPonto(t.PosicaoFinal) + " cm não cabe na viga de " +
                                   TextoNumeroPonto(L) + " cm.");
        const bool negativa = t.FaceNegativa != 0;
        const std::int32_t linha = static_cast<std::int32_t>(t.Linha) - 1;
        const double dy = negativa ? linha * -30.0 : m.Beiral ? linha * 30.0 : linha * m.H + m.Afastamento;
        const Polilinha copia = Desloca(negativa ? m.Inferior : m.Superior, 0, dy);
        const double deslocamento = (negativa ? m.DeslocamentoInferior : m.DeslocamentoSuperior) + dy;
        const auto corte = [&](double p) { return AbscissaNaPosicao(m, copia, deslocamento, p); };
        // A bar that begins farther on than the run's start carries the run from where it begins,
        // over the run's whole length: the positions move on together.
        const double inicioBarra = PosicaoNaViga(m, PontoNaAbscissa(copia, corte(0)), deslocamento);
        const double avanco = std::max(0.0, inicioBarra - t.PosicaoInicial);
        const double inicio = t.PosicaoInicial + avanco, fim = t.PosicaoFinal + avanco;
        Polilinha detalhe = copia;
        Ponto rotulo;
        if (daColuna) {
            const bool cortado = !ateCumeeira;
            if (cortado) detalhe = Trecho(copia, corte(fim), Comprimento(copia));
            rotulo = VerticeDe(copia, negativa ? m.RotuloInferior : m.RotuloSuperior);
            if (m.RotuloNaOrigem && !negativa && cortado) rotulo = PontoNaAbscissa(copia, corte(0));
        } else if (ateCumeeira) {
            // From the run's start to the ridge, whichever face: the ridge side is kept.
            detalhe = Trecho(copia, 0, corte(inicio));
            rotulo = Vertice(detalhe, 2, detalhe.size());
        } else {
            detalhe = Trecho(copia, corte(fim), corte(inicio));
            rotulo = m.RotuloNoFim ? detalhe.back() : Vertice(detalhe, 1, detalhe.size());
        }
        t.BarraDesenhada = a.Barra(detalhe, false, a.DiametroSecundario, BarraSecundaria, a.BitolaSecundaria);
        t.ComprimentoDesenhado = Comprimento(detalhe);
        a.Texto(TextoTrimStr(t.Quantidade) + "ø" + TextoTrimStr(a.BitolaSecundaria) + " c=" +
                    TextoCInt(t.ComprimentoDesenhado),
                {rotulo.X + 10, rotulo.Y + 4});
        if (!daColuna && !ateCumeeira) {
            // From the run's end towards the ridge to the ridge's plumb cut, along the rafter: the
            // same figure on either face.
            const Ponto p1 = detalhe.front();
            const Ponto p2{p1.X + L - PosicaoNaViga(m, p1, deslocamento), p1.Y};
            a.Cota(3, p1, p2, {(p1.X + p2.X) / 2, (p1.Y + p2.Y) / 2});
        }
    }
}

} // namespace vendrix
