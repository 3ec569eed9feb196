// Start-up of the desktop program: from the process start to the main window on screen, measured by
// running `vendrix --tempo-inicio` (which ends once the window is shown) under the offscreen platform,
// with settings and the single-instance lock of its own.
#include "data/banco_dados.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace vendrix;
namespace fs = std::filesystem;

namespace {

// The program folder is the executable's: it needs a database, or the start would ask for one.
void GaranteBanco(const fs::path& pasta) {
    const fs::path banco = pasta / "Dados" / "Dezavaza.mdb";
    if (fs::exists(banco)) return;
    fs::create_directories(banco.parent_path());
    DialogosRoteirizados d;
    ContextoBase c;
    c.dialogos = &d;
    if (!CriaBancoDados(c, banco.string())) throw std::runtime_error("no database for the start-up");
}

// Runs the program once; returns the start-up time it reports, in milliseconds.
double Executa(const std::vector<std::string>& args, const std::vector<std::string>& ambiente) {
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
    if (posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("vendrix did not start");
    posix_spawn_file_actions_destroy(&acoes);
    close(tubo[1]);
    std::string saida;
    char buf[256];
    for (ssize_t n; (n = read(tubo[0], buf, sizeof buf)) > 0;) saida.append(buf, static_cast<std::size_t>(n));
    close(tubo[0]);
    int estado = 0;
    waitpid(pid, &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) throw std::runtime_error("vendrix failed: " + saida);
    const auto p = saida.find("inicio_ms=");
    return p == std::string::npos ? -1 : std::atof(saida.c_str() + p + 10);
}

void BM_InicioAteJanelaPrincipal(benchmark::State& state) {
    const fs::path pasta = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path programa = pasta / "vendrix";
    if (!fs::exists(programa)) {
        state.SkipWithError("vendrix not built");
        return;
    }
    GaranteBanco(pasta);
    const fs::path casa = fs::temp_directory_path() / ("vendrix-inicio-" + std::to_string(getpid()));
    fs::create_directories(casa / "config");
    fs::create_directories(casa / "runtime");
    fs::permissions(casa / "runtime", fs::perms::owner_all);
    std::vector<std::string> ambiente = {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (casa / "config").string(),
                                         "XDG_RUNTIME_DIR=" + (casa / "runtime").string()};
    if (const char* path = std::getenv("PATH")) ambiente.push_back(std::string("PATH=") + path);
    double soma = 0;
    long n = 0;
    for (auto _ : state) {
        soma += Executa({programa.string(), "--tempo-inicio"}, ambiente);
        ++n;
    }
    // As the program itself counts it, from the kernel's start time of the process (10 ms steps).
    state.counters["inicio_ms"] = n ? soma / static_cast<double>(n) : 0;
    fs::remove_all(casa);
}
BENCHMARK(BM_InicioAteJanelaPrincipal)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
