// Speed of a gauge change from the bar clicked to the drawing drawn again: the design and the bar
// layout rerun on the fixture's result files and the reinforcement drawing rebuilt, no painting. The
// main gauge goes back and forth between 10 and 16 mm, so every iteration changes it.
#include "results/mudanca_bitola.h"

#include "cadengine/cad_api.h"
#include "cadengine/engine.h"
#include "data/programa.h"
#include "drawings/reinforcement/desenha_armadura.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "support/fixture_programa.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace vendrix;

namespace {

void BM_MudaBitola(benchmark::State& state) {
    teste::ProgramaFixture p("bench_bitola");
    const auto cat = teste::PreencheCatalogo(p);
    teste::TornaCorrente(p, cat.Calculos.at("0"));
    if (!ExecutaCalculo(p.ctx, EtapasDoProjeto())) throw std::runtime_error("calculation failed");
    cadengine::EngineScope motor;
    const CadHandle desenho = CadCreate();
    p.ctx.Desenho.DesenhoPrincipal = desenho;
    p.ctx.Forma.TipoPecaAtual = static_cast<std::int16_t>(state.range(0));
    // The bar clicked, of the current main gauge; the redraw purges it, so it is laid again.
    auto barra = [&] {
        CadClearVertices();
        CadAddVertex(0, 0, 0);
        CadAddVertex(100, 0, 0);
        const CadHandle e = CadAddPolyline(desenho, 0, 0);
        CadEntityPutUserData(e, 1);
        CadPlinePutWidth(e, p.ctx.CalculoAtual.Ferro1 / 10);
        return e;
    };
    AmbienteMudancaBitola ambiente;
    ambiente.MudaBitola = [](EscolhaBitola& e) {
        e.BitolaEscolhida = e.BitolaEscolhida == 10 ? 16 : 10;
        e.Sinalizador = true;
    };
    ambiente.DesenhaArmadura = [&] { DesenhaArmadura(p.ctx, desenho, 0); };
    for (auto _ : state) {
        MudaBitolaDaBarra(p.ctx, barra(), ambiente);
        if (p.ctx.Desenho.BitolaAlterada != Verdadeiro) throw std::runtime_error("gauge not changed");
        p.ctx.Desenho.BitolaAlterada = Falso;
    }
}
BENCHMARK(BM_MudaBitola)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
