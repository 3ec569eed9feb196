// Check values of AutoCAD 2007 files.
#include "cadengine/dwg/r2007_checks.h"

namespace vendrix::cadengine::dwg {

namespace {

constexpr std::array<std::uint64_t, 256> MakeNormalTable() {
    std::array<std::uint64_t, 256> t{};
    for (std::uint64_t i = 0; i < 256; ++i) {
        std::uint64_t c = i << 56;
        for (int k = 0; k < 8; ++k) c = (c >> 63) ? (c << 1) ^ 0x42F0E1EBA9EA3693ull : c << 1;
        t[i] = c;
    }
    return t;
}

// The mirrored table is linear in its index: eight entries give all others.
constexpr std::array<std::uint64_t, 256> MakeMirroredTable() {
    constexpr std::uint64_t kBits[8] = {0x7AD870C830358979ull, 0xF5B0E190606B12F2ull, 0xC038E5739841B68Full,
                                        0xAB28ECB46814FE75ull, 0x7D08FF3B88BE6F81ull, 0xFA11FE77117CDF02ull,
                                        0xDF7ADABD7A6E2D6Full, 0x95AC9329AC4BC9B5ull};
    std::array<std::uint64_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i)
        for (int k = 0; k < 8; ++k)
            if (i & (1u << k)) t[i] ^= kBits[k];
    return t;
}

constexpr auto kNormal = MakeNormalTable();
constexpr auto kMirrored = MakeMirroredTable();
static_assert(kNormal[3] == 0xC711223CFA3E5BB5ull && kNormal[255] == 0x9AFCE626CE85B507ull);
static_assert(kMirrored[3] == 0x8F689158505E9B8Bull && kMirrored[255] == 0x29B7D047EFEC8728ull);

struct NormalStep {
    std::uint64_t operator()(std::uint64_t crc, std::uint8_t b) const {
        return kNormal[(b ^ (crc >> 56)) & 0xFF] ^ (crc << 8);
    }
};
struct MirroredStep {
    std::uint64_t operator()(std::uint64_t crc, std::uint8_t b) const {
        return kMirrored[(crc ^ b) & 0xFF] ^ (crc >> 8);
    }
};

// The bytes of each group of eight go in the order 6 7 4 5 2 3 0 1; a shorter tail goes
// 2 3 0 1 (when it has four bytes or more) then the rest in order.
template <class Step>
std::uint64_t Crc(std::uint64_t crc, const std::uint8_t* p, std::size_t n, Step step) {
    static constexpr int kGroup[8] = {6, 7, 4, 5, 2, 3, 0, 1};
    for (; n >= 8; n -= 8, p += 8)
        for (int k : kGroup) crc = step(crc, p[k]);
    if (n >= 4) {
        for (int k : {2, 3, 0, 1}) crc = step(crc, p[k]);
        for (std::size_t k = 4; k < n; ++k) crc = step(crc, p[k]);
    } else {
        for (std::size_t k = 0; k < n; ++k) crc = step(crc, p[k]);
    }
    return crc;
}

} // namespace

std::uint64_t Crc64Normal(std::uint64_t seed, const std::uint8_t* data, std::size_t n) {
    return ~Crc(seed, data, n, NormalStep{});
}

std::uint64_t Crc64Mirrored(std::uint64_t seed, const std::uint8_t* data, std::size_t n) {
    return Crc(seed, data, n, MirroredStep{});
}

std::uint64_t Crc64Seed1(std::uint64_t seed, std::uint32_t length) {
    seed = (seed + length) * 0x343FDull + 0x269EC3ull;
    seed |= seed * (0x343FDull << 32) + (0x269EC3ull << 32);
    return ~seed;
}

std::uint64_t Crc64Seed2(std::uint64_t seed, std::uint32_t length) {
    seed = (seed + length) * 0x343FDull + 0x269EC3ull;
    seed = seed * ((1ull << 32) + 0x343FDull) + (length + 0x269EC3ull);
    return ~seed;
}

std::uint32_t R2007PageChecksum(std::uint64_t seed, const std::uint8_t* p, std::size_t n) {
    seed = (seed + n) * 0x343FDull + 0x269EC3ull;
    auto sum1 = static_cast<std::uint32_t>(seed & 0xFFFF), sum2 = static_cast<std::uint32_t>((seed >> 16) & 0xFFFF);
    auto one = [&](std::size_t k) {
        sum1 += p[k];
        sum2 += sum1;
    };
    auto two = [&](std::size_t k) {
        one(k);
        one(k + 1);
    };
    while (n > 0) {
        std::size_t chunk = n < 0x15B0 ? n : 0x15B0;
        n -= chunk;
        for (std::size_t groups = chunk >> 3; groups > 0; --groups, p += 8) {
            two(6);
            two(4);
            two(2);
            two(0);
        }
        switch (chunk & 7) {
        case 1: one(0); break;
        case 2: two(0); break;
        case 3: two(0), one(2); break;
        case 4: two(2), two(0); break;
        case 5: two(2), two(0), one(4); break;
        case 6: two(2), two(0), two(4); break;
        case 7: two(2), two(0), two(4), one(6); break;
        default: break;
        }
        p += chunk & 7;
        sum1 %= 0xFFF1;
        sum2 %= 0xFFF1;
    }
    return (sum2 << 16) | (sum1 & 0xFFFF);
}

R2007Random::R2007Random(std::uint64_t seed) {
    table_[0] = static_cast<std::uint32_t>(seed) * 0x343FDu + 0x269EC3u;
    table_[1] = static_cast<std::uint32_t>(seed >> 32) * 0x343FDu + 0x269EC3u;
    std::uint32_t value = table_[1];
    for (std::uint32_t i = 2; i < 0x270; ++i) {
        value = ((value >> 30) ^ value) * 0x6C078965u + i;
        table_[i] = value;
    }
    for (std::size_t i = 0; i < 0x80; ++i) {
        if (index_ >= 0x270) index_ = 0;
        std::uint32_t v = table_[index_++];
        for (int b = 0; b < 4; ++b) padding_[4 * i + b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
}

std::uint64_t R2007Random::Next() {
    index_ += 2;
    if (index_ >= 0x270) index_ = 0;
    return table_[index_] | (static_cast<std::uint64_t>(table_[index_ + 1]) << 32);
}

namespace {
// Where each of the ten bits lands: bits 9..5 in the low word, 4..0 in the high word.
constexpr std::uint32_t kLowBits[5] = {0x20000000, 0x800000, 0x20000, 0x800, 0x20};  // value bits 5..9
constexpr std::uint32_t kHighBits[5] = {0x8000000, 0x200000, 0x8000, 0x200, 0x8};    // value bits 0..4
} // namespace

std::uint64_t R2007Random::Encode(std::uint32_t value) {
    std::uint64_t random = Next();
    std::uint32_t lo = static_cast<std::uint32_t>(random & 0xDF7DF7DFu);
    std::uint32_t hi = static_cast<std::uint32_t>((random >> 32) & 0xF7DF7DF7u);
    for (int k = 0; k < 5; ++k) {
        if (value & (1u << (5 + k))) lo |= kLowBits[k];
        if (value & (1u << k)) hi |= kHighBits[k];
    }
    return lo | (static_cast<std::uint64_t>(hi) << 32);
}

std::uint32_t R2007Random::Decode(std::uint64_t encoded) {
    std::uint32_t lo = static_cast<std::uint32_t>(encoded), hi = static_cast<std::uint32_t>(encoded >> 32);
    std::uint32_t value = 0;
    for (int k = 0; k < 5; ++k) {
        if (lo & kLowBits[k]) value |= 1u << (5 + k);
        if (hi & kHighBits[k]) value |= 1u << k;
    }
    return value;
}

void R2007CheckCrcs(std::uint64_t r1, std::uint64_t r2, std::uint64_t& normal, std::uint64_t& mirrored) {
    std::uint64_t b[8];
    std::uint8_t bytes[64];
    auto crcOf = [&](bool isNormal, std::uint64_t seed) {
        for (int i = 0; i < 64; ++i) bytes[i] = static_cast<std::uint8_t>(b[i / 8] >> (8 * (i % 8)));
        return isNormal ? Crc64Normal(seed, bytes, 64) : Crc64Mirrored(seed, bytes, 64);
    };
    b[0] = Rotate64(r1, r2);
    b[1] = Rotate64(b[0], b[0]);
    b[2] = Rotate64(r2, b[1]);
    b[3] = Rotate64(b[2], b[2]);
    b[4] = Rotate64(r1, b[3]);
    b[5] = Rotate64(b[4], b[4]);
    b[6] = Rotate64(b[5], b[5]);
    b[7] = Rotate64(b[6], b[6]);
    normal = crcOf(true, ~r2);
    b[1] = Rotate64(normal, b[0]);
    b[2] = Rotate64(r2, b[1]);
    b[3] = Rotate64(normal, b[2]);
    b[4] = Rotate64(r1, b[3]);
    b[5] = Rotate64(normal, b[4]);
    b[6] = Rotate64(r2, b[5]);
    b[7] = Rotate64(b[6], b[6]);
    mirrored = crcOf(false, ~r1);
}

} // namespace vendrix::cadengine::dwg
