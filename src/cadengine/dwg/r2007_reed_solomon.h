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

// `data` holds blocks * k bytes. Code word b takes bytes b*k .. b*k+k-1, and its byte j (data
// first, then the parity) goes to j*blocks + b.
std::vector<std::uint8_t> RsEncodeInterleaved(const RsCode& code, const std::uint8_t* data, std::size_t blocks);

} // namespace vendrix::cadengine::dwg
