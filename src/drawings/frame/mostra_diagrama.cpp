// The one entry that redraws the diagram section.
#include "drawings/frame/mostra_diagrama.h"

#include "base/numeros.h"
#include "data/programa.h"
#include "drawings/frame/carregamento_diagrama.h"
#include "drawings/frame/esforcos_diagrama.h"
#include "drawings/frame/estrutura_diagrama.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"

#include <cmath>
#include <limits>

namespace vendrix {

std::array<double, 12> EscalaDiagramasIniciais() {
    return {0.05, 0.07, 0.03, 4.0, 100, 140, 70, 20, 0.001, 0.001, 0.00085, 2.0};
}

namespace {
int ParaInteiroSeguro(double x) {
    if (!std::isfinite(x) || std::fabs(x) > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(x);
}
} // namespace

PosicaoEscala PosicaoEscalaTudo(const std::array<double, 12>& escalas, int indice) {
    const auto i = static_cast<std::size_t>(indice);
    return {ParaInteiroSeguro(ArredondaPar(escalas[4 + i])), ParaInteiroSeguro(ArredondaPar(escalas[i] / escalas[8 + i]))};
}

void MostraDiagrama(Programa& ctx, CadHandle h, CadHandle janela, const SelecaoDiagrama& sel,
                    ControlesEscala& controles, EstadoDiagramas& est) {
    const auto& calc = ctx.CalculoAtual;
    CadPurge(h, 0);
    est.EscalaSimbolos = calc.Vao / 10;
    EstilizaDiagrama(ctx, h);
    CadUpdate(h);
    CadRegen(h);
    if (!EhVerdadeiro(sel.MostraCarregamento) && !EhVerdadeiro(sel.MostraDeformacao) &&
        !EhVerdadeiro(sel.MostraNormal) && !EhVerdadeiro(sel.MostraFletor) && !EhVerdadeiro(sel.MostraCortante)) {
        controles.MostraAmplitude(false);
        return;
    }
    DesenhaEstrutura(ctx, h, janela, est);
    DefineBlocosVento(ctx, h, est.Blocos);
    if (!EhVerdadeiro(ctx.CalculoEfetuado)) ExecutaCalculo(ctx, EtapasDoProjeto());
    controles.MostraAmplitude(true);
    CamadaDiagrama(h, 5);
    est.SecanteInclinacao = 1 / std::cos(ctx.Forma.AnguloInclinacao);
    est.PassoEstacaoViga = (calc.Vao / 2) * 100 / 38;
    est.PassoEstacaoPilar = calc.PeDireito * 100 / 38;

    ContextoDiagrama c{ctx, h, janela, sel, controles, est};
    auto diagrama = [&](int indice, TipoDiagrama tipo) {
        const PosicaoEscala p = PosicaoEscalaTudo(sel.EscalaDiagramas, indice);
        controles.DefineEscalaTudo(p.Maximo, p.Posicao);
        DesenhaDiagramaEsforco(c, tipo);
    };
    if (sel.MostraNormal == Verdadeiro) diagrama(2, TipoDiagrama::Normal);
    else if (sel.MostraCortante == Verdadeiro) diagrama(1, TipoDiagrama::Cortante);
    else if (sel.MostraFletor == Verdadeiro) diagrama(0, TipoDiagrama::Momento);
    else if (sel.MostraDeformacao == Verdadeiro) diagrama(3, TipoDiagrama::Deformacao);
    else if (sel.MostraCarregamento == Verdadeiro) {
        DesenhaCarregamento(ctx, h, janela, EhVerdadeiro(sel.MostraVento), est);
        controles.MostraAmplitude(false);
    }
    controles.AtualizaEscalaTudo();
}

} // namespace vendrix
