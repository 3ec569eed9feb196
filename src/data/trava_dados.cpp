#include "data/trava_dados.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"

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

// What this process holds of one folder's lock: the folder and its lock file, each open and locked.
struct Posse {
    int pasta = -1;
    int fd = -1;
    int exclusivas = 0;
    int compartilhadas = 0;
};

// A folder is known by the folder itself as the system knows it (device and number): one folder on
// the disk, whatever path led to it (links, "..", a trailing "/"), and whatever stands at its lock
// file's name. A path's text would make two folders of one reached through a link, and one of two
// that share a spelling. The look is at the open folder itself, never at a path: a look the disk
// refuses fails the request as the disk's error, and never gives the folder a second key under which
// the process would wait on its own run.
using Identidade = std::pair<std::uint64_t, std::uint64_t>;

std::mutex& Guarda() {
    static std::mutex m;
    return m;
}

std::map<Identidade, Posse>& Posses() {
    static std::map<Identidade, Posse> p;
    return p;
}

ErroDiscoTrava ErroDeLeitura(const std::string& caminho, int causa) {
    return ErroDiscoTrava("Não foi possível ler " + caminho, causa);
}

// The folder and its lock file, open; closed unless the process's table took them.
struct Abertura {
    int pasta = -1;
    int fd = -1;
    Abertura() = default;
    Abertura(const Abertura&) = delete;
    Abertura& operator=(const Abertura&) = delete;
    ~Abertura() {
        if (fd >= 0) ::close(fd);
        if (pasta >= 0) ::close(pasta);
    }
};

// The lock file opened in its open folder, so that the system, not the text, tells which folder it
// is in. It is never followed out of the folder: a link there, or anything but a plain file, is
// refused rather than have a run create or lock whatever it leads to. -1 for a reader of a folder
// that cannot be written.
int AbreArquivoTrava(int pasta, const std::string& caminho, ModoTrava modo) {
    int fd = ::openat(pasta, ArquivoTrava, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    auto impropria = [] { return errno == ELOOP || errno == EISDIR; };
    // A folder that cannot be written holds no run: readers go on without the lock.
    if (fd < 0 && !impropria() && modo == ModoTrava::Compartilhada)
        fd = ::openat(pasta, ArquivoTrava, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) != 0) {
        // A lock file the disk could not look at may be one a run holds: the disk's error, and the
        // file stays where it is.
        const int causa = errno;
        ::close(fd);
        throw ErroDeLeitura(caminho, causa);
    }
    if (fd >= 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        fd = -1;
        errno = EISDIR;
    }
    if (fd < 0 && impropria()) throw ErroTravaImpropria(caminho);
    if (fd < 0 && modo == ModoTrava::Exclusiva)
        throw ErroDiscoTrava("Não foi possível criar " + caminho, errno);
    return fd;
}

// The folder through the path the run opens its files through, and its lock file in it; both -1 for
// a reader of a folder that cannot be written (or is not there), which holds nothing.
void Abre(const std::string& pastaDados, const std::string& caminho, ModoTrava modo, Abertura& a, Identidade& chave) {
    a.pasta = ::open(pastaDados.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (a.pasta < 0 && modo == ModoTrava::Compartilhada) return;
    if (a.pasta < 0)
        throw ErroDiscoTrava("Não foi possível criar " + caminho, errno);
    struct stat st {};
    if (::fstat(a.pasta, &st) != 0) throw ErroDeLeitura(pastaDados, errno);
    chave = {st.st_dev, st.st_ino};
    a.fd = AbreArquivoTrava(a.pasta, caminho, modo);
}

// Whether the lock file open is the one at its name in the folder now. One removed or replaced since
// it was opened is no lock for a request that opens the name: its lock keeps nobody out.
bool EstaNoCaminho(const Abertura& a, const std::string& caminho) {
    struct stat aberto {}, noNome {};
    if (::fstat(a.fd, &aberto) != 0) throw ErroDeLeitura(caminho, errno);
    if (::fstatat(a.pasta, ArquivoTrava, &noNome, AT_SYMLINK_NOFOLLOW) != 0) {
        const int causa = errno;
        if (NadaNoCaminho(causa)) return false;
        throw ErroDeLeitura(caminho, causa);
    }
    return MesmoArquivo(aberto, noNome);
}

// One try for the lock of one open file, without waiting: whether it was taken. A lock the file
// system refuses (one that keeps no locks) is not another run's: said with its cause, never waited
// for.
bool Tenta(int fd, int operacao, const std::string& caminho) {
    if (::flock(fd, operacao | LOCK_NB) == 0) return true;
    const int causa = errno;
    if (causa == EWOULDBLOCK || causa == EINTR) return false;
    throw ErroDiscoTrava("Não foi possível travar " + caminho, causa);
}

// One try for the lock of the folder itself, which holds it whatever becomes of its lock file's name
// (removed, replaced) while a run holds it. A file system that keeps no locks on folders (some
// network ones) leaves the folder to its lock file alone: only another holder makes the try fail.
bool TentaPasta(int pasta, int operacao) {
    if (::flock(pasta, operacao | LOCK_NB) == 0) return true;
    return errno != EWOULDBLOCK && errno != EINTR;
}

// The lock file taken anew: when the file locked turns out not to be the one at its name, it is let
// go and the one standing there is taken instead. Whether both it and the folder were taken; the
// lock file's descriptor may end -1 for a reader whose folder lost its lock file and cannot be
// written, which takes the folder alone.
bool TomaNovo(Abertura& a, bool exclusiva, const std::string& caminho) {
    const int operacao = exclusiva ? LOCK_EX : LOCK_SH;
    while (a.fd >= 0) {
        if (!Tenta(a.fd, operacao, caminho)) return false;
        if (EstaNoCaminho(a, caminho)) break;
        ::flock(a.fd, LOCK_UN);
        ::close(a.fd);
        a.fd = -1;
        a.fd = AbreArquivoTrava(a.pasta, caminho, exclusiva ? ModoTrava::Exclusiva : ModoTrava::Compartilhada);
    }
    if (TentaPasta(a.pasta, operacao)) return true;
    if (a.fd >= 0) ::flock(a.fd, LOCK_UN);
    return false;
}

// A shared holder of this process that asks for the whole lock converts its own: a second open of
// the file would wait on it. A conversion that fails leaves the shared lock held, as it was.
bool Converte(Posse& posse, const std::string& caminho) {
    if (posse.fd >= 0 && !Tenta(posse.fd, LOCK_EX, caminho)) {
        ::flock(posse.fd, LOCK_SH);
        return false;
    }
    if (TentaPasta(posse.pasta, LOCK_EX)) return true;
    if (posse.fd >= 0) ::flock(posse.fd, LOCK_SH);
    ::flock(posse.pasta, LOCK_SH);
    return false;
}

void Rebaixa(Posse& p) {
    ::flock(p.pasta, LOCK_SH);
    if (p.fd >= 0) ::flock(p.fd, LOCK_SH);
}

void Libera(std::map<Identidade, Posse>& posses, const Identidade& chave) {
    const auto p = posses.find(chave);
    if (p == posses.end() || p->second.exclusivas > 0 || p->second.compartilhadas > 0) return;
    for (const int fd : {p->second.fd, p->second.pasta}) {
        if (fd < 0) continue;
        ::flock(fd, LOCK_UN);
        ::close(fd);
    }
    posses.erase(p);
}

// One try for the lock of the folder `chave` names, nested in what this process already holds.
bool TentaTomar(Abertura& a, const Identidade& chave, bool exclusiva, const std::string& caminho) {
    std::lock_guard<std::mutex> guarda(Guarda());
    auto& posses = Posses();
    const auto p = posses.find(chave);
    if (p != posses.end() && (p->second.exclusivas > 0 || (!exclusiva && p->second.compartilhadas > 0))) {
        ++(exclusiva ? p->second.exclusivas : p->second.compartilhadas);
        return true;
    }
    if (p != posses.end() ? !Converte(p->second, caminho) : !TomaNovo(a, exclusiva, caminho)) return false;
    auto& posse = posses[chave];
    if (posse.pasta < 0) {
        std::swap(posse.pasta, a.pasta);
        std::swap(posse.fd, a.fd);
    }
    ++(exclusiva ? posse.exclusivas : posse.compartilhadas);
    return true;
}

} // namespace

ErroDiscoTrava::ErroDiscoTrava(const std::string& passo, int causa)
    : ErroExecucao(NumeroErro::ErroDisco, passo + ": " + ErroDoDisco(causa).Descricao), causa(causa) {}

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
    const std::string caminho = (fs::path(pastaDados) / ArquivoTrava).string();
    Abertura abertura;
    Identidade chave;
    Abre(pastaDados, caminho, modo_, abertura, chave);
    if (abertura.fd < 0) return;
    // The process's table is not held while waiting: what the window does meanwhile may take or
    // leave a lock. A wait that ran out is remembered for the folder, however it was named.
    const std::string esperada = "trava " + std::to_string(chave.first) + ":" + std::to_string(chave.second);
    const bool tomada = AguardaLivre(aviso, {esperada, TextoEsperaPasta, TextoPastaEmUso(pastaDados), TituloEsperaPasta},
                                     [&] { return TentaTomar(abertura, chave, modo_ == ModoTrava::Exclusiva, caminho); });
    if (!tomada) throw ErroExecucao(ErroPastaEmUso, TextoPastaEmUso(pastaDados));
    chave_ = chave;
}

VezDoRelatorio::VezDoRelatorio(const std::string& pastaDados, std::uint64_t numeroArquivo) {
    const std::string caminho = (fs::path(pastaDados) / ArquivoTrava).string();
    fd_ = ::open(caminho.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    // No lock file to take a turn on: the report is told, as twice is better than never.
    if (fd_ < 0) {
        tomada_ = true;
        return;
    }
    struct flock trecho {};
    trecho.l_type = F_WRLCK;
    trecho.l_whence = SEEK_SET;
    trecho.l_start = static_cast<off_t>(numeroArquivo & 0x3FFFFFFFFFFFFFFFull);
    trecho.l_len = 1;
    // A lock of the open file itself, not of the process: two start-ups of one process take turns too,
    // and closing it lets none of the folder's locks go.
    if (::fcntl(fd_, F_OFD_SETLK, &trecho) == 0) tomada_ = true;
    else tomada_ = errno != EAGAIN && errno != EACCES;
}

VezDoRelatorio::~VezDoRelatorio() {
    if (fd_ >= 0) ::close(fd_);
}

TravaDados::~TravaDados() {
    if (!chave_) return;
    std::lock_guard<std::mutex> guarda(Guarda());
    auto& posses = Posses();
    auto& p = posses[*chave_];
    if (modo_ == ModoTrava::Exclusiva) {
        if (--p.exclusivas == 0 && p.compartilhadas > 0) Rebaixa(p);
    } else {
        --p.compartilhadas;
    }
    Libera(posses, *chave_);
}

} // namespace vendrix
