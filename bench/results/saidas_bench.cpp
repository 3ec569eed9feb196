// The result outputs: filling the bar-list window with 800 bars (and its table alone), composing the report's document,
// and printing the report to a PDF file.
#include "results/documento_memoria.h"
#include "results/memoria_calculo.h"
#include "results/saida_tabela.h"

#include "base/numeros.h"
#include "engine/registros_projeto.h"
#include "engine/registros_resultado.h"
#include "shell/estado_shell.h"
#include "support/leitura_fixture.h"
#include "support/programa_temporario.h"

#include <QApplication>
#include <QPrinter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace vendrix::resultados {
namespace {

// Creates a single QApplication for the whole process on the first call, because the static is
// initialised only once; later calls do nothing. It picks the offscreen platform unless one is
// already set, and it keeps argc and argv static because QApplication keeps references to them for
// its lifetime.
void GaranteAplicacao() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "vendrix_results_bench";
        static char* argv[] = {nome, nullptr};
        // Runs once, just before the application is made, so every benchmark in the process shares
        // the same setting.
        DefineSeparadorDecimal(',');
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// Fixture that every benchmark builds outside its timed loop. It makes a temporary program folder,
// writes the bar, deformation and tie files into its data folder, and fills the current
// calculation.
struct Programa800 {
    teste::ProgramaTemporario p{"saidas_bench"};
    shell::EstadoShell estado;
    Programa800() {
        std::vector<RegistroArmadura> v;
        // For 800 records the fields cycle with i. For example, i=0 gives {0, -1, 2.0, 2, -250, 0}
        // and i=1 gives {1, 0, 3.0, 3, 10, 260}.
        for (int i = 0; i < 800; ++i)
            v.push_back({static_cast<std::int16_t>(i % 2), static_cast<std::int16_t>(i % 3 ? 0 : -1), 2.0 + i % 3,
                         static_cast<std::int16_t>(2 + i % 4), i % 2 ? 10.0 * i : -10.0 * i - 250,
                         i % 2 ? 10.0 * i + 250 : -10.0 * i});
        GravaArquivo(p.ctx.PastaDados() + ArquivoArmadura, v);
        std::vector<RegistroEstacao> def;
        // There are 39 stations, with x from 0 to 3.8. The second value is zero at k=0 and at k=38
        // and reaches its lowest, -18.05, at k=19.
        for (int k = 0; k < 39; ++k) def.push_back({0.1 * k, -0.05 * k * (38 - k)});
        GravaArquivo(p.ctx.PastaDados() + ArquivoDeformacoes, def);
        GravaArquivo(p.ctx.PastaDados() + ArquivoTirante, std::vector<RegistroTirante>{{1, 5016.4, 3200}});
        // The same table kind, 3, is set on the model-only input in BM_ModeloListaBarras800.
        estado.TipoTabela = 3;
        auto& c = p.ctx.CalculoAtual;
        c.Nome = "Cliente";
        c.Obra = "Galpão";
        c.Cadastro = "10-05-2024";
        c.Vao = 16; c.PeDireito = 6; c.Engastamento = 1; c.Espacamento = 5; c.Ferro1 = 10; c.Ferro2 = 12.5;
        c.Estribo = 5; c.GamaE = 1.4; c.GamaS = 1.15; c.GamaC = 1.4; c.GamaF = 1.5; c.Flecha = 300; c.Aco = "CA50A";
        // The tie resistance is kept on ctx.Calculo, not on CalculoAtual, so Entrada copies it
        // across separately.
        p.ctx.Calculo.ResistenciaTirante = 24545;
    }
    // Builds the report input from a copy of the current calculation, the fck text "25" and the
    // tie resistance set in the constructor.
    EntradaMemoria Entrada() const {
        EntradaMemoria e;
        e.Calculo = p.ctx.CalculoAtual;
        e.TextoFck = "25";
        e.ResistenciaTirante = p.ctx.Calculo.ResistenciaTirante;
        return e;
    }
};

void BM_ListaBarras800(benchmark::State& state) {
    GaranteAplicacao();
    Programa800 prog;
    for (auto _ : state) {
        // The table window is built anew on each iteration, so its construction is timed together
        // with Tabela().
        SaidaTabela s(prog.p.ctx, prog.estado, 1215);
        benchmark::DoNotOptimize(s.Tabela());
    }
}
BENCHMARK(BM_ListaBarras800)->Unit(benchmark::kMillisecond);

// The table alone, read and formatted, without the grid.
void BM_ModeloListaBarras800(benchmark::State& state) {
    GaranteAplicacao();
    Programa800 prog;
    // The calculation code is read once, outside the timed loop.
    const std::int32_t codigo = prog.p.ctx.CalculoAtual.CodigoCalculo;
    for (auto _ : state) {
        // Reading the result files happens inside the loop, so the reading is timed along with the
        // formatting.
        const LeituraResultados leitura = teste::LeituraDaPasta(prog.p.ctx.PastaDados(), codigo);
        EntradaTabela e(leitura, prog.p.ctx.CalculoAtual.Estrutura);
        e.TipoTabela = 3;
        // Pieces long enough for every run of the file.
        e.ComprimentoPilarCm = e.ComprimentoVigaCm = 1e4;
        benchmark::DoNotOptimize(MontaTabela(e).Linhas.size());
    }
}
BENCHMARK(BM_ModeloListaBarras800)->Unit(benchmark::kMillisecond);

void BM_DocumentoMemoria(benchmark::State& state) {
    GaranteAplicacao();
    Programa800 prog;
    for (auto _ : state) {
        // Each iteration rereads the folder and rebuilds the report lines and document, so all
        // three steps are timed.
        const auto r = LeFlechaETirante(teste::LeituraDaPasta(prog.p.ctx.PastaDados(), prog.p.ctx.CalculoAtual.CodigoCalculo),
                                        0, prog.p.ctx.CalculoAtual.CodigoCalculo);
        auto doc = CriaDocumentoMemoria(LinhasMemoria(prog.Entrada(), r));
        benchmark::DoNotOptimize(doc->blockCount());
    }
}
BENCHMARK(BM_DocumentoMemoria)->Unit(benchmark::kMillisecond);

void BM_PdfMemoria(benchmark::State& state) {
    GaranteAplicacao();
    Programa800 prog;
    const std::int32_t codigo = prog.p.ctx.CalculoAtual.CodigoCalculo;
    // The document is built once before the loop, so only the printing is timed.
    auto doc = CriaDocumentoMemoria(
        LinhasMemoria(prog.Entrada(), LeFlechaETirante(teste::LeituraDaPasta(prog.p.ctx.PastaDados(), codigo), 0, codigo)));
    // The PDF goes into the temporary folder, and each iteration overwrites the same file.
    const QString pdf = QString::fromStdString((prog.p.pasta / "memoria.pdf").string());
    for (auto _ : state) {
        // Each iteration uses a fresh printer, page setup, format and file name, so that every run
        // writes a complete file.
        QPrinter printer(QPrinter::HighResolution);
        AjustaPaginaMemoria(printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        benchmark::DoNotOptimize(ImprimeDocumentoMemoria(*doc, printer, QStringLiteral("12/12/2026 17:00:00")));
    }
}
BENCHMARK(BM_PdfMemoria)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vendrix::resultados
