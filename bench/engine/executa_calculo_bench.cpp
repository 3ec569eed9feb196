// Speed of a whole calculation (analysis of both load cases, envelopes, result files and checks, with
// or without the design run and the bar layout) of each structure type on the engine tests' fixture
// catalogue, of the analysis alone in memory, and of vendrix-calc as a process.
#include "data/banco_dados.h"
#include "data/programa.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "support/fixture_programa.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace vendrix;

namespace {

const char* const Chaves[] = {"0", "0R", "1", "1R", "2", "3"};

void BM_ExecutaCalculo(benchmark::State& state) {
    teste::ProgramaFixture f("bench_executa");
    const auto cat = teste::PreencheCatalogo(f);
    teste::TornaCorrente(f, cat.Calculos.at(Chaves[state.range(0)]));
    const bool comProjeto = state.range(1) != 0;
    const auto etapas = comProjeto ? EtapasDoProjeto() : EtapasProjeto{};
    state.SetLabel(f.ctx.CalculoAtual.Obra + (comProjeto ? ", with design and bar layout" : ", analysis only"));
    for (auto _ : state) {
        f.ctx.CalculoEfetuado = Falso;
        ExecutaCalculo(f.ctx, etapas);
        if (!EhVerdadeiro(f.ctx.CalculoEfetuado)) throw std::runtime_error("the calculation failed");
    }
}
BENCHMARK(BM_ExecutaCalculo)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1, 0}})->Unit(benchmark::kMicrosecond);

void BM_AnalisaPortico(benchmark::State& state) {
    teste::ProgramaFixture f("bench_analisa");
    const auto cat = teste::PreencheCatalogo(f);
    teste::TornaCorrente(f, cat.Calculos.at(Chaves[state.range(0)]));
    state.SetLabel(f.ctx.CalculoAtual.Obra);
    for (auto _ : state) benchmark::DoNotOptimize(AnalisaPortico(f.ctx));
}
BENCHMARK(BM_AnalisaPortico)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// The whole program: start, open the database, load, calculate, write, print, exit.
void BM_VendrixCalcProcesso(benchmark::State& state) {
    const auto programa = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vendrix-calc";
    if (!std::filesystem::exists(programa)) {
        state.SkipWithError("vendrix-calc not built");
        return;
    }
    teste::ProgramaFixture f("bench_processo");
    const auto cat = teste::PreencheCatalogo(f);
    FechaBancoDados(f.ctx);
    std::vector<std::string> args = {programa.string(), "--pasta", f.pasta.string(), "--codigo",
                                     std::to_string(cat.Calculos.at("0"))};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid;
        if (posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("vendrix-calc did not start");
        int estado = 0;
        waitpid(pid, &estado, 0);
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) throw std::runtime_error("vendrix-calc failed");
    }
    posix_spawn_file_actions_destroy(&acoes);
}
BENCHMARK(BM_VendrixCalcProcesso)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
