// Small helpers the parts of the test reader share: failing a check, little-endian numbers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vendrix::cadengine::dwg::testing {

struct ReadFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void Require(bool condition, const std::string& what) {
    if (!condition) throw ReadFailure(what);
}

inline std::uint64_t Le(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

inline std::uint32_t Le32(const std::uint8_t* p) { return static_cast<std::uint32_t>(Le(p, 4)); }

} // namespace vendrix::cadengine::dwg::testing
