// The frame sheet of a stored, calculated shed as section 1 of the result panel builds it: the
// column and beam form-works found in the catalogue and read with their sections, both drawn as
// blocks, the frame assembled (mirrored for a whole building), lines, dimensions and the title block
// from the result files. One shed per beam model: "0" V001 with tie rod, "0R" V002, "1" V003.
#include "cadengine/cad_api.h"
#include "cadengine/engine.h"
#include "cadengine/view/font_map.h"
#include "drawings/frame/folha_portico.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/support/fixture_programa.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

const char* const Chaves[] = {"0", "0R", "1"};

struct Galpoes {
    cadengine::EngineScope scope;
    std::map<std::string, std::unique_ptr<ProgramaFixture>> calculados;

    Galpoes() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "vendrix_bench_folha_portico";
        static char* argv[] = {nome, nullptr};
        static QGuiApplication app(argc, argv);
        scope.engine().textMetrics = std::make_shared<cadengine::QtTextMetrics>(&scope.engine());
        for (const char* chave : Chaves) {
            auto p = std::make_unique<ProgramaFixture>(std::string("bench_folha_") + chave);
            const auto cat = PreencheCatalogo(*p);
            TornaCorrente(*p, cat.Calculos.at(chave));
            p->dialogos.RespostaPadrao = RespostaSim;
            if (!ExecutaCalculo(p->ctx, EtapasDoProjeto())) throw std::runtime_error("calculation failed");
            std::filesystem::create_directories(p->pasta / "Modelos");
            std::filesystem::copy_file(std::filesystem::path(VENDRIX_SOURCE_DIR) / "resources/Modelos/acad.lin",
                                       p->pasta / "Modelos/acad.lin",
                                       std::filesystem::copy_options::overwrite_existing);
            p->ctx.Desenho.DesenhoPrincipal = CadCreate();
            calculados[chave] = std::move(p);
        }
    }
};

Galpoes& OsGalpoes() {
    static Galpoes g;
    return g;
}

// range(0): the shed, by its place in Chaves.
void BM_FolhaPortico(benchmark::State& state) {
    Galpoes& g = OsGalpoes();
    const char* chave = Chaves[state.range(0)];
    Programa& ctx = g.calculados.at(chave)->ctx;
    state.SetLabel(chave);
    for (auto _ : state) {
        DesenharPortico(ctx);
        benchmark::DoNotOptimize(ctx.Desenho.EntidadeCad);
    }
    state.counters["entities"] =
        static_cast<double>(g.scope.engine().GetDrawing(ctx.Desenho.DesenhoPrincipal)->EntityCount());
}
BENCHMARK(BM_FolhaPortico)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
