// The program's renames, opens and reads pass through here, in a test program that uses
// RecusaArquivos: refused for the names and the operation asked while one lives, handed to the
// system otherwise.
#include "support/recusa_arquivos.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vendrix::teste {
namespace {

using Operacao = RecusaArquivos::Operacao;

struct EstadoRecusa {
    std::mutex trava;
    std::atomic<bool> ativa{false};
    std::vector<std::string> nomes;
    int codigo = ENOSPC;
    int restantes = RecusaArquivos::Sempre;
    std::atomic<Operacao> operacao{Operacao::Renomeacao};
    std::atomic<int> recusados{0};
};

EstadoRecusa& Estado() {
    static EstadoRecusa r;
    return r;
}

// The error that refuses `operacao` on the file at `caminho` now (counted), or 0 when it goes through.
int Recusa(Operacao operacao, const std::string& caminho) {
    EstadoRecusa& r = Estado();
    std::lock_guard<std::mutex> lock(r.trava);
    if (!r.ativa || r.operacao != operacao || r.restantes == 0) return 0;
    const std::string nome = std::filesystem::path(caminho).filename().string();
    if (std::find(r.nomes.begin(), r.nomes.end(), nome) == r.nomes.end()) return 0;
    if (r.restantes > 0) --r.restantes;
    ++r.recusados;
    return r.codigo;
}

// The file an open descriptor stands for, as the system names it.
std::string CaminhoDe(int fd) {
    char alvo[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), alvo, sizeof alvo);
    return n > 0 ? std::string(alvo, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

RecusaArquivos::RecusaArquivos(std::vector<std::string> nomes, int codigo, int vezes, Operacao operacao) {
    EstadoRecusa& r = Estado();
    std::lock_guard<std::mutex> lock(r.trava);
    r.nomes = std::move(nomes);
    r.codigo = codigo;
    r.restantes = vezes;
    r.operacao = operacao;
    r.recusados = 0;
    r.ativa = true;
}

RecusaArquivos::~RecusaArquivos() {
    EstadoRecusa& r = Estado();
    std::lock_guard<std::mutex> lock(r.trava);
    r.ativa = false;
}

int RecusaArquivos::Recusados() const { return Estado().recusados; }

} // namespace vendrix::teste

using vendrix::teste::Operacao;

extern "C" int rename(const char* de, const char* para) {
    if (const int codigo = vendrix::teste::Recusa(Operacao::Renomeacao, para)) {
        errno = codigo;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, de, AT_FDCWD, para, 0));
}

extern "C" int open(const char* caminho, int flags, ...) {
    mode_t modo = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        modo = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if ((flags & O_ACCMODE) == O_RDONLY)
        if (const int codigo = vendrix::teste::Recusa(Operacao::Abertura, caminho)) {
            errno = codigo;
            return -1;
        }
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, caminho, flags, modo));
}

extern "C" FILE* fopen(const char* caminho, const char* modo) {
    using Fopen = FILE* (*)(const char*, const char*);
    static const auto sistema = reinterpret_cast<Fopen>(::dlsym(RTLD_NEXT, "fopen"));
    if (modo[0] == 'r' && !std::strchr(modo, '+'))
        if (const int codigo = vendrix::teste::Recusa(Operacao::Abertura, caminho)) {
            errno = codigo;
            return nullptr;
        }
    return sistema(caminho, modo);
}

extern "C" ssize_t read(int fd, void* dados, size_t n) {
    // Only while a refusal of reads lives is the descriptor's file looked up.
    const auto& r = vendrix::teste::Estado();
    if (r.ativa && r.operacao == Operacao::Leitura)
        if (const int codigo = vendrix::teste::Recusa(Operacao::Leitura, vendrix::teste::CaminhoDe(fd))) {
            errno = codigo;
            return -1;
        }
    return ::syscall(SYS_read, fd, dados, n);
}
