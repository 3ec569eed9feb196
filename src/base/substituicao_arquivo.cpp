#include "base/substituicao_arquivo.h"

#include "base/erro.h"
#include "base/erro_disco.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

} // namespace

ArquivoTemporario::ArquivoTemporario(const fs::path& destino) {
    const std::string sufixo = ".novo";
    const fs::path pasta = destino.parent_path();
    std::string modelo = (pasta / ("." + destino.filename().string() + ".XXXXXX" + sufixo)).string();
    std::vector<char> nome(modelo.begin(), modelo.end());
    nome.push_back('\0');
    fd_ = ::mkostemps(nome.data(), static_cast<int>(sufixo.size()), O_CLOEXEC);
    if (fd_ < 0) throw ErroDoDisco(errno);
    caminho_ = nome.data();
    ::fchmod(fd_, 0666 & ~MascaraCriacao());
}

ArquivoTemporario::~ArquivoTemporario() {
    if (fd_ >= 0) ::close(fd_);
    if (!entregue_) ::unlink(caminho_.c_str());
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
    std::error_code ec;
    fs::path destino = caminho;
    if (fs::is_symlink(destino, ec)) {
        fs::path alvo = fs::weakly_canonical(destino, ec);
        if (!ec) destino = alvo;
    }
    struct stat antigo {};
    const bool existia = ::stat(destino.c_str(), &antigo) == 0 && S_ISREG(antigo.st_mode);
    // A file its owner made read-only stays so, as it would were it written in place.
    // Asked with the rights the program writes with, not those it was started with.
    if (existia && ::faccessat(AT_FDCWD, destino.c_str(), W_OK, AT_EACCESS) != 0) throw ErroDoDisco(errno);

    ArquivoTemporario novo(destino);
    // The old file's permissions stay with the name.
    if (existia) ::fchmod(novo.Descritor(), antigo.st_mode & 07777);
    if (!GravaTudo(novo.Descritor(), dados) ||
        (sincronia == Sincronia::Disco && ::fsync(novo.Descritor()) != 0) || !novo.Fecha() || !novo.Entrega(destino))
        throw ErroDoDisco(errno);
    if (sincronia == Sincronia::Disco) SincronizaPasta(destino);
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
        // Only starts the writing; a system without it leaves the whole wait to fsync below.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    for (int fd : abertos.fds)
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
