// The one entry that redraws the diagram section.
#include "drawings/frame/mostra_diagrama.h"

#include "base/numeros.h"
#include "cad/estilos_desenho.h"
#include "data/arquivos_resultado.h"
#include "data/programa.h"
#include "drawings/frame/carregamento_diagrama.h"
#include "drawings/frame/esforcos_diagrama.h"
#include "drawings/frame/estrutura_diagrama.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"

#include <cmath>
#include <limits>
#include <optional>

namespace vendrix {

namespace {
int ParaInteiroSeguro(double x) {
    if (!std::isfinite(x) || std::fabs(x) > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(x);
}
} // namespace

PosicaoEscala PosicaoEscalaTudo(const EstadoDesenho& d, int indice) {
    const auto i = static_cast<std::size_t>(indice);
    const auto& e = d.EscalaDiagramas;
    return {ParaInteiroSeguro(ArredondaPar(e[i + 1])), ParaInteiroSeguro(ArredondaPar(e[i] / e[i + 2]))};
}

void MostraDiagrama(Programa& ctx, ControlesEscala& controles) {
    auto& des = ctx.Desenho;
    const auto& calc = ctx.CalculoAtual;
    const CadHandle h = des.DesenhoPrincipal, janela = des.JanelaDesenho;
    CadPurge(h, 0);
    des.EscalaSimbolos = calc.Vao / 10;
    CriarEstilosDesenho(ctx, h);
    CadUpdate(h);
    CadRegen(h);
    if (!EhVerdadeiro(des.MostraCarregamento) && !EhVerdadeiro(des.MostraDeformacao) &&
        !EhVerdadeiro(des.MostraNormal) && !EhVerdadeiro(des.MostraFletor) && !EhVerdadeiro(des.MostraCortante)) {
        controles.MostraAmplitude(false);
        return;
    }
    EstadoDiagramas est;
    DesenhaEstrutura(ctx, h, janela, est);
    DefineBlocosVento(ctx, h, est.Blocos);
    // Files another calculation left on the folder are run over, as files never calculated. A reading
    // that could check nothing says so and changes nothing: no run, no diagram of files unchecked.
    const std::optional<MotivoSemResultados> motivo = LeituraResultados(ctx).Motivo();
    if (motivo && NadaVerificado(*motivo)) {
        AvisaSemResultadosParaGravar(ctx, *motivo);
        controles.MostraAmplitude(false);
        return;
    }
    if (motivo) CalculaDoGuardado(ctx, ctx.CalculoAtual.CodigoCalculo, EtapasDoProjeto());
    controles.MostraAmplitude(true);
    DefinirCamada(5, h);
    est.SecanteInclinacao = 1 / std::cos(ctx.Forma.AnguloInclinacao);
    est.PassoEstacaoViga = (calc.Vao / 2) * 100 / 38;
    est.PassoEstacaoPilar = calc.PeDireito * 100 / 38;

    ContextoDiagrama c{ctx, h, janela, controles, est};
    auto diagrama = [&](int indice, TipoDiagrama tipo) {
        const PosicaoEscala p = PosicaoEscalaTudo(des, indice);
        controles.DefineEscalaTudo(p.Maximo, p.Posicao);
        DesenhaDiagramaEsforco(c, tipo);
    };
    if (des.MostraNormal == Verdadeiro) diagrama(EscalaNormal, TipoDiagrama::Normal);
    else if (des.MostraCortante == Verdadeiro) diagrama(EscalaCortante, TipoDiagrama::Cortante);
    else if (des.MostraFletor == Verdadeiro) diagrama(EscalaFletor, TipoDiagrama::Momento);
    else if (des.MostraDeformacao == Verdadeiro) diagrama(EscalaDeformacao, TipoDiagrama::Deformacao);
    else if (des.MostraCarregamento == Verdadeiro) {
        DesenhaCarregamento(ctx, h, janela, EhVerdadeiro(des.MostraVento), est);
        controles.MostraAmplitude(false);
    }
    controles.AtualizaEscalaTudo();
}

} // namespace vendrix
