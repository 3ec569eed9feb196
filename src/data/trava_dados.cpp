#include "data/trava_dados.h"

#include "base/erro.h"
#include "base/erro_disco.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vendrix {

namespace fs = std::filesystem;

namespace {

// What this process holds of one folder's lock.
struct Posse {
    int fd = -1;
    int exclusivas = 0;
    int compartilhadas = 0;
};

// A folder is known by its lock file as the system knows it (device and number): one file on the
// disk, whatever path led to it (links, "..", a trailing "/"). A path's text would make two folders
// of one reached through a link, and one of two that share a spelling. The look is at the open file
// itself, never at a path: a look the disk refuses fails the request as the disk's error, and never
// gives the folder a second key under which the process would wait on its own run.
using Identidade = std::pair<std::uint64_t, std::uint64_t>;

std::mutex& Guarda() {
    static std::mutex m;
    return m;
}

std::map<Identidade, Posse>& Posses() {
    static std::map<Identidade, Posse> p;
    return p;
}

// The lock file opened through the path the run opens its files through, so that the system, not
// the text, tells which folder it is in. It is never followed out of the folder: a link there, or
// anything but a plain file, is refused rather than have a run create or lock whatever it leads to.
// -1 for a reader of a folder that cannot be written.
int AbreArquivoTrava(const std::string& caminho, ModoTrava modo, Identidade& identidade) {
    int fd = ::open(caminho.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    auto impropria = [] { return errno == ELOOP || errno == EISDIR; };
    // A folder that cannot be written holds no run: readers go on without the lock.
    if (fd < 0 && !impropria() && modo == ModoTrava::Compartilhada)
        fd = ::open(caminho.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) != 0) {
        // A lock file the disk could not look at may be one a run holds: the disk's error, and the
        // file stays where it is.
        const int causa = errno;
        ::close(fd);
        throw ErroExecucao(NumeroErro::ErroDisco, "Não foi possível ler " + caminho + ": " + ErroDoDisco(causa).Descricao);
    }
    if (fd >= 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        fd = -1;
        errno = EISDIR;
    }
    if (fd < 0 && impropria()) throw ErroTravaImpropria(caminho);
    if (fd < 0 && modo == ModoTrava::Exclusiva)
        throw ErroExecucao(NumeroErro::ErroDisco, "Não foi possível criar " + caminho + ": " + ErroDoDisco(errno).Descricao);
    identidade = {st.st_dev, st.st_ino};
    return fd;
}

// One try for the lock, without waiting: whether it was taken. A lock the file system refuses (one
// that keeps no locks) is not another run's: said with its cause, never waited for.
bool Tenta(int fd, int operacao, const std::string& caminho) {
    if (::flock(fd, operacao | LOCK_NB) == 0) return true;
    const int causa = errno;
    if (causa == EWOULDBLOCK || causa == EINTR) return false;
    throw ErroExecucao(NumeroErro::ErroDisco, "Não foi possível travar " + caminho + ": " + ErroDoDisco(causa).Descricao);
}

void Libera(std::map<Identidade, Posse>& posses, const Identidade& chave) {
    const auto p = posses.find(chave);
    if (p == posses.end() || p->second.exclusivas > 0 || p->second.compartilhadas > 0) return;
    ::flock(p->second.fd, LOCK_UN);
    ::close(p->second.fd);
    posses.erase(p);
}

} // namespace

ErroTravaImpropria::ErroTravaImpropria(const std::string& arquivoTrava)
    : ErroExecucao(NumeroErro::ArquivoDanificado,
                   "O arquivo de trava " + arquivoTrava +
                       " não é um arquivo comum (é um link simbólico ou outro objeto), e o programa não o segue "
                       "para fora da pasta de dados. Apague-o e tente novamente.") {}

std::string TextoPastaEmUso(const std::string& pastaDados) {
    return "Outro cálculo está em andamento na pasta de dados " + pastaDados +
           "; tente novamente quando ele terminar.";
}

TravaDados::TravaDados(const std::string& pastaDados, ModoTrava modo, const AvisoEspera& aviso) : modo_(modo) {
    const bool exclusiva = modo_ == ModoTrava::Exclusiva;
    const std::string caminho = (fs::path(pastaDados) / ArquivoTrava).string();
    Identidade chave;
    const int fd = AbreArquivoTrava(caminho, modo_, chave);
    if (fd < 0) return;
    // Closed unless the table took it.
    struct Descritor {
        int fd;
        ~Descritor() {
            if (fd >= 0) ::close(fd);
        }
    } proprio{fd};
    // The process's table is not held while waiting: what the window does meanwhile may take or
    // leave a lock. A wait that ran out is remembered for the file, however its folder was named.
    const std::string esperada = "trava " + std::to_string(chave.first) + ":" + std::to_string(chave.second);
    const bool tomada = AguardaLivre(aviso, {esperada, TextoEsperaPasta, TextoPastaEmUso(pastaDados)}, [&] {
        std::lock_guard<std::mutex> guarda(Guarda());
        auto& posses = Posses();
        const auto p = posses.find(chave);
        if (p != posses.end() && (p->second.exclusivas > 0 || (!exclusiva && p->second.compartilhadas > 0))) {
            ++(exclusiva ? p->second.exclusivas : p->second.compartilhadas);
            return true;
        }
        // A shared holder of this process that asks for the whole lock converts its own: a second
        // open of the file would wait on it.
        if (!Tenta(p != posses.end() ? p->second.fd : proprio.fd, exclusiva ? LOCK_EX : LOCK_SH, caminho)) return false;
        auto& posse = posses[chave];
        if (posse.fd < 0) std::swap(posse.fd, proprio.fd);
        ++(exclusiva ? posse.exclusivas : posse.compartilhadas);
        return true;
    });
    if (!tomada) throw ErroExecucao(ErroPastaEmUso, TextoPastaEmUso(pastaDados));
    chave_ = chave;
}

TravaDados::~TravaDados() {
    if (!chave_) return;
    std::lock_guard<std::mutex> guarda(Guarda());
    auto& posses = Posses();
    auto& p = posses[*chave_];
    if (modo_ == ModoTrava::Exclusiva) {
        if (--p.exclusivas == 0 && p.compartilhadas > 0) ::flock(p.fd, LOCK_SH);
    } else {
        --p.compartilhadas;
    }
    Libera(posses, *chave_);
}

} // namespace vendrix
