// The program's stats (and its entries into folders) pass through here, in a test program that uses ExameRecusado or
// SemTempoDeMudanca, and its reads of folders' entries, for ListagemRecusada: refused (or shown without a time of change)
// for the names asked while one lives, handed to the system otherwise.
#include "support/falha_exame.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vendrix::teste {
namespace {

struct EstadoExame {
    std::atomic<bool> ativo{false};
    std::atomic<int> recusados{0};
    std::mutex trava;
    int codigo = EIO;               // under trava
    int vez = 0;                    // under trava: the only look refused, or 0 for every one
    int vistos = 0;                 // under trava: the looks that matched so far
    ExameRecusado::Por por{};       // under trava
    std::vector<std::string> nomes; // under trava
};

EstadoExame& Estado() {
    static EstadoExame e;
    return e;
}

} // namespace

ExameRecusado::ExameRecusado(std::vector<std::string> nomes, int codigo, Por por, int vez) {
    EstadoExame& e = Estado();
    std::lock_guard<std::mutex> g(e.trava);
    e.nomes = std::move(nomes);
    e.codigo = codigo;
    e.por = por;
    e.vez = vez;
    e.vistos = 0;
    e.recusados = 0;
    e.ativo = true;
}
ExameRecusado::~ExameRecusado() { Estado().ativo = false; }
int ExameRecusado::Recusados() const { return Estado().recusados; }

namespace {
EstadoExame& EstadoSemMudanca() {
    static EstadoExame e;
    return e;
}
} // namespace

SemTempoDeMudanca::SemTempoDeMudanca(std::vector<std::string> nomes) {
    EstadoExame& e = EstadoSemMudanca();
    std::lock_guard<std::mutex> g(e.trava);
    e.nomes = std::move(nomes);
    e.ativo = true;
}
SemTempoDeMudanca::~SemTempoDeMudanca() { EstadoSemMudanca().ativo = false; }

namespace {
EstadoExame& EstadoListagem() {
    static EstadoExame e;
    return e;
}
} // namespace

ListagemRecusada::ListagemRecusada(std::vector<std::string> pastas, int codigo) {
    EstadoExame& e = EstadoListagem();
    std::lock_guard<std::mutex> g(e.trava);
    e.nomes = std::move(pastas);
    e.codigo = codigo;
    e.recusados = 0;
    e.ativo = true;
}
ListagemRecusada::~ListagemRecusada() { EstadoListagem().ativo = false; }
int ListagemRecusada::Recusados() const { return EstadoListagem().recusados; }

namespace {

// The error that refuses a look at the file at `caminho` now, made `por` path or descriptor
// (counted), or 0 when it goes through.
int Recusa(const std::string& caminho, ExameRecusado::Por por) {
    EstadoExame& e = Estado();
    if (!e.ativo) return 0;
    std::lock_guard<std::mutex> g(e.trava);
    if (e.por != ExameRecusado::Por::Ambos && e.por != por) return 0;
    for (const auto& parte : std::filesystem::path(caminho))
        if (std::find(e.nomes.begin(), e.nomes.end(), parte.string()) != e.nomes.end()) {
            if (e.vez != 0 && ++e.vistos != e.vez) return 0;
            ++e.recusados;
            return e.codigo;
        }
    return 0;
}

// What a look at the file at `caminho` shows, once the system answered `st`: no time of its last change
// of state on a file system that keeps none.
int Mostra(const std::string& caminho, int resultado, struct stat* st) {
    EstadoExame& e = EstadoSemMudanca();
    if (resultado != 0 || !e.ativo) return resultado;
    std::lock_guard<std::mutex> g(e.trava);
    if (std::find(e.nomes.begin(), e.nomes.end(), std::filesystem::path(caminho).filename().string()) != e.nomes.end())
        st->st_ctim = {};
    return resultado;
}

// The file an open descriptor stands for, as the system names it.
std::string CaminhoDe(int fd) {
    char alvo[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), alvo, sizeof alvo);
    return n > 0 ? std::string(alvo, static_cast<std::size_t>(n)) : std::string();
}

// The error that refuses a read of the entries of the folder `pasta` is open on (counted), or 0.
int RecusaListagem(DIR* pasta) {
    EstadoExame& e = EstadoListagem();
    if (!e.ativo) return 0;
    const std::string nome = std::filesystem::path(CaminhoDe(::dirfd(pasta))).filename().string();
    std::lock_guard<std::mutex> g(e.trava);
    if (std::find(e.nomes.begin(), e.nomes.end(), nome) == e.nomes.end()) return 0;
    ++e.recusados;
    return e.codigo;
}

} // namespace
} // namespace vendrix::teste

extern "C" int fstatat(int pasta, const char* caminho, struct stat* st, int flags) {
    if (const int codigo = vendrix::teste::Recusa(caminho, vendrix::teste::ExameRecusado::Por::Caminho)) {
        errno = codigo;
        return -1;
    }
    return vendrix::teste::Mostra(caminho, static_cast<int>(::syscall(SYS_newfstatat, pasta, caminho, st, flags)), st);
}

// Entering a folder the disk cannot look at fails as looking at it does.
extern "C" int chdir(const char* caminho) {
    if (const int codigo = vendrix::teste::Recusa(caminho, vendrix::teste::ExameRecusado::Por::Caminho)) {
        errno = codigo;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_chdir, caminho));
}

extern "C" int stat(const char* caminho, struct stat* st) { return fstatat(AT_FDCWD, caminho, st, 0); }

extern "C" int lstat(const char* caminho, struct stat* st) { return fstatat(AT_FDCWD, caminho, st, AT_SYMLINK_NOFOLLOW); }

extern "C" int fstat(int fd, struct stat* st) {
    if (vendrix::teste::Estado().ativo)
        if (const int codigo = vendrix::teste::Recusa(vendrix::teste::CaminhoDe(fd), vendrix::teste::ExameRecusado::Por::Descritor)) {
            errno = codigo;
            return -1;
        }
    const int resultado = static_cast<int>(::syscall(SYS_fstat, fd, st));
    if (resultado != 0 || !vendrix::teste::EstadoSemMudanca().ativo) return resultado;
    return vendrix::teste::Mostra(vendrix::teste::CaminhoDe(fd), resultado, st);
}

// The same functions under their large-file names: the two take the same arguments here.
extern "C" int stat64(const char* caminho, struct stat64* st) __attribute__((alias("stat")));
extern "C" int lstat64(const char* caminho, struct stat64* st) __attribute__((alias("lstat")));
extern "C" int fstat64(int fd, struct stat64* st) __attribute__((alias("fstat")));
extern "C" int fstatat64(int pasta, const char* caminho, struct stat64* st, int flags) __attribute__((alias("fstatat")));

// A folder's entries, read through the system's own function unless refused.
extern "C" struct dirent* readdir(DIR* pasta) {
    using Readdir = struct dirent* (*)(DIR*);
    static const auto sistema = reinterpret_cast<Readdir>(::dlsym(RTLD_NEXT, "readdir"));
    if (const int codigo = vendrix::teste::RecusaListagem(pasta)) {
        errno = codigo;
        return nullptr;
    }
    return sistema(pasta);
}

extern "C" struct dirent64* readdir64(DIR* pasta) {
    using Readdir = struct dirent64* (*)(DIR*);
    static const auto sistema = reinterpret_cast<Readdir>(::dlsym(RTLD_NEXT, "readdir64"));
    if (const int codigo = vendrix::teste::RecusaListagem(pasta)) {
        errno = codigo;
        return nullptr;
    }
    return sistema(pasta);
}
