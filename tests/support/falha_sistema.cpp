// The program's fsyncs, fdatasyncs, fcntls and flocks pass through here, in a test program that uses the faults
// of falha_sistema.h: failed or preceded by the test's step while one lives, handed to the system
// otherwise.
#include "support/falha_sistema.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <filesystem>
#include <functional>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vendrix::teste {
namespace {

// All faults share this one state; a zero code or a false flag means the fault is off, so each
// guard's destructor only has to reset its own. `trava` guards the step, the name list and the
// operation log, while the codes, flags and counters are atomics read without it.
struct EstadoFalhas {
    std::atomic<int> codigoPasta{0};
    std::atomic<bool> semDescritores{false};
    std::atomic<int> codigoTrava{0};
    std::atomic<int> recusadosPasta{0}, recusadosDescritor{0}, recusadosTrava{0};
    std::mutex trava;
    std::function<void()> antesDaTrava;
    std::atomic<bool> executado{false};
    std::atomic<bool> registra{false};
    std::vector<std::string> operacoes; // under trava
    std::atomic<int> codigoDescarga{0}, recusadosDescarga{0};
    std::vector<std::string> nomesDescarga; // under trava
};

// A function-local static is built on first use, so any wrapped call finds the state ready
// whenever it first runs.
EstadoFalhas& Estado() {
    static EstadoFalhas e;
    return e;
}

// The step to run before a lock, taken so that it runs once and meets no step of its own.
std::function<void()> TomaPassoAntesDaTrava() {
    EstadoFalhas& e = Estado();
    std::lock_guard<std::mutex> g(e.trava);
    std::function<void()> passo;
    // Swapping leaves the stored step empty before it is run, so an F_OFD_SETLK made from inside
    // the step finds nothing to run, and the step runs at most once.
    passo.swap(e.antesDaTrava);
    return passo;
}

} // namespace

PastaNaoSincroniza::PastaNaoSincroniza(int codigo) {
    // The count is zeroed before the code turns the fault on, so Recusados counts only the
    // refusals made under this guard.
    Estado().recusadosPasta = 0;
    Estado().codigoPasta = codigo;
}
PastaNaoSincroniza::~PastaNaoSincroniza() { Estado().codigoPasta = 0; }
int PastaNaoSincroniza::Recusados() const { return Estado().recusadosPasta; }

DescargaRecusada::DescargaRecusada(std::vector<std::string> nomes, int codigo) {
    // The names are set under `trava` because RecusaDescarga reads them under it. The code is set
    // last, so a flush that sees a nonzero code finds the new names already in place.
    std::lock_guard<std::mutex> g(Estado().trava);
    Estado().nomesDescarga = std::move(nomes);
    Estado().recusadosDescarga = 0;
    Estado().codigoDescarga = codigo;
}
// Only the code is cleared; the names stay behind but are ignored while the code is 0.
DescargaRecusada::~DescargaRecusada() { Estado().codigoDescarga = 0; }
int DescargaRecusada::Recusados() const { return Estado().recusadosDescarga; }

SemDescritores::SemDescritores() {
    Estado().recusadosDescritor = 0;
    Estado().semDescritores = true;
}
SemDescritores::~SemDescritores() { Estado().semDescritores = false; }
int SemDescritores::Recusados() const { return Estado().recusadosDescritor; }

TravaRecusada::TravaRecusada(int codigo) {
    Estado().recusadosTrava = 0;
    Estado().codigoTrava = codigo;
}
TravaRecusada::~TravaRecusada() { Estado().codigoTrava = 0; }
int TravaRecusada::Recusados() const { return Estado().recusadosTrava; }

AntesDaTrava::AntesDaTrava(std::function<void()> passo) {
    EstadoFalhas& e = Estado();
    std::lock_guard<std::mutex> g(e.trava);
    e.antesDaTrava = std::move(passo);
    // `executado` is reset so that Executado reports only a run of this guard's step.
    e.executado = false;
}
// Taking the step and dropping it means a step that never ran cannot fire after its guard is gone.
AntesDaTrava::~AntesDaTrava() { TomaPassoAntesDaTrava(); }
bool AntesDaTrava::Executado() const { return Estado().executado; }

namespace {
// The error that refuses the flush of the file `fd` stands for (counted), or 0.
int RecusaDescarga(int fd) {
    EstadoFalhas& e = Estado();
    // Fault off: returns without taking the lock or reading /proc.
    if (!e.codigoDescarga) return 0;
    std::error_code ec;
    const std::string nome =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).filename().string();
    std::lock_guard<std::mutex> g(e.trava);
    if (std::find(e.nomesDescarga.begin(), e.nomesDescarga.end(), nome) == e.nomesDescarga.end()) return 0;
    ++e.recusadosDescarga;
    return e.codigoDescarga;
}

// Called both from the rename hook and from fsync, so the entries keep the order in which they
// reached these wrappers.
void Registra(const std::string& operacao) {
    EstadoFalhas& e = Estado();
    std::lock_guard<std::mutex> g(e.trava);
    e.operacoes.push_back(operacao);
}
} // namespace

RegistroDisco::RegistroDisco() {
    {
        std::lock_guard<std::mutex> g(Estado().trava);
        // The log is cleared before `registra` turns logging on, so entries left by an earlier
        // guard are not kept.
        Estado().operacoes.clear();
    }
    Estado().registra = true;
    // Renames are logged through the hook handed to AoRenomear, as "renomeia <target>".
    AoRenomear([](const std::string& para) { Registra("renomeia " + para); });
}
RegistroDisco::~RegistroDisco() {
    // The hook is removed before the flag is cleared.
    AoRenomear({});
    Estado().registra = false;
}
std::vector<std::string> RegistroDisco::Operacoes() const {
    std::lock_guard<std::mutex> g(Estado().trava);
    return Estado().operacoes;
}

namespace {
std::function<void(const std::string&)>& PassoAoDescarregar() {
    static std::function<void(const std::string&)> passo;
    return passo;
}

void AvisaDescarga(int fd) {
    // Runs before any refusal is checked, so the step is told even of flushes that then fail. It
    // receives the full path of the link, not just the file name.
    if (const auto& passo = PassoAoDescarregar()) {
        std::error_code ec;
        passo(std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string());
    }
}
} // namespace

// An empty function clears the hook, since AvisaDescarga tests it before calling it.
void AoDescarregar(std::function<void(const std::string& arquivo)> passo) { PassoAoDescarregar() = std::move(passo); }

} // namespace vendrix::teste

using vendrix::teste::Estado;

extern "C" int fdatasync(int fd) {
    vendrix::teste::AvisaDescarga(fd);
    if (const int codigo = vendrix::teste::RecusaDescarga(fd)) {
        errno = codigo;
        return -1;
    }
    // The real call is made with syscall(), because calling ::fdatasync here would reach this same
    // function.
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

extern "C" int fsync(int fd) {
    vendrix::teste::AvisaDescarga(fd);
    if (const int codigo = vendrix::teste::RecusaDescarga(fd)) {
        errno = codigo;
        return -1;
    }
    // A folder's flush is logged before the folder refusal is checked, so a refused folder sync
    // still appears in the log.
    if (Estado().registra) {
        struct stat st {};
        std::error_code ec;
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
            vendrix::teste::Registra("sincroniza " + std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string());
    }
    if (const int codigo = Estado().codigoPasta) {
        struct stat st {};
        // Only directories are refused. If fstat fails, the call goes on to the system.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ++Estado().recusadosPasta;
            errno = codigo;
            return -1;
        }
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fcntl(int fd, int comando, ...) {
    // The third argument is a pointer for the locks and the owner records, a number otherwise.
    va_list args;
    va_start(args, comando);
    long argumento = 0;
    // Commands that take a struct read the third argument as a pointer, and the rest read it as an
    // int. Either way it is passed on to the system as a long.
    switch (comando) {
    case F_GETLK:
    case F_SETLK:
    case F_SETLKW:
    case F_OFD_GETLK:
    case F_OFD_SETLK:
    case F_OFD_SETLKW:
    case F_GETOWN_EX:
    case F_SETOWN_EX:
    case F_GET_RW_HINT:
    case F_SET_RW_HINT:
    case F_GET_FILE_RW_HINT:
    case F_SET_FILE_RW_HINT: argumento = reinterpret_cast<long>(va_arg(args, void*)); break;
    default: argumento = va_arg(args, int); break;
    }
    va_end(args);
    // EMFILE is returned only for the two dup commands; every other command is unaffected by
    // SemDescritores.
    if ((comando == F_DUPFD || comando == F_DUPFD_CLOEXEC) && Estado().semDescritores) {
        ++Estado().recusadosDescritor;
        errno = EMFILE;
        return -1;
    }
    // The refusal comes before the step, so while TravaRecusada lives the pending step is neither
    // taken nor run.
    if (comando == F_OFD_SETLK)
        if (const int codigo = Estado().codigoTrava) {
            ++Estado().recusadosTrava;
            errno = codigo;
            return -1;
        }
    if (comando == F_OFD_SETLK)
        if (auto passo = vendrix::teste::TomaPassoAntesDaTrava()) {
            passo();
            // Set only after the step returns, and the real lock is asked for afterwards.
            Estado().executado = true;
        }
    return static_cast<int>(::syscall(SYS_fcntl, fd, comando, argumento));
}

extern "C" int flock(int fd, int operacao) {
    // Every flock operation is refused while the code is set, unlock (LOCK_UN) included.
    if (const int codigo = Estado().codigoTrava) {
        ++Estado().recusadosTrava;
        errno = codigo;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_flock, fd, operacao));
}
