// Check values of the DWG format: the 16-bit CRC the format calls "CRC-8" (polynomial table that
// starts 0x0000, 0xC0C1, 0xC181, ...), the CRC-32 of the 2004 file header and the Adler-style
// checksum of 2004 data pages.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vendrix::cadengine::dwg {

inline constexpr std::uint16_t kCrcSeed = 0xC0C1;

std::uint16_t Crc8(std::uint16_t seed, const std::uint8_t* data, std::size_t n);
std::uint32_t Crc32(std::uint32_t seed, const std::uint8_t* data, std::size_t n);
std::uint32_t PageChecksum(std::uint32_t seed, const std::uint8_t* data, std::size_t n);

} // namespace vendrix::cadengine::dwg
