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

// The length and sum of the regular file at `caminho`, read whole; absent when it is missing, is not
// a regular file or cannot be read to its end.
std::optional<AssinaturaArquivo> AssinaArquivo(const std::string& caminho);

} // namespace vendrix
