// Speed of the section design per call and of a whole calculation with the design run and the bar
// layout, on the engine tests' fixture catalogue.
#include "data/propriedades_secao.h"
#include "engine/dimensionamento.h"
#include "engine/dimensionar_secao.h"
#include "engine/executa_calculo.h"
#include "projeto_teste.h"
#include "support/fixture_programa.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace vendrix;

namespace {

GeometriaSecaoDados SecaoBench(std::int16_t tipo) {
    GeometriaSecaoDados g;
    g.TipoSecao = tipo;
    g.H = 50;
    g.B1 = 40;
    g.B2 = 20;
    g.Bw = 12;
    g.Hi1 = 8;
    g.Hi2 = tipo == 3 ? 38 : 8;
    g.Ang1 = tipo == 3 ? 90 : 20;
    g.Ang2 = 30;
    g.Ang3 = 90;
    DerivaAlturasMesa(g);
    return g;
}

// One design per call over points of every region, on a rectangle and on T sections both ways.
void BM_DimensionarSecao(benchmark::State& state) {
    const auto m = teste::Materiais25();
    const auto tipo = static_cast<std::int16_t>(state.range(0));
    const double pontos[][2] = {{0.3, 0.15}, {0, 0.1}, {0.3, 0.25}, {1.2, 0.2}, {1.2, 0.05}, {-0.2, 0.05}, {0.3, 0.05}};
    std::size_t i = 0;
    long avaliacoes = 0;
    for (auto _ : state) {
        auto g = SecaoBench(tipo);
        const auto& p = pontos[i % 7];
        DimensionamentoSecao d(g, m, {p[0], p[1], (i / 7) % 2 == 0, 4});
        d.Dimensionar();
        avaliacoes += d.Avaliacoes;
        benchmark::DoNotOptimize(d.AsTracionada);
        ++i;
    }
    state.counters["blocos/projeto"] = benchmark::Counter(static_cast<double>(avaliacoes) / static_cast<double>(i));
}
BENCHMARK(BM_DimensionarSecao)->Arg(1)->Arg(3)->Arg(4);

// The whole ExecutaCalculo (analysis, envelopes, design run, bar layout, checks, files) of the tie-rod
// shed with a V001 rafter, or of the shed without tie rod with a V003 rafter; with the second
// argument 0 the analysis alone, for comparison.
void BM_ExecutaCalculo(benchmark::State& state) {
    teste::ProgramaFixture p("bench_projeto");
    const auto cat = teste::PreencheCatalogo(p);
    teste::TornaCorrente(p, cat.Calculos.at(state.range(0) == 0 ? "0" : "1"));
    p.dialogos.RespostaPadrao = RespostaSim;
    const auto etapas = state.range(1) ? EtapasDoProjeto() : EtapasProjeto{};
    for (auto _ : state) {
        p.ctx.CalculoEfetuado = Falso;
        p.ctx.ErroCalculo = Falso;
        if (!ExecutaCalculo(p.ctx, etapas) || EhVerdadeiro(p.ctx.ErroCalculo))
            throw std::runtime_error("the calculation failed");
    }
}
BENCHMARK(BM_ExecutaCalculo)->Args({0, 1})->Args({1, 1})->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond);

// The design run and the bar layout alone, as a gauge change reruns them.
void BM_RefazProjeto(benchmark::State& state) {
    teste::ProgramaFixture p("bench_refaz");
    const auto cat = teste::PreencheCatalogo(p);
    teste::TornaCorrente(p, cat.Calculos.at("0"));
    if (!ExecutaCalculo(p.ctx, EtapasDoProjeto())) throw std::runtime_error("the calculation failed");
    const auto esforcos = EsforcosParaRefazer(LeituraResultados(p.ctx));
    if (!esforcos) throw std::runtime_error("the calculation's forces not read");
    for (auto _ : state)
        if (!RefazProjeto(p.ctx, *esforcos)) throw std::runtime_error("the rerun failed");
}
BENCHMARK(BM_RefazProjeto)->Unit(benchmark::kMillisecond);

} // namespace
