#include "base/substituicao_arquivo.h"

#include "base/erro.h"

#include <cerrno>
#include <filesystem>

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
        if (n <= 0) return false;
        dados.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The rename itself lives in the folder's entry, which reaches the disk with the folder.
void SincronizaPasta(const fs::path& arquivo) {
    fs::path pasta = arquivo.parent_path();
    if (pasta.empty()) pasta = ".";
    const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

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
    if (existia && ::access(destino.c_str(), W_OK) != 0) LancaErro(NumeroErro::ErroDisco);

    const fs::path novo = destino.string() + ".novo";
    const int fd = ::open(novo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) LancaErro(NumeroErro::ErroDisco);
    // The old file's permissions stay with the name.
    if (existia) ::fchmod(fd, antigo.st_mode & 07777);
    bool ok = GravaTudo(fd, dados);
    if (ok && sincronia == Sincronia::Disco) ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(novo.c_str(), destino.c_str()) == 0;
    if (!ok) {
        ::unlink(novo.c_str());
        LancaErro(NumeroErro::ErroDisco);
    }
    if (sincronia == Sincronia::Disco) SincronizaPasta(destino);
}

} // namespace vendrix
