#include "data/trava_dados.h"

#include "base/erro.h"
#include "base/erro_disco.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>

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

std::mutex& Guarda() {
    static std::mutex m;
    return m;
}

std::map<std::string, Posse>& Posses() {
    static std::map<std::string, Posse> p;
    return p;
}

// The folder's key in this process: its path made whole and written one way ("Dados/" and "Dados"
// are one folder), by the text alone. A key that looked at the disk would differ with what the look
// returned, and a process that met a refused look would then wait on its own lock.
std::string Chave(const std::string& pasta) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(pasta), ec);
    // The current folder the disk would not name: no key can be told for a relative path.
    if (ec) throw ErroDoDisco(ec.value());
    p = p.lexically_normal();
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return p.string();
}

// The lock file is never followed out of the folder: a link there, or anything but a plain file, is
// refused rather than have a run create or lock whatever it leads to.
int AbreArquivoTrava(const std::string& chave, ModoTrava modo) {
    const std::string caminho = (fs::path(chave) / ArquivoTrava).string();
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
    return fd;
}

// One try for the lock, without waiting: whether it was taken. A lock the file system refuses (one
// that keeps no locks) is not another run's: said with its cause, never waited for.
bool Tenta(int fd, int operacao, const std::string& chave) {
    if (fd < 0 || ::flock(fd, operacao | LOCK_NB) == 0) return true;
    const int causa = errno;
    if (causa == EWOULDBLOCK || causa == EINTR) return false;
    throw ErroExecucao(NumeroErro::ErroDisco, "Não foi possível travar " + (fs::path(chave) / ArquivoTrava).string() +
                                                  ": " + ErroDoDisco(causa).Descricao);
}

void Libera(std::map<std::string, Posse>& posses, const std::string& chave) {
    auto& p = posses[chave];
    if (p.exclusivas > 0 || p.compartilhadas > 0) return;
    if (p.fd >= 0) {
        ::flock(p.fd, LOCK_UN);
        ::close(p.fd);
    }
    posses.erase(chave);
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

TravaDados::TravaDados(const std::string& pastaDados, ModoTrava modo, const AvisoEspera& aviso)
    : chave_(Chave(pastaDados)), modo_(modo) {
    const bool exclusiva = modo_ == ModoTrava::Exclusiva;
    // The process's table is not held while waiting: what the window does meanwhile may take or
    // leave a lock.
    const bool tomada = AguardaLivre(aviso, {chave_, TextoEsperaPasta, TextoPastaEmUso(pastaDados)}, [&] {
        std::lock_guard<std::mutex> guarda(Guarda());
        auto& posses = Posses();
        auto& p = posses[chave_];
        if (p.exclusivas > 0 || (!exclusiva && p.compartilhadas > 0)) {
            ++(exclusiva ? p.exclusivas : p.compartilhadas);
            return true;
        }
        try {
            if (p.fd < 0) p.fd = AbreArquivoTrava(chave_, modo_);
        } catch (...) {
            Libera(posses, chave_);
            throw;
        }
        // A shared holder of this process that asks for the whole lock converts its own.
        bool tomada = false;
        try {
            tomada = Tenta(p.fd, exclusiva ? LOCK_EX : LOCK_SH, chave_);
        } catch (...) {
            Libera(posses, chave_);
            throw;
        }
        if (tomada) {
            ++(exclusiva ? p.exclusivas : p.compartilhadas);
            return true;
        }
        Libera(posses, chave_);
        return false;
    });
    if (!tomada) throw ErroExecucao(ErroPastaEmUso, TextoPastaEmUso(pastaDados));
}

TravaDados::~TravaDados() {
    std::lock_guard<std::mutex> guarda(Guarda());
    auto& posses = Posses();
    auto& p = posses[chave_];
    if (modo_ == ModoTrava::Exclusiva) {
        if (--p.exclusivas == 0 && p.compartilhadas > 0 && p.fd >= 0) ::flock(p.fd, LOCK_SH);
    } else {
        --p.compartilhadas;
    }
    Libera(posses, chave_);
}

} // namespace vendrix
