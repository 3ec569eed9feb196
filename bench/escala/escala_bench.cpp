// How the program's costs grow with a factory's archive: the same measurements over 10, 1,000 and
// 10,000 stored calculations (and 5,000 form-works), from one run so the sizes compare as ratios.
//  - the database open with its six recordsets, as the main window opens them;
//  - vendrix-calc running one calculation, as a process;
//  - the desktop program from its start to the main window (size 0: a blank database).
// Every archive is left as the program leaves it when closed in good order. The programs' own
// processor time (cpu_ms) is given beside the elapsed time, which a busy machine spreads more.
#include "bench/escala/arquivo_fabrica.h"

#include "data/banco_dados.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace vendrix;
namespace fs = std::filesystem;

namespace {

constexpr int FormasDoArquivo = 5000;

const bench::ArquivoFabrica& Arquivo(int calculos) {
    static std::map<int, bench::ArquivoFabrica> feitos;
    auto it = feitos.find(calculos);
    if (it == feitos.end())
        it = feitos.emplace(calculos, bench::CriaArquivoFabrica("escala_" + std::to_string(calculos), calculos,
                                                                FormasDoArquivo)).first;
    return it->second;
}

fs::path PastaDosProgramas() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Runs a program to its end with the output to `saida` (or thrown away); raises when it fails.
// Returns the processor time the program used, in milliseconds: on a machine shared with other
// work it varies less than the elapsed time.
double Executa(const std::vector<std::string>& args, const std::vector<std::string>& ambiente, std::string* saida) {
    std::vector<char*> argv, envp;
    std::vector<std::string> a = args, e = ambiente;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : e) envp.push_back(s.data());
    envp.push_back(nullptr);
    int tubo[2];
    if (pipe(tubo) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], 1);
    posix_spawn_file_actions_addclose(&acoes, tubo[0]);
    posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acoes);
    close(tubo[1]);
    if (rc != 0) {
        close(tubo[0]);
        throw std::runtime_error(args[0] + " did not start");
    }
    std::string texto;
    char buf[512];
    for (ssize_t n; (n = read(tubo[0], buf, sizeof buf)) > 0;) texto.append(buf, static_cast<std::size_t>(n));
    close(tubo[0]);
    int estado = 0;
    rusage uso{};
    wait4(pid, &estado, 0, &uso);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) throw std::runtime_error(args[0] + " failed: " + texto);
    if (saida) *saida = std::move(texto);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(uso.ru_utime) + ms(uso.ru_stime);
}

// The program's own processor time per run, beside the elapsed time the benchmark measures.
void ContaProcessador(benchmark::State& state, double totalMs) {
    state.counters["cpu_ms"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
}

std::vector<std::string> AmbienteBasico() {
    std::vector<std::string> e;
    if (const char* path = std::getenv("PATH")) e.push_back(std::string("PATH=") + path);
    return e;
}

void BM_AbreBancoETabelas(benchmark::State& state) {
    const auto& a = Arquivo(static_cast<int>(state.range(0)));
    const std::string caminho = a.pasta.string() + "/";
    for (auto _ : state) {
        Programa ctx;
        ctx.CaminhoPrograma = caminho;
        ctx.BancoDados = db::Database::Open(caminho + "Dados/Dezavaza.mdb");
        CriaIndicesFaltantes(*ctx.BancoDados);
        AbreTabelas(ctx);
        benchmark::DoNotOptimize(ctx.TabCalculos->RecordCount());
        FechaBancoDados(ctx);
    }
}
BENCHMARK(BM_AbreBancoETabelas)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_VendrixCalc(benchmark::State& state) {
    const fs::path programa = PastaDosProgramas() / "vendrix-calc";
    if (!fs::exists(programa)) {
        state.SkipWithError("vendrix-calc not built");
        return;
    }
    const auto& a = Arquivo(static_cast<int>(state.range(0)));
    const std::vector<std::string> args = {programa.string(), "--pasta", a.pasta.string(), "--codigo",
                                           std::to_string(a.CalculoRodado)};
    double cpu = 0;
    for (auto _ : state) cpu += Executa(args, AmbienteBasico(), nullptr);
    ContaProcessador(state, cpu);
}
BENCHMARK(BM_VendrixCalc)->Arg(10)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The desktop program takes its folder from where its file lies: a copy of it goes into the
// archive's folder, beside the resources of the built one.
fs::path ProgramaNaPasta(const fs::path& pasta) {
    const fs::path origem = PastaDosProgramas();
    for (const char* recurso : {"DicasDoDia.txt", "Help", "Modelos", "Sons", "Fonts"}) {
        std::error_code ec;
        if (fs::exists(origem / recurso) && !fs::exists(pasta / recurso)) fs::create_symlink(origem / recurso, pasta / recurso, ec);
    }
    const fs::path copia = pasta / "vendrix";
    if (!fs::exists(copia)) fs::copy_file(origem / "vendrix", copia);
    return copia;
}

void BM_InicioAteJanelaPrincipal(benchmark::State& state) {
    if (!fs::exists(PastaDosProgramas() / "vendrix")) {
        state.SkipWithError("vendrix not built");
        return;
    }
    // Size 0: a blank database.
    static std::unique_ptr<teste::ProgramaFixture> branco;
    fs::path pasta;
    if (state.range(0) == 0) {
        if (!branco) {
            branco = std::make_unique<teste::ProgramaFixture>("escala_branco");
            FechaBancoDados(branco->ctx);
        }
        pasta = branco->pasta;
    } else {
        pasta = Arquivo(static_cast<int>(state.range(0))).pasta;
    }
    const fs::path programa = ProgramaNaPasta(pasta);
    const fs::path casa = pasta / "casa";
    fs::create_directories(casa / "config");
    fs::create_directories(casa / "runtime");
    fs::permissions(casa / "runtime", fs::perms::owner_all);
    auto ambiente = AmbienteBasico();
    ambiente.insert(ambiente.end(), {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (casa / "config").string(),
                                     "XDG_RUNTIME_DIR=" + (casa / "runtime").string()});
    double soma = 0, cpu = 0;
    long n = 0;
    for (auto _ : state) {
        std::string saida;
        cpu += Executa({programa.string(), "--tempo-inicio"}, ambiente, &saida);
        const auto p = saida.find("inicio_ms=");
        if (p != std::string::npos) soma += std::atof(saida.c_str() + p + 10);
        ++n;
    }
    // As the program itself counts it, from the kernel's start time of the process (10 ms steps).
    state.counters["inicio_ms"] = n ? soma / static_cast<double>(n) : 0;
    ContaProcessador(state, cpu);
}
BENCHMARK(BM_InicioAteJanelaPrincipal)->Arg(0)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
