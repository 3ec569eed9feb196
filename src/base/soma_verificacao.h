// What a commit records of a file it vouches for, to tell later whether the file still stands as it
// was written: its length and a CRC-32 of its bytes.
#pragma once

#include "base/erro.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vendrix {

// The CRC-32 of the zip and PNG formats (reflected polynomial 0xEDB88320), carried on from `soma` so
// a file can be summed in pieces: Crc32(b, n2, Crc32(a, n1)) equals the sum of a followed by b.
std::uint32_t Crc32(const void* dados, std::size_t n, std::uint32_t soma = 0);

struct AssinaturaArquivo {
    std::uint64_t Tamanho = 0; // bytes
    std::uint32_t Soma = 0;    // Crc32 of every byte
    bool operator==(const AssinaturaArquivo&) const = default;
};

// Why a file has no signature: nothing at its path, something other than a regular file in its place
// (a folder, a pipe), or a file the system would not open or read to its end (`CodigoSistema`, the
// refused call's errno): the disk's error, not the file's state.
enum class MotivoSemAssinatura { Ausente, NaoRegular, ErroLeitura };
struct SemAssinatura {
    MotivoSemAssinatura Motivo = MotivoSemAssinatura::Ausente;
    int CodigoSistema = 0;
};

// The length and sum of the regular file at `caminho`, read whole; absent when it is missing, is not
// a regular file or cannot be read to its end, and then `porque`, when given, says which.
std::optional<AssinaturaArquivo> AssinaArquivo(const std::string& caminho, SemAssinatura* porque = nullptr);

// A result file a commit was to vouch for, or has vouched for, that is no longer the one that was
// written and summed: changed, replaced, made a folder or removed since. Told as such, by name, never
// as a file not found; its number is 53, the number of every such check. `NaoRetirados`, when the
// look after a commit found it and the withdrawal that followed failed, says why (ConfereAposGravar).
class ErroArquivoAlterado : public ErroExecucao {
public:
    explicit ErroArquivoAlterado(std::string nome, std::string naoRetirados = {});
    std::string Nome;
    std::string NaoRetirados;
};

// Files a commit is to vouch for, each opened once and held open until that commit and the look
// after it: its signature is summed from that descriptor and the same descriptor is brought to the
// disk, so what is recorded is the file that was read, and Confere tells whether each path still names
// it. Copies share the open files, which close with the last of them.
class ArquivosAssinados {
public:
    // Each file of `caminhos` signed as AssinaArquivo signs it (no signature for one that is missing
    // or not a regular file), then all of those signed and their folders brought to the disk
    // together. A disk that refuses an open, a read or a flush raises its error (3043).
    explicit ArquivosAssinados(const std::vector<std::string>& caminhos);

    // The signature of `caminho`, one of those given; nothing for a file that had none.
    std::optional<AssinaturaArquivo> Assinatura(const std::string& caminho) const;
    // Each file given, by path, with its signature (nothing for one that had none).
    std::vector<std::pair<std::string, std::optional<AssinaturaArquivo>>> Assinaturas() const;
    // Raises ErroArquivoAlterado (error 53) for the first file signed whose path no longer
    // names the very file that was read (removed, another file or a folder put in its place), or whose
    // length, time of writing or time of its last change of state (which no program can set back)
    // changed since; a look the disk refuses raises its error (3043).
    void Confere() const;

private:
    struct Arquivo {
        std::string caminho;
        int fd = -1;
        std::optional<AssinaturaArquivo> assinatura;
        std::uint64_t dispositivo = 0, inode = 0;
        std::int64_t escrito = 0, escritoNs = 0;   // last written
        std::int64_t mudado = 0, mudadoNs = 0;     // last change of state
    };
    struct Abertos {
        std::vector<Arquivo> arquivos;
        Abertos() = default;
        Abertos(const Abertos&) = delete;
        Abertos& operator=(const Abertos&) = delete;
        ~Abertos();
    };
    std::shared_ptr<const Abertos> abertos_;
};

} // namespace vendrix
