// Check values of the DWG format.
#include "cadengine/dwg/checksums.h"

#include "base/soma_verificacao.h"

#include <array>

namespace vendrix::cadengine::dwg {

namespace {

// The reflected CRC-16 table (one entry per byte value).
constexpr std::array<std::uint16_t, 256> MakeCrc16Table() {
    std::array<std::uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001u : c >> 1;
        t[i] = static_cast<std::uint16_t>(c);
    }
    return t;
}

constexpr auto kCrc16 = MakeCrc16Table();
static_assert(kCrc16[1] == 0xC0C1 && kCrc16[2] == 0xC181 && kCrc16[3] == 0x0140);

} // namespace

std::uint16_t Crc8(std::uint16_t seed, const std::uint8_t* data, std::size_t n) {
    std::uint16_t crc = seed;
    for (std::size_t i = 0; i < n; ++i) crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrc16[(crc ^ data[i]) & 0xFF]);
    return crc;
}

std::uint32_t Crc32(std::uint32_t seed, const std::uint8_t* data, std::size_t n) { return vendrix::Crc32(data, n, seed); }

std::uint32_t PageChecksum(std::uint32_t seed, const std::uint8_t* data, std::size_t n) {
    std::uint32_t sum1 = seed & 0xFFFF, sum2 = seed >> 16;
    while (n > 0) {
        std::size_t chunk = n < 0x15B0 ? n : 0x15B0;
        n -= chunk;
        for (std::size_t i = 0; i < chunk; ++i) {
            sum1 += *data++;
            sum2 += sum1;
        }
        sum1 %= 0xFFF1;
        sum2 %= 0xFFF1;
    }
    return (sum2 << 16) | (sum1 & 0xFFFF);
}

} // namespace vendrix::cadengine::dwg
