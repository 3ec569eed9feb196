#include "base/substituicao_arquivo.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "base/nomes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vendrix {

namespace fs = std::filesystem;

namespace {

bool GravaTudo(int fd, std::string_view dados) {
    while (!dados.empty()) {
        const ssize_t n = ::write(fd, dados.data(), dados.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        dados.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A file system that keeps nothing to bring to the disk for a descriptor says EINVAL.
bool Sincroniza(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

// The rename itself lives in the folder's entry, which reaches the disk with the folder.
bool SincronizaPasta(const fs::path& arquivo) {
    fs::path pasta = arquivo.parent_path();
    if (pasta.empty()) pasta = ".";
    const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = Sincroniza(fd);
    const int erro = errno;
    ::close(fd);
    errno = erro;
    return ok;
}

// The process's mask for new files, read without changing it (another thread may be creating one).
mode_t MascaraCriacao() {
    std::ifstream status("/proc/self/status");
    std::string linha;
    while (std::getline(status, linha))
        if (linha.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(linha.substr(6), nullptr, 8));
    return 022;
}

// ---- the new files of saves that never ended ----------------------------------------------------
//
// A new file is held, for as long as its save lives, by a write lock on its first byte that belongs
// to its open file (so it ends with the process, however that ends, and no other opening of the
// file, in this process or another, can take it). The lock is on a byte the database engine never
// locks, so a new database built in such a file is not hindered. A file of the name pattern whose
// lock can be taken has no living save: it was left behind.

const std::string SufixoTemporario = ".novo";
// The new file's name while it is made, before its lock is taken: no cleaning looks at it.
const std::string SufixoAbrindo = ".abrindo";
constexpr std::size_t TamanhoSorteio = 6;

std::string PrefixoTemporario(const fs::path& destino) { return "." + destino.filename().string() + "."; }

// Locks the first byte for the open file `fd`, without waiting; false when it is held elsewhere, or
// the file system keeps no such locks.
bool TravaPrimeiroByte(int fd) {
    struct flock trava {};
    trava.l_type = F_WRLCK;
    trava.l_whence = SEEK_SET;
    trava.l_start = 0;
    trava.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &trava) == 0;
}

std::string Sorteio() {
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device fonte;
    std::string s;
    for (std::size_t i = 0; i < TamanhoSorteio; ++i) s += letras[fonte() % (sizeof letras - 1)];
    return s;
}

// Gives the file `de` the name `para` unless that name is taken: 0, or the system's error (EEXIST
// for a name taken).
int RenomeiaSemSubstituir(const fs::path& de, const fs::path& para) {
    if (::renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, para.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    // A file system without that rename: onto a name seen free. Only a save that drew the same six
    // letters in between could be under it.
    struct stat st {};
    if (::lstat(para.c_str(), &st) == 0) return EEXIST;
    return ::rename(de.c_str(), para.c_str()) == 0 ? 0 : errno;
}

// A new, empty file named prefix + six letters or digits + suffix in `pasta`, its lock already held
// when its name appears, so no cleaning can take it for one left behind.
int CriaTemporarioTravado(const fs::path& pasta, const std::string& prefixo, fs::path& nome) {
    const fs::path onde = pasta.empty() ? fs::path(".") : pasta;
    int fd = ::open(onde.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        if (!TravaPrimeiroByte(fd)) {
            const int erro = errno;
            ::close(fd);
            throw ErroAoGravarArquivo(erro);
        }
        const std::string origem = "/proc/self/fd/" + std::to_string(fd);
        int erro = EEXIST;
        for (int tentativa = 0; tentativa < 100 && erro == EEXIST; ++tentativa) {
            nome = pasta / (prefixo + Sorteio() + SufixoTemporario);
            if (::linkat(AT_FDCWD, origem.c_str(), AT_FDCWD, nome.c_str(), AT_SYMLINK_FOLLOW) == 0) return fd;
            erro = errno;
        }
        ::close(fd);
        if (erro != ENOENT) throw ErroAoGravarArquivo(erro); // ENOENT: no /proc to name it through
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        throw ErroAoGravarArquivo(errno);
    }
    // The file system makes no unnamed files: the file is made under a name no cleaning looks at,
    // locked, and only then given its own. (A process killed in that instant leaves an empty file
    // of that name.)
    const std::string modelo = (pasta / (prefixo + std::string(TamanhoSorteio, 'X') + SufixoAbrindo)).string();
    std::vector<char> texto(modelo.begin(), modelo.end());
    texto.push_back('\0');
    fd = ::mkostemps(texto.data(), static_cast<int>(SufixoAbrindo.size()), O_CLOEXEC);
    if (fd < 0) throw ErroAoGravarArquivo(errno);
    const fs::path aberto = texto.data();
    if (!TravaPrimeiroByte(fd)) {
        const int erro = errno;
        ::close(fd);
        ::unlink(aberto.c_str());
        throw ErroAoGravarArquivo(erro);
    }
    int erro = EEXIST;
    for (int tentativa = 0; tentativa < 100 && erro == EEXIST; ++tentativa) {
        nome = pasta / (prefixo + Sorteio() + SufixoTemporario);
        erro = RenomeiaSemSubstituir(aberto, nome);
    }
    if (erro == 0) return fd;
    ::close(fd);
    ::unlink(aberto.c_str());
    throw ErroAoGravarArquivo(erro);
}

// Whether an entry's name is one of the new files of saves to the target of that prefix.
bool NomeDeTemporario(const std::string& nome, const std::string& prefixo) {
    if (nome.size() != prefixo.size() + TamanhoSorteio + SufixoTemporario.size()) return false;
    if (nome.compare(0, prefixo.size(), prefixo) != 0) return false;
    if (nome.compare(nome.size() - SufixoTemporario.size(), SufixoTemporario.size(), SufixoTemporario) != 0) return false;
    return std::all_of(nome.begin() + static_cast<std::ptrdiff_t>(prefixo.size()),
                       nome.end() - static_cast<std::ptrdiff_t>(SufixoTemporario.size()),
                       [](char c) {
                           // The drawn characters are ASCII letters and digits, in any locale.
                           const char m = MinusculaAscii(c);
                           return (c >= '0' && c <= '9') || (m >= 'a' && m <= 'z');
                       });
}

// Removes the entry `nome` of the folder `pasta` (open as `dir`) when it is a plain file no living
// save holds. The lock taken stays held while the name is checked and removed: only a holder of
// the lock ever renames or removes such a file, so the name still leads to the file just locked.
void RemoveSeAbandonado(int dir, const std::string& nome) {
    const int fd = ::openat(dir, nome.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat aberto {}, agora {};
    if (::fstat(fd, &aberto) == 0 && S_ISREG(aberto.st_mode) && TravaPrimeiroByte(fd) &&
        ::fstatat(dir, nome.c_str(), &agora, AT_SYMLINK_NOFOLLOW) == 0 && MesmoArquivo(aberto, agora)) {
        ::unlinkat(dir, nome.c_str(), 0);
        // A new database built in it left its journal beside it.
        const std::string diario = nome + "-journal";
        if (::fstatat(dir, diario.c_str(), &agora, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(agora.st_mode))
            ::unlinkat(dir, diario.c_str(), 0);
    }
    ::close(fd);
}

} // namespace

void RemoveTemporariosAbandonados(const fs::path& pasta, const std::vector<std::string>& nomes) {
    const fs::path onde = pasta.empty() ? fs::path(".") : pasta;
    const int dir = ::open(onde.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    std::vector<std::string> prefixos;
    for (const auto& n : nomes) prefixos.push_back(PrefixoTemporario(n));
    std::error_code ec;
    std::vector<std::string> abandonados;
    for (fs::directory_iterator it(onde, ec), fim; !ec && it != fim; it.increment(ec)) {
        const std::string nome = it->path().filename().string();
        if (std::any_of(prefixos.begin(), prefixos.end(), [&](const std::string& p) { return NomeDeTemporario(nome, p); }))
            abandonados.push_back(nome);
    }
    for (const auto& nome : abandonados) RemoveSeAbandonado(dir, nome);
    ::close(dir);
}

void RemoveTemporariosAbandonados(const fs::path& destino) {
    RemoveTemporariosAbandonados(destino.parent_path(), {destino.filename().string()});
}

ArquivoTemporario::ArquivoTemporario(const fs::path& destino) {
    RemoveTemporariosAbandonados(destino);
    fd_ = CriaTemporarioTravado(destino.parent_path(), PrefixoTemporario(destino), caminho_);
    // The lock lives as long as this, past Fecha: a second descriptor of the same open file. Without
    // it the file would be anyone's to remove once written.
    trava_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (trava_ < 0) {
        const int erro = errno;
        ::unlink(caminho_.c_str());
        ::close(fd_);
        throw ErroAoGravarArquivo(erro);
    }
    ::fchmod(fd_, 0666 & ~MascaraCriacao());
}

ArquivoTemporario::~ArquivoTemporario() {
    if (fd_ >= 0) ::close(fd_);
    if (!entregue_) ::unlink(caminho_.c_str());
    if (trava_ >= 0) ::close(trava_);
}

bool ArquivoTemporario::Fecha() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
}

bool ArquivoTemporario::Entrega(const fs::path& destino) {
    entregue_ = ::rename(caminho_.c_str(), destino.c_str()) == 0;
    return entregue_;
}

void SubstituiArquivo(const std::string& caminho, std::string_view dados, Sincronia sincronia) {
    // The file a link leads to is the one replaced; the link stays. Each look by the program's one
    // rule: a name the disk would not show is never taken for no link or no old file (the link
    // would be written over, the old file's permissions lost).
    fs::path destino = caminho;
    std::optional<struct stat> antigo;
    for (int saltos = 0;; ++saltos) {
        antigo = Examina(destino.string());
        if (!antigo || !S_ISLNK(antigo->st_mode)) break;
        if (saltos == 40) throw ErroDoDisco(ELOOP);
        std::error_code ec;
        const fs::path alvo = fs::read_symlink(destino, ec);
        if (ec) throw ErroDoDisco(ec.value());
        // Not made lexically normal: the system resolves ".." after the links before it.
        destino = alvo.is_absolute() ? alvo : destino.parent_path() / alvo;
    }
    // A folder at the name is no file to replace: refused before anything is written.
    if (antigo && S_ISDIR(antigo->st_mode)) throw ErroAoGravarArquivo(EISDIR);
    const bool existia = antigo && S_ISREG(antigo->st_mode);
    // A file its owner made read-only stays so, as it would were it written in place.
    // Asked with the rights the program writes with, not those it was started with.
    if (existia && ::faccessat(AT_FDCWD, destino.c_str(), W_OK, AT_EACCESS) != 0) throw ErroAoGravarArquivo(errno);

    ArquivoTemporario novo(destino);
    // The old file's permissions stay with the name.
    if (existia) ::fchmod(novo.Descritor(), antigo->st_mode & 07777);
    if (!GravaTudo(novo.Descritor(), dados) ||
        (sincronia == Sincronia::Disco && ::fsync(novo.Descritor()) != 0) || !novo.Fecha() || !novo.Entrega(destino))
        throw ErroAoGravarArquivo(errno);
    // The new content is in place: the error says so.
    if (sincronia == Sincronia::Disco && !SincronizaPasta(destino))
        throw ErroDiscoComSaldo(ErroDoDisco(errno), TextoSubstituidoSemSincronia);
}

void SincronizaArquivos(const std::vector<std::string>& caminhos) {
    struct Descritores {
        std::vector<int> fds;
        ~Descritores() {
            for (int fd : fds) ::close(fd);
        }
    } abertos;
    for (const auto& caminho : caminhos) {
        const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) throw ErroDoDisco(errno);
        abertos.fds.push_back(fd);
    }
    SincronizaAbertos(abertos.fds, caminhos);
}

void SincronizaAbertos(const std::vector<int>& descritores, const std::vector<std::string>& caminhos) {
    // Only starts the writing; a system without it leaves the whole wait to fsync below.
    for (int fd : descritores) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    for (int fd : descritores)
        if (!Sincroniza(fd)) throw ErroDoDisco(errno);
    std::vector<fs::path> pastas;
    for (const auto& caminho : caminhos) {
        const fs::path pasta = fs::path(caminho).parent_path();
        if (std::find(pastas.begin(), pastas.end(), pasta) != pastas.end()) continue;
        pastas.push_back(pasta);
        if (!SincronizaPasta(caminho)) throw ErroDoDisco(errno);
    }
}

} // namespace vendrix
