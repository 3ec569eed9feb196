// What a commit records of a file it vouches for, to tell later whether the file still stands as it
// was written: its length and a CRC-32 of its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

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

} // namespace vendrix
