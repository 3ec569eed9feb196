// The LZ77 coding of 2004 file pages: literal runs and back references with the opcodes that
// format reads.
#pragma once

#include <cstdint>
#include <vector>

namespace vendrix::cadengine::dwg {

std::vector<std::uint8_t> CompressR2004(const std::uint8_t* data, std::size_t size);

} // namespace vendrix::cadengine::dwg
