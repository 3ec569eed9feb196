// Reed-Solomon coding of AutoCAD 2007 pages: (255, 239) for system pages and the file header,
// (255, 251) for data pages, the code words interleaved byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vendrix::cadengine::dwg {

struct RsCode {
    int k;           // data bytes of a 255-byte code word
    unsigned field;  // primitive polynomial of GF(256), x^8 included
};
inline constexpr RsCode kRsSystem{239, 0x169};
inline constexpr RsCode kRsData{251, 0x11D};

// `data` holds blocks * k bytes; code word b takes bytes b*k .. b*k+k-1. Interleaved, byte j of
// code word b (data first, then the parity) goes to j*blocks + b; otherwise the data stays as it
// is and the parity of every code word follows it, word after word.
std::vector<std::uint8_t> RsEncode(const RsCode& code, const std::uint8_t* data, std::size_t blocks, bool interleaved);

} // namespace vendrix::cadengine::dwg
