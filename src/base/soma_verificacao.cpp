/*
 * Signs files by length and CRC-32 so that a commit can later tell whether each still stands as
 * written. Signing opens without blocking, runs fstat, refuses anything not regular, then reads to
 * the end through that same descriptor. ArquivosAssinados keeps those descriptors open in one
 * shared Abertos and records identity and times from the fstat taken before the read. It brings
 * the files to the disk, and Confere later checks the path and the open descriptor against that
 * record.
 */
#include "base/soma_verificacao.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "base/substituicao_arquivo.h"

#include <array>
#include <utility>
#include <cerrno>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vendrix {

namespace {

// Built at compile time: entry i is byte i after eight shift-and-xor steps, so Crc32 handles each
// byte with one lookup.
constexpr std::array<std::uint32_t, 256> TabelaCrc = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}();

// Closes on every return path of AssinaArquivo; a failed open leaves -1, which is skipped.
struct Descritor {
    int fd;
    ~Descritor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::uint32_t Crc32(const void* dados, std::size_t n, std::uint32_t soma) {
    const auto* p = static_cast<const unsigned char*>(dados);
    // Inverting on entry and on exit lets sums chain: a previous result is turned back into the
    // running register, and the default 0 starts from all ones.
    std::uint32_t c = ~soma;
    for (std::size_t i = 0; i < n; ++i) c = TabelaCrc[(c ^ p[i]) & 0xFFu] ^ (c >> 8);
    return ~c;
}

namespace {

// Fills `porque` only when given, and always yields nothing, so callers can return it directly.
std::optional<AssinaturaArquivo> Falta(SemAssinatura* porque, MotivoSemAssinatura motivo, int codigo = 0) {
    if (porque) *porque = {motivo, codigo};
    return std::nullopt;
}

// The file at `caminho` opened for its signature: -1, with `porque` said, when there is none.
int AbreParaAssinar(const std::string& caminho, SemAssinatura* porque) {
    // Never left waiting on a pipe put in the file's place.
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A missing path gives Ausente; any other refusal gives ErroLeitura with its errno.
    if (fd >= 0) return fd;
    const int erro = errno;
    if (NadaNoCaminho(erro)) Falta(porque, MotivoSemAssinatura::Ausente);
    else Falta(porque, MotivoSemAssinatura::ErroLeitura, erro);
    return -1;
}

// The signature of the file open as `fd`, read from its start through that descriptor; `st` takes
// what fstat said of it.
std::optional<AssinaturaArquivo> SomaDescritor(int fd, struct stat& st, SemAssinatura* porque) {
    if (::fstat(fd, &st) != 0) return Falta(porque, MotivoSemAssinatura::ErroLeitura, errno);
    if (!S_ISREG(st.st_mode)) return Falta(porque, MotivoSemAssinatura::NaoRegular);
    AssinaturaArquivo a;
    std::vector<unsigned char> bloco(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd, bloco.data(), bloco.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Falta(porque, MotivoSemAssinatura::ErroLeitura, errno);
        // An empty file ends here at once with Tamanho 0 and Soma 0, the same as Crc32 of no bytes
        // from 0.
        if (n == 0) return a;
        a.Soma = Crc32(bloco.data(), static_cast<std::size_t>(n), a.Soma);
        a.Tamanho += static_cast<std::uint64_t>(n);
    }
}

} // namespace

std::optional<AssinaturaArquivo> AssinaArquivo(const std::string& caminho, SemAssinatura* porque) {
    const Descritor d{AbreParaAssinar(caminho, porque)};
    if (d.fd < 0) return std::nullopt;
    struct stat st {};
    return SomaDescritor(d.fd, st, porque);
}

ArquivosAssinados::ArquivosAssinados(const std::vector<std::string>& caminhos) {
    // Held here until all is signed: a failure on the way closes what was opened with it.
    auto abertos = std::make_shared<Abertos>();
    std::vector<int> descritores;
    std::vector<std::string> assinados;
    // Every path gets an entry, even one with no signature, so Assinaturas keeps the given order.
    for (const auto& caminho : caminhos) {
        Arquivo& a = abertos->arquivos.emplace_back();
        a.caminho = caminho;
        SemAssinatura porque;
        a.fd = AbreParaAssinar(caminho, &porque);
        struct stat st {};
        if (a.fd >= 0) a.assinatura = SomaDescritor(a.fd, st, &porque);
        // A file that cannot be read back is the disk's failure, not a file that is not there.
        if (!a.assinatura && porque.Motivo == MotivoSemAssinatura::ErroLeitura) throw ErroDoDisco(porque.CodigoSistema);
        if (!a.assinatura) continue;
        // Identity and times come from the same fstat that preceded the read, so they describe the
        // bytes summed.
        a.dispositivo = st.st_dev;
        a.inode = st.st_ino;
        a.escrito = st.st_mtim.tv_sec;
        a.escritoNs = st.st_mtim.tv_nsec;
        a.mudado = st.st_ctim.tv_sec;
        a.mudadoNs = st.st_ctim.tv_nsec;
        // Only signed files are brought to the disk.
        descritores.push_back(a.fd);
        assinados.push_back(caminho);
    }
    SincronizaAbertos(descritores, assinados);
    // Published only after every file is signed and synced.
    abertos_ = std::move(abertos);
}

ArquivosAssinados::Abertos::~Abertos() {
    for (const Arquivo& a : arquivos)
        if (a.fd >= 0) ::close(a.fd);
}

// First entry with that path wins; a path not given yields nothing.
std::optional<AssinaturaArquivo> ArquivosAssinados::Assinatura(const std::string& caminho) const {
    for (const Arquivo& a : abertos_->arquivos)
        if (a.caminho == caminho) return a.assinatura;
    return std::nullopt;
}

std::vector<std::pair<std::string, std::optional<AssinaturaArquivo>>> ArquivosAssinados::Assinaturas() const {
    std::vector<std::pair<std::string, std::optional<AssinaturaArquivo>>> v;
    for (const Arquivo& a : abertos_->arquivos) v.emplace_back(a.caminho, a.assinatura);
    return v;
}

ErroArquivoAlterado::ErroArquivoAlterado(std::string nome, std::string naoRetirados)
    : ErroExecucao(NumeroErro::ArquivoNaoEncontradoSo,
                   "o arquivo de resultado " + nome + " não é mais o que foi gravado" +
                       (naoRetirados.empty() ? std::string() : "\r" + naoRetirados)),
      Nome(std::move(nome)), NaoRetirados(std::move(naoRetirados)) {}

// The path's current file must keep the device and inode that were read; size and times are taken
// from the still-open descriptor. A path that now shows nothing also fails.
void ArquivosAssinados::Confere() const {
    for (const Arquivo& a : abertos_->arquivos) {
        if (!a.assinatura) continue;
        bool mesmo = false;
        if (const auto agora = ExaminaDestino(a.caminho)) {
            struct stat aberto {};
            if (::fstat(a.fd, &aberto) != 0) throw ErroDoDisco(errno);
            // The change time is compared too, because a program can set the write time back.
            mesmo = S_ISREG(agora->st_mode) && agora->st_dev == a.dispositivo && agora->st_ino == a.inode &&
                    static_cast<std::uint64_t>(aberto.st_size) == a.assinatura->Tamanho &&
                    aberto.st_mtim.tv_sec == a.escrito && aberto.st_mtim.tv_nsec == a.escritoNs &&
                    aberto.st_ctim.tv_sec == a.mudado && aberto.st_ctim.tv_nsec == a.mudadoNs;
        }
        // Only the file name reaches the message.
        if (!mesmo) throw ErroArquivoAlterado(std::filesystem::path(a.caminho).filename().string());
    }
}

} // namespace vendrix
