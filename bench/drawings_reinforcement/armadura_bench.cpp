// Speed of each complete reinforcement drawing (result files read, form-work loaded, everything
// drawn, no painting) on a fixture calculation whose design and bar layout were run once.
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

// The drawing of piece `tipo` (0 column, 1 beam) of the fixture calculation `calculo`.
void BM_DesenhaArmadura(benchmark::State& state, const char* calculo, std::int16_t tipo) {
    teste::ProgramaFixture p("bench_armadura");
    const auto cat = teste::PreencheCatalogo(p);
    teste::TornaCorrente(p, cat.Calculos.at(calculo));
    if (!ExecutaCalculo(p.ctx, EtapasDoProjeto())) throw std::runtime_error("calculation failed");
    cadengine::EngineScope motor;
    const CadHandle desenho = CadCreate();
    p.ctx.Forma.TipoPecaAtual = tipo;
    for (auto _ : state) benchmark::DoNotOptimize(DesenhaArmadura(p.ctx, desenho, 0));
}
BENCHMARK_CAPTURE(BM_DesenhaArmadura, pilar_p001, "0", 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DesenhaArmadura, viga_v001, "0", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DesenhaArmadura, viga_v002, "0R", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DesenhaArmadura, viga_v003, "1", 1)->Unit(benchmark::kMillisecond);

} // namespace
