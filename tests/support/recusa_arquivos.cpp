// The program's renames, opens (its file streams' too) and reads (at a position too) pass through here, in a test program
// that uses RecusaArquivos or RecusaAberturas: refused for the names and the operation asked while one
// lives, handed to the system otherwise.
#include "support/recusa_arquivos.h"

#include <algorithm>
#include <atomic>
#include <csignal>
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
    int vez = 0;    // the only call refused, or 0 for the first `restantes`
    int vistos = 0; // the calls that matched so far
    std::atomic<Operacao> operacao{Operacao::Renomeacao};
    std::atomic<int> recusados{0};
};

EstadoRecusa& Estado() {
    static EstadoRecusa r;
    return r;
}

// The refusals of opens for writing, which live beside one of the other operations.
EstadoRecusa& EstadoAberturas() {
    static EstadoRecusa r;
    return r;
}

// The error that refuses `operacao` on the file at `caminho` now (counted), or 0 when it goes through.
int Recusa(Operacao operacao, const std::string& caminho, EstadoRecusa& r = Estado()) {
    std::lock_guard<std::mutex> lock(r.trava);
    if (!r.ativa || r.operacao != operacao || r.restantes == 0) return 0;
    const std::string nome = std::filesystem::path(caminho).filename().string();
    if (std::find(r.nomes.begin(), r.nomes.end(), nome) == r.nomes.end()) return 0;
    if (r.vez != 0 && ++r.vistos != r.vez) return 0;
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

void Ativa(EstadoRecusa& r, std::vector<std::string> nomes, int codigo, int vezes, Operacao operacao, int vez = 0) {
    std::lock_guard<std::mutex> lock(r.trava);
    r.nomes = std::move(nomes);
    r.codigo = codigo;
    r.restantes = vezes;
    r.vez = vez;
    r.vistos = 0;
    r.operacao = operacao;
    r.recusados = 0;
    r.ativa = true;
}

void Desativa(EstadoRecusa& r) {
    std::lock_guard<std::mutex> lock(r.trava);
    r.ativa = false;
}

} // namespace

RecusaArquivos::RecusaArquivos(std::vector<std::string> nomes, int codigo, int vezes, Operacao operacao, int vez) {
    Ativa(Estado(), std::move(nomes), codigo, vezes, operacao, vez);
}

RecusaArquivos::~RecusaArquivos() { Desativa(Estado()); }

int RecusaArquivos::Recusados() const { return Estado().recusados; }

RecusaAberturas::RecusaAberturas(std::vector<std::string> nomes, int codigo, int vezes) {
    Ativa(EstadoAberturas(), std::move(nomes), codigo, vezes, Operacao::Abertura);
}

RecusaAberturas::~RecusaAberturas() { Desativa(EstadoAberturas()); }

int RecusaAberturas::Recusadas() const { return EstadoAberturas().recusados; }

std::atomic<bool> g_semArquivosSemNome{false};
std::atomic<int> g_recusadosSemNome{0};

SemArquivosSemNome::SemArquivosSemNome() {
    g_recusadosSemNome = 0;
    g_semArquivosSemNome = true;
}
SemArquivosSemNome::~SemArquivosSemNome() { g_semArquivosSemNome = false; }
int SemArquivosSemNome::Recusados() const { return g_recusadosSemNome; }

// An open refused as asked: for reading by RecusaArquivos, for writing or making by RecusaAberturas.
int RecusaAbertura(const char* caminho, int flags) {
    if ((flags & O_TMPFILE) == O_TMPFILE && g_semArquivosSemNome) {
        ++g_recusadosSemNome;
        return EOPNOTSUPP;
    }
    const bool escreve = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0;
    if (escreve) return EstadoAberturas().ativa ? Recusa(Operacao::Abertura, caminho, EstadoAberturas()) : 0;
    return Estado().ativa ? Recusa(Operacao::Abertura, caminho) : 0;
}

std::function<void(const std::string&)>& PassoAoRenomear() {
    static std::function<void(const std::string&)> passo;
    return passo;
}

void AoRenomear(std::function<void(const std::string& para)> passo) { PassoAoRenomear() = std::move(passo); }

std::function<void(const std::string&)>& PassoAoAbrir() {
    static std::function<void(const std::string&)> passo;
    return passo;
}

void AoAbrir(std::function<void(const std::string& caminho)> passo) { PassoAoAbrir() = std::move(passo); }

} // namespace vendrix::teste

using vendrix::teste::Operacao;

extern "C" int rename(const char* de, const char* para) {
    if (const auto& passo = vendrix::teste::PassoAoRenomear()) passo(para);
    if (const int codigo = vendrix::teste::Recusa(Operacao::Renomeacao, para)) {
        if (codigo == vendrix::teste::RecusaArquivos::MataProcesso) ::kill(::getpid(), SIGKILL);
        errno = codigo;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, de, AT_FDCWD, para, 0));
}

namespace {

// The mode an open that makes a file passes after its flags; 0 for any other open.
mode_t ModoPedido(int flags, va_list resto) {
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) return static_cast<mode_t>(va_arg(resto, int));
    return 0;
}

int AbreOuRecusa(int pasta, const char* caminho, int flags, mode_t modo) {
    if (const int codigo = vendrix::teste::RecusaAbertura(caminho, flags)) {
        errno = codigo;
        return -1;
    }
    const int fd = static_cast<int>(::syscall(SYS_openat, pasta, caminho, flags, modo));
    if (fd >= 0)
        if (const auto& passo = vendrix::teste::PassoAoAbrir()) {
            const int erro = errno;
            passo(caminho);
            errno = erro;
        }
    return fd;
}

} // namespace

extern "C" int open(const char* caminho, int flags, ...) {
    va_list resto;
    va_start(resto, flags);
    const mode_t modo = ModoPedido(flags, resto);
    va_end(resto);
    return AbreOuRecusa(AT_FDCWD, caminho, flags, modo);
}

// The same function under its large-file name: the two take the same arguments here.
extern "C" int open64(const char* caminho, int flags, ...) __attribute__((alias("open")));

// An open relative to an open folder (the way the data folder's lock file is opened) is refused by
// the same names.
extern "C" int openat(int pasta, const char* caminho, int flags, ...) {
    va_list resto;
    va_start(resto, flags);
    const mode_t modo = ModoPedido(flags, resto);
    va_end(resto);
    return AbreOuRecusa(pasta, caminho, flags, modo);
}

extern "C" int openat64(int pasta, const char* caminho, int flags, ...) __attribute__((alias("openat")));

extern "C" FILE* fopen(const char* caminho, const char* modo) {
    using Fopen = FILE* (*)(const char*, const char*);
    static const auto sistema = reinterpret_cast<Fopen>(::dlsym(RTLD_NEXT, "fopen"));
    if (modo[0] == 'r' && !std::strchr(modo, '+'))
        if (const int codigo = vendrix::teste::RecusaAbertura(caminho, O_RDONLY)) {
            errno = codigo;
            return nullptr;
        }
    return sistema(caminho, modo);
}

// The same function under its large-file name, which the C++ library's file streams call.
extern "C" FILE* fopen64(const char* caminho, const char* modo) __attribute__((alias("fopen")));

// A read at a position, as the database engine reads its files and the program reads the database
// beside it: refused only on a descriptor open for reading only, so the engine's own reads (it holds
// its files open for writing) go through and only the reads made beside it are refused.
extern "C" ssize_t pread(int fd, void* dados, size_t n, off_t onde) {
    const auto& r = vendrix::teste::Estado();
    if (r.ativa && r.operacao == Operacao::Leitura &&
        (::syscall(SYS_fcntl, fd, F_GETFL) & O_ACCMODE) == O_RDONLY)
        if (const int codigo = vendrix::teste::Recusa(Operacao::Leitura, vendrix::teste::CaminhoDe(fd))) {
            errno = codigo;
            return -1;
        }
    return ::syscall(SYS_pread64, fd, dados, n, onde);
}

// The same function under its large-file name: the two take the same arguments here.
extern "C" ssize_t pread64(int fd, void* dados, size_t n, off_t onde) __attribute__((alias("pread")));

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
