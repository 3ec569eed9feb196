#include "base/soma_verificacao.h"

#include <array>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vendrix {

namespace {

constexpr std::array<std::uint32_t, 256> TabelaCrc = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}();

struct Descritor {
    int fd;
    ~Descritor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::uint32_t Crc32(const void* dados, std::size_t n, std::uint32_t soma) {
    const auto* p = static_cast<const unsigned char*>(dados);
    std::uint32_t c = ~soma;
    for (std::size_t i = 0; i < n; ++i) c = TabelaCrc[(c ^ p[i]) & 0xFFu] ^ (c >> 8);
    return ~c;
}

std::optional<AssinaturaArquivo> AssinaArquivo(const std::string& caminho, SemAssinatura* porque) {
    auto falta = [&](MotivoSemAssinatura motivo, int codigo = 0) -> std::optional<AssinaturaArquivo> {
        if (porque) *porque = {motivo, codigo};
        return std::nullopt;
    };
    // Never left waiting on a pipe put in the file's place.
    const Descritor d{::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (d.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return falta(MotivoSemAssinatura::Ausente);
        return falta(MotivoSemAssinatura::ErroLeitura, errno);
    }
    struct stat st {};
    if (::fstat(d.fd, &st) != 0) return falta(MotivoSemAssinatura::ErroLeitura, errno);
    if (!S_ISREG(st.st_mode)) return falta(MotivoSemAssinatura::NaoRegular);
    AssinaturaArquivo a;
    std::vector<unsigned char> bloco(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(d.fd, bloco.data(), bloco.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return falta(MotivoSemAssinatura::ErroLeitura, errno);
        if (n == 0) return a;
        a.Soma = Crc32(bloco.data(), static_cast<std::size_t>(n), a.Soma);
        a.Tamanho += static_cast<std::uint64_t>(n);
    }
}

} // namespace vendrix
