// The result diagrams of a calculated shed: building any one of them from its result files (file
// reads included, painting excluded), and one step of the scale slider on the moment diagram, the
// diagram rebuilt and painted at 1920 x 1080 as the window shows it.
#include "cadengine/cad_api.h"
#include "cadengine/engine.h"
#include "cadengine/view/font_map.h"
#include "cadengine/view/offscreen.h"
#include "drawings/frame/mostra_diagrama.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/support/fixture_programa.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

struct Galpao {
    ProgramaFixture p{"bench_diagramas"};
    cadengine::EngineScope scope;
    CadHandle h = 0;

    Galpao() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "vendrix_bench_diagramas";
        static char* argv[] = {nome, nullptr};
        static QGuiApplication app(argc, argv);
        scope.engine().textMetrics = std::make_shared<cadengine::QtTextMetrics>(&scope.engine());
        const auto cat = PreencheCatalogo(p);
        TornaCorrente(p, cat.Calculos.at("0"));
        p.dialogos.RespostaPadrao = RespostaSim;
        if (!ExecutaCalculo(p.ctx, EtapasDoProjeto())) throw std::runtime_error("calculation failed");
        h = CadCreate();
    }
};

Galpao& OGalpao() {
    static Galpao g;
    return g;
}

void Pede(Galpao& g, int diagrama, bool vento) {
    EstadoDesenho& s = g.p.ctx.Desenho;
    s.DesenhoPrincipal = g.h;
    s.EscalaDiagramas = EstadoDesenho{}.EscalaDiagramas;
    s.MostraCarregamento = s.MostraNormal = s.MostraCortante = s.MostraFletor = s.MostraDeformacao = Falso;
    s.MostraVento = ParaBooleano16(vento);
    Booleano16* flags[] = {&s.MostraFletor, &s.MostraCortante, &s.MostraNormal, &s.MostraDeformacao,
                           &s.MostraCarregamento};
    *flags[diagrama] = Verdadeiro;
}

// range(0): 0 moment, 1 shear, 2 normal force, 3 deformation, 4 loads; range(1): 1 the wind case.
void BM_ConstroiDiagrama(benchmark::State& state) {
    Galpao& g = OGalpao();
    Pede(g, static_cast<int>(state.range(0)), state.range(1) != 0);
    ControlesEscala controles;
    for (auto _ : state) {
        MostraDiagrama(g.p.ctx, controles);
        benchmark::DoNotOptimize(g.p.ctx.Desenho.EntidadeCad);
    }
    state.counters["entities"] = static_cast<double>(g.scope.engine().GetDrawing(g.h)->EntityCount());
}
BENCHMARK(BM_ConstroiDiagrama)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// One slider step: the moment scale moves by one step, the diagram is rebuilt and the window's
// picture painted again.
void BM_PassoEscalaMomento(benchmark::State& state) {
    Galpao& g = OGalpao();
    Pede(g, 0, false);
    auto& escalas = g.p.ctx.Desenho.EscalaDiagramas;
    ControlesEscala controles;
    int posicao = 50;
    for (auto _ : state) {
        posicao = posicao == 50 ? 51 : 50;
        escalas[EscalaFletor] = posicao * escalas[EscalaFletor + 2];
        MostraDiagrama(g.p.ctx, controles);
        QImage imagem = cadengine::RenderDrawingImage(g.scope.engine(), *g.scope.engine().GetDrawing(g.h), 1920, 1080);
        benchmark::DoNotOptimize(imagem.constBits());
    }
}
BENCHMARK(BM_PassoEscalaMomento)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
