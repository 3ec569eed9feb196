// Speed of a gauge change from the bar clicked to the drawing drawn again: the design and the bar
// layout rerun on the fixture's result files and the reinforcement drawing rebuilt, no painting. The
// bar is a main bar of the drawing on screen: the column of calculation "0" or the V003 beam (with
// its eave) of calculation "1". The main gauge goes back and forth between 10 and 16 mm, so every
// iteration changes it.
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

// The piece `tipo` (0 column, 1 beam) of fixture calculation `calculo`.
void BM_MudaBitola(benchmark::State& state, const char* calculo, std::int16_t tipo) {
    teste::ProgramaFixture p("bench_bitola");
    const auto cat = teste::PreencheCatalogo(p);
    teste::TornaCorrente(p, cat.Calculos.at(calculo));
    if (!ExecutaCalculo(p.ctx, EtapasDoProjeto())) throw std::runtime_error("calculation failed");
    cadengine::EngineScope motor;
    const CadHandle desenho = CadCreate();
    p.ctx.Desenho.DesenhoPrincipal = desenho;
    p.ctx.Forma.TipoPecaAtual = tipo;
    DesenhaArmadura(p.ctx, desenho, 0);
    // The first main bar of the drawing; each redraw makes it anew.
    auto barra = [&] {
        for (CadHandle e = CadGetFirstEntity(desenho); e > 0; e = CadGetNextEntity(desenho, e))
            if (CadEntityGetUserData(e) == 1) return e;
        throw std::runtime_error("no main bar drawn");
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
BENCHMARK_CAPTURE(BM_MudaBitola, pilar_p001, "0", 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MudaBitola, viga_v003, "1", 1)->Unit(benchmark::kMillisecond);

} // namespace
