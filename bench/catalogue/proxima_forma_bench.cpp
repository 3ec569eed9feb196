// Showing the next form-work on the form-work editor (row read, sections read, sketch drawn, boxes
// filled; nothing painted), over the fixture catalogue: the columns and the beams, stepping between
// the first and the next one.
#include "catalogue/tela_elementos.h"

#include "base/numeros.h"
#include "data/programa.h"
#include "shell/cad_padrao.h"
#include "support/fixture_programa.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace vendrix;

namespace {

QApplication& Aplicacao() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nome[] = "vendrix_bench_catalogue";
    static char* argv[] = {nome, nullptr};
    static QApplication app(argc, argv);
    DefineSeparadorDecimal(',');
    shell::PreparaMotorCad();
    return app;
}

void ProximaForma(benchmark::State& estado) {
    Aplicacao();
    teste::ProgramaFixture p("bench_catalogo");
    teste::PreencheCatalogo(p);
    p.ctx.Forma.TipoPecaAtual = static_cast<std::int16_t>(estado.range(0));
    TelaElementos tela(p.ctx);
    tela.resize(1400, 900);
    tela.Carrega();
    int botao = 2;
    for (auto _ : estado) {
        tela.Movimento_Click(botao);
        botao = botao == 2 ? 0 : 2;
    }
}

} // namespace

BENCHMARK(ProximaForma)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
