// Speed of each complete reinforcement drawing (result files read, form-work loaded, everything
// drawn, no painting) on a fixture calculation whose design and bar layout were run once: the
// column and the V001 beam of calculation "0", the V003 beam (with its eave) of calculation "1".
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

void BM_DesenhaArmadura(benchmark::State& state) {
    teste::ProgramaFixture p("bench_armadura");
    const auto cat = teste::PreencheCatalogo(p);
    teste::TornaCorrente(p, cat.Calculos.at(state.range(1) == 0 ? "0" : "1"));
    if (!ExecutaCalculo(p.ctx, EtapasDoProjeto())) throw std::runtime_error("calculation failed");
    cadengine::EngineScope motor;
    const CadHandle desenho = CadCreate();
    p.ctx.Forma.TipoPecaAtual = static_cast<std::int16_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(DesenhaArmadura(p.ctx, desenho, 0));
}
BENCHMARK(BM_DesenhaArmadura)->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

} // namespace
