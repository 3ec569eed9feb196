// The program's renames and opens pass through here, in a test program that uses RecusaArquivos or
// RecusaAberturas: refused for the names asked while one lives, handed to the system otherwise.
#include "support/recusa_arquivos.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>

#include <csignal>
#include <cstdarg>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vendrix::teste {
namespace {

struct EstadoRecusa {
    std::mutex trava;
    bool ativa = false;
    std::vector<std::string> nomes;
    int codigo = ENOSPC;
    int restantes = RecusaArquivos::Sempre;
    std::atomic<int> recusados{0};
};

EstadoRecusa& Estado() {
    static EstadoRecusa r;
    return r;
}

EstadoRecusa& EstadoAberturas() {
    static EstadoRecusa r;
    return r;
}

// Read without the lock first: every open of the process passes here.
std::atomic<bool> g_aberturasAtivas{false};

// The error that refuses the rename onto `destino` now (counted), or 0 when it goes through.
int Recusa(const char* destino, EstadoRecusa& r = Estado()) {
    std::lock_guard<std::mutex> lock(r.trava);
    if (!r.ativa || r.restantes == 0) return 0;
    const std::string nome = std::filesystem::path(destino).filename().string();
    if (std::find(r.nomes.begin(), r.nomes.end(), nome) == r.nomes.end()) return 0;
    if (r.restantes > 0) --r.restantes;
    ++r.recusados;
    return r.codigo;
}

} // namespace

RecusaArquivos::RecusaArquivos(std::vector<std::string> nomes, int codigo, int vezes) {
    EstadoRecusa& r = Estado();
    std::lock_guard<std::mutex> lock(r.trava);
    r.nomes = std::move(nomes);
    r.codigo = codigo;
    r.restantes = vezes;
    r.recusados = 0;
    r.ativa = true;
}

RecusaArquivos::~RecusaArquivos() {
    EstadoRecusa& r = Estado();
    std::lock_guard<std::mutex> lock(r.trava);
    r.ativa = false;
}

int RecusaArquivos::Recusados() const { return Estado().recusados; }

RecusaAberturas::RecusaAberturas(std::vector<std::string> nomes, int codigo) {
    EstadoRecusa& r = EstadoAberturas();
    std::lock_guard<std::mutex> lock(r.trava);
    r.nomes = std::move(nomes);
    r.codigo = codigo;
    r.restantes = RecusaArquivos::Sempre;
    r.recusados = 0;
    r.ativa = true;
    g_aberturasAtivas = true;
}

RecusaAberturas::~RecusaAberturas() {
    EstadoRecusa& r = EstadoAberturas();
    std::lock_guard<std::mutex> lock(r.trava);
    r.ativa = false;
    g_aberturasAtivas = false;
}

int RecusaAberturas::Recusadas() const { return EstadoAberturas().recusados; }

} // namespace vendrix::teste

extern "C" int rename(const char* de, const char* para) {
    if (const int codigo = vendrix::teste::Recusa(para)) {
        if (codigo == vendrix::teste::RecusaArquivos::MataProcesso) ::kill(::getpid(), SIGKILL);
        errno = codigo;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, de, AT_FDCWD, para, 0));
}

namespace {
int AbreOuRecusa(const char* caminho, int flags, mode_t modo) {
    const bool escreve = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0;
    if (escreve && vendrix::teste::g_aberturasAtivas)
        if (const int codigo = vendrix::teste::Recusa(caminho, vendrix::teste::EstadoAberturas())) {
            errno = codigo;
            return -1;
        }
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, caminho, flags, modo));
}

mode_t ModoDe(int flags, va_list& resto) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(resto, int)) : 0;
}
} // namespace

extern "C" int open(const char* caminho, int flags, ...) {
    va_list resto;
    va_start(resto, flags);
    const mode_t modo = ModoDe(flags, resto);
    va_end(resto);
    return AbreOuRecusa(caminho, flags, modo);
}

extern "C" int open64(const char* caminho, int flags, ...) {
    va_list resto;
    va_start(resto, flags);
    const mode_t modo = ModoDe(flags, resto);
    va_end(resto);
    return AbreOuRecusa(caminho, flags, modo);
}
