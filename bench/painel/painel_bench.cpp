// Leaving the calculation screen for the diagrams on a stored frame with a V003 beam: the section
// switch, the whole calculation (analysis, design, bar layout) and the diagram built in the
// drawing window, not painted.
#include "painel_apoio.h"

#include "drawings/frame/mostra_diagrama.h"
#include "engine/executa_calculo.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

struct Painel {
    std::unique_ptr<PainelTeste> t;
    ControlesEscala controles;

    Painel() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        t = std::make_unique<PainelTeste>();
        auto& ctx = t->p.ctx;
        const auto& nomes = t->catalogo.NomesFormas;
        const auto calculo = CalculoFixture(0, false, nomes.at("P001"), nomes.at("V003"), "Galpão V003");
        const std::int32_t codigo = InsereCalculoFixture(*ctx.BancoDados, calculo);
        t->p.ReabreTabelas();
        auto& padrao = *ctx.TabPadrao;
        padrao.MoveFirst();
        padrao.Edit();
        padrao.SetField("UltimoCalculo", codigo);
        padrao.Update();
        ctx.Calculo.UltimoCalculo = codigo;
        t->p.dialogos.RespostaPadrao = RespostaSim;
        t->capa->Rotinas.MostraDiagrama = [this] { MostraDiagrama(t->p.ctx, controles); };
        ctx.Desenho.MostraFletor = Verdadeiro;
        t->Abre();
        t->p.ctx.CalculoEfetuado = Falso;
        t->Clica(2);
        if (!t->capa->Botao(2) || !EhVerdadeiro(ctx.CalculoEfetuado)) throw std::runtime_error("no diagrams");
    }
};

void BM_Secao0ParaDiagramas(benchmark::State& state) {
    Painel painel;
    PainelTeste& t = *painel.t;
    for (auto _ : state) {
        state.PauseTiming();
        t.Clica(0);
        t.p.ctx.CalculoEfetuado = Falso;
        state.ResumeTiming();
        t.Clica(2);
    }
    if (!t.capa->Botao(2) || !EhVerdadeiro(t.p.ctx.CalculoEfetuado) || t.p.ctx.CalculoAtual.Estrutura != 0)
        state.SkipWithError("the switch did not reach the diagrams");
    state.counters["entities"] = static_cast<double>(
        t.motor.engine().GetDrawing(t.p.ctx.Desenho.DesenhoPrincipal)->EntityCount());
}
BENCHMARK(BM_Secao0ParaDiagramas)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
