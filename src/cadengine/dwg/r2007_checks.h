// Check values of AutoCAD 2007 files: the two 64-bit CRCs with their seed updates, the
// pseudo-random sequence that encodes CRC seeds and fills padding, and the data page checksum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vendrix::cadengine::dwg {

// ECMA-182 CRC, highest bit first, inverted at the end.
std::uint64_t Crc64Normal(std::uint64_t seed, const std::uint8_t* data, std::size_t n);
// The "mirrored" CRC (its own table, lowest bit first, not inverted).
std::uint64_t Crc64Mirrored(std::uint64_t seed, const std::uint8_t* data, std::size_t n);
// The two ways a CRC seed is mixed with the length of the data before a CRC.
std::uint64_t Crc64Seed1(std::uint64_t seed, std::uint32_t length);
std::uint64_t Crc64Seed2(std::uint64_t seed, std::uint32_t length);

// The CRCs pages and the file header carry: mirrored with the seed 0 mixed with the length the
// first way (pages, maps), normal mixed the second way (the file header's data).
inline std::uint64_t PageCrc(const std::uint8_t* data, std::size_t n) {
    return Crc64Mirrored(Crc64Seed1(0, static_cast<std::uint32_t>(n)), data, n);
}
inline std::uint64_t HeaderCrc(const std::uint8_t* data, std::size_t n) {
    return Crc64Normal(Crc64Seed2(0, static_cast<std::uint32_t>(n)), data, n);
}

// 32-bit checksum of the data of a data page.
std::uint32_t R2007PageChecksum(std::uint64_t seed, const std::uint8_t* data, std::size_t n);

// The pseudo-random table built from one 64-bit seed. It hides 10-bit values among random bits
// and gives the bytes that pad pages.
class R2007Random {
public:
    explicit R2007Random(std::uint64_t seed);

    std::uint64_t Next();
    std::uint64_t Encode(std::uint32_t value); // the 10 low bits of value
    static std::uint32_t Decode(std::uint64_t encoded);
    // 512 bytes of padding, always the same for one seed.
    const std::array<std::uint8_t, 512>& Padding() const { return padding_; }

private:
    std::array<std::uint32_t, 0x270> table_{};
    std::array<std::uint8_t, 512> padding_{};
    std::size_t index_ = 0;
};

// The rotation the file header's check values are built with.
inline std::uint64_t Rotate64(std::uint64_t value, std::uint64_t control) {
    int shift = static_cast<int>(control & 0x1F);
    return shift ? (value << shift) | (value >> (64 - shift)) : value;
}

// The two CRCs the file header's check data derives from two random values.
void R2007CheckCrcs(std::uint64_t random1, std::uint64_t random2, std::uint64_t& normal, std::uint64_t& mirrored);

} // namespace vendrix::cadengine::dwg
