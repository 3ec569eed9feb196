// The LZ77 coding of AutoCAD 2007 pages: literal runs stored in a shuffled byte order, back
// references with their own opcodes (another scheme than the one of 2004).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vendrix::cadengine::dwg {

std::vector<std::uint8_t> CompressR2007(const std::uint8_t* data, std::size_t size);

// A literal run is stored in pieces of 32 bytes and a last shorter piece, each shuffled: byte i
// of a piece of n bytes (1..32) is stored at LiteralOrder(n)[i] of that piece.
const std::array<std::uint8_t, 32>& LiteralOrder(std::size_t n);

} // namespace vendrix::cadengine::dwg
