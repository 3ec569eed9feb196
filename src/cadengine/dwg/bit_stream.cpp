// Bit-coded values of the DWG format, written and read.
#include "cadengine/dwg/bit_stream.h"

#include <cmath>
#include <cstring>

namespace vendrix::cadengine::dwg {

namespace {

std::uint64_t DoubleBits(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    return u;
}

double BitsDouble(std::uint64_t u) {
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

} // namespace

void BitWriter::Put(std::size_t pos, std::uint64_t value, int count) {
    while (count > 0) {
        std::size_t byte = pos >> 3;
        int room = 8 - static_cast<int>(pos & 7);
        int take = count < room ? count : room;
        auto chunk = static_cast<std::uint8_t>((value >> (count - take)) & ((1u << take) - 1));
        buf_[byte] |= static_cast<std::uint8_t>(chunk << (room - take));
        pos += static_cast<std::size_t>(take);
        count -= take;
    }
}

void BitWriter::Bits(std::uint64_t value, int count) {
    std::size_t need = (bits_ + static_cast<std::size_t>(count) + 7) >> 3;
    while (buf_.size() < need) buf_.push_back(0);
    Put(bits_, value, count);
    bits_ += static_cast<std::size_t>(count);
}

void BitWriter::RS(std::uint16_t v) {
    RC(static_cast<std::uint8_t>(v & 0xFF));
    RC(static_cast<std::uint8_t>(v >> 8));
}

void BitWriter::RL(std::uint32_t v) {
    RS(static_cast<std::uint16_t>(v & 0xFFFF));
    RS(static_cast<std::uint16_t>(v >> 16));
}

void BitWriter::RD(double v) {
    std::uint64_t u = DoubleBits(v);
    for (int i = 0; i < 8; ++i) RC(static_cast<std::uint8_t>(u >> (8 * i)));
}

void BitWriter::BS(std::uint16_t v) {
    if (v == 0) {
        BB(2);
    } else if (v == 256) {
        BB(3);
    } else if (v < 256) {
        BB(1);
        RC(static_cast<std::uint8_t>(v));
    } else {
        BB(0);
        RS(v);
    }
}

void BitWriter::BL(std::uint32_t v) {
    if (v == 0) {
        BB(2);
    } else if (v < 256) {
        BB(1);
        RC(static_cast<std::uint8_t>(v));
    } else {
        BB(0);
        RL(v);
    }
}

void BitWriter::BD(double v) {
    if (v == 1.0) {
        BB(1);
    } else if (v == 0.0 && !std::signbit(v)) {
        BB(2);
    } else {
        BB(0);
        RD(v);
    }
}

void BitWriter::DD(double v, double def) {
    std::uint64_t u = DoubleBits(v), d = DoubleBits(def);
    if (u == d) {
        BB(0);
    } else if ((u >> 32) == (d >> 32)) {
        BB(1); // the low four bytes differ
        for (int i = 0; i < 4; ++i) RC(static_cast<std::uint8_t>(u >> (8 * i)));
    } else if ((u >> 48) == (d >> 48)) {
        BB(2); // bytes 4 and 5, then 0 to 3
        RC(static_cast<std::uint8_t>(u >> 32));
        RC(static_cast<std::uint8_t>(u >> 40));
        for (int i = 0; i < 4; ++i) RC(static_cast<std::uint8_t>(u >> (8 * i)));
    } else {
        BB(3);
        RD(v);
    }
}

void BitWriter::BE(const Point3& e) {
    if (e.x == 0 && e.y == 0 && e.z == 1) {
        B(true);
    } else {
        B(false);
        BD3(e);
    }
}

void BitWriter::BT(double t) {
    if (t == 0) {
        B(true);
    } else {
        B(false);
        BD(t);
    }
}

void BitWriter::H(const HandleRef& h) {
    std::uint8_t bytes[8];
    int n = 0;
    for (std::uint64_t v = h.value; v != 0; v >>= 8) bytes[n++] = static_cast<std::uint8_t>(v & 0xFF);
    Bits(h.code & 0x0F, 4);
    Bits(static_cast<std::uint64_t>(n), 4);
    for (int i = n - 1; i >= 0; --i) RC(bytes[i]); // highest byte first
}

void BitWriter::TV(const std::string& s) {
    BS(static_cast<std::uint16_t>(s.size()));
    Bytes(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

void BitWriter::TU(const std::u16string& s) {
    BS(static_cast<std::uint16_t>(s.size()));
    for (char16_t c : s) RS(static_cast<std::uint16_t>(c));
}

void BitWriter::Bytes(const std::uint8_t* data, std::size_t n) { Merge(data, 8 * n); }

void BitWriter::Append(const BitWriter& other) { Merge(other.buf_.data(), other.bits_); }

void BitWriter::Merge(const std::uint8_t* data, std::size_t bitCount) {
    if (bitCount == 0) return;
    std::size_t bytes = (bitCount + 7) / 8;
    int shift = static_cast<int>(bits_ & 7);
    std::size_t at = bits_ >> 3;
    buf_.resize((bits_ + bitCount + 7) / 8, 0);
    // Bits past `bitCount` in the last source byte must be zero: they land in bits not yet used.
    std::uint8_t lastMask = static_cast<std::uint8_t>(0xFF << ((8 - bitCount % 8) % 8));
    for (std::size_t i = 0; i < bytes; ++i) {
        std::uint8_t b = i + 1 == bytes ? static_cast<std::uint8_t>(data[i] & lastMask) : data[i];
        buf_[at + i] |= static_cast<std::uint8_t>(b >> shift);
        if (shift && at + i + 1 < buf_.size()) buf_[at + i + 1] |= static_cast<std::uint8_t>(b << (8 - shift));
    }
    bits_ += bitCount;
}

void BitWriter::PatchRL(std::size_t bitPos, std::uint32_t v) {
    // Clear the 32 bits, then put the four bytes, lowest first.
    for (std::size_t i = 0; i < 32; ++i)
        buf_[(bitPos + i) >> 3] &= static_cast<std::uint8_t>(~(0x80u >> ((bitPos + i) & 7)));
    std::uint32_t swapped = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    Put(bitPos, swapped, 32);
}

std::uint64_t BitReader::Bits(int count) {
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) {
        std::size_t byte = pos_ >> 3;
        int bit = 0;
        if (byte < size_)
            bit = (data_[byte] >> (7 - (pos_ & 7))) & 1;
        else
            overrun_ = true;
        v = (v << 1) | static_cast<std::uint64_t>(bit);
        ++pos_;
    }
    return v;
}

std::uint16_t BitReader::RS() {
    std::uint16_t lo = RC();
    std::uint16_t hi = RC();
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

std::uint32_t BitReader::RL() {
    std::uint32_t lo = RS();
    std::uint32_t hi = RS();
    return lo | (hi << 16);
}

double BitReader::RD() {
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(RC()) << (8 * i);
    return BitsDouble(u);
}

std::uint16_t BitReader::BS() {
    switch (BB()) {
    case 0: return RS();
    case 1: return RC();
    case 2: return 0;
    default: return 256;
    }
}

std::uint32_t BitReader::BL() {
    switch (BB()) {
    case 0: return RL();
    case 1: return RC();
    case 2: return 0;
    default: overrun_ = true; return 0; // not a valid code
    }
}

double BitReader::BD() {
    switch (BB()) {
    case 0: return RD();
    case 1: return 1.0;
    case 2: return 0.0;
    default: overrun_ = true; return 0.0;
    }
}

double BitReader::DD(double def) {
    std::uint64_t d = DoubleBits(def);
    switch (BB()) {
    case 0: return def;
    case 1:
        d &= ~0xFFFFFFFFull;
        for (int i = 0; i < 4; ++i) d |= static_cast<std::uint64_t>(RC()) << (8 * i);
        return BitsDouble(d);
    case 2:
        d &= ~0xFFFFFFFFFFFFull;
        d |= static_cast<std::uint64_t>(RC()) << 32;
        d |= static_cast<std::uint64_t>(RC()) << 40;
        for (int i = 0; i < 4; ++i) d |= static_cast<std::uint64_t>(RC()) << (8 * i);
        return BitsDouble(d);
    default: return RD();
    }
}

Point3 BitReader::BE() {
    if (B()) return {0, 0, 1};
    return BD3();
}

double BitReader::BT() { return B() ? 0.0 : BD(); }

HandleRef BitReader::H() {
    HandleRef h;
    h.code = static_cast<std::uint8_t>(Bits(4));
    int n = static_cast<int>(Bits(4));
    for (int i = 0; i < n; ++i) h.value = (h.value << 8) | RC();
    return h;
}

std::string BitReader::TV() {
    std::uint16_t n = BS();
    std::string s;
    s.reserve(n);
    for (std::uint16_t i = 0; i < n && !overrun_; ++i) s.push_back(static_cast<char>(RC()));
    return s;
}

std::u16string BitReader::TU() {
    std::uint16_t n = BS();
    std::u16string s;
    for (std::uint16_t i = 0; i < n && !overrun_; ++i) s.push_back(static_cast<char16_t>(RS()));
    return s;
}

void AppendModularChar(std::vector<std::uint8_t>& out, std::int64_t value, bool isSigned) {
    bool negative = isSigned && value < 0;
    std::uint64_t v = negative ? static_cast<std::uint64_t>(-value) : static_cast<std::uint64_t>(value);
    // Signed values keep the last byte's 0x40 bit for the sign, so they carry 6 bits there.
    for (;;) {
        bool last = isSigned ? v < 0x40 : v < 0x80;
        if (last) {
            auto b = static_cast<std::uint8_t>(v);
            if (negative) b |= 0x40;
            out.push_back(b);
            return;
        }
        out.push_back(static_cast<std::uint8_t>(0x80 | (v & 0x7F)));
        v >>= 7;
    }
}

void AppendModularShort(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (;;) {
        std::uint16_t w = static_cast<std::uint16_t>(value & 0x7FFF);
        value >>= 15;
        if (value) w |= 0x8000;
        out.push_back(static_cast<std::uint8_t>(w & 0xFF));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
        if (!value) return;
    }
}

std::int64_t ReadModularChar(const std::uint8_t* data, std::size_t size, std::size_t& pos, bool isSigned) {
    std::uint64_t v = 0;
    int shift = 0;
    while (pos < size && shift < 63) {
        std::uint8_t b = data[pos++];
        if (b & 0x80) {
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            shift += 7;
            continue;
        }
        if (isSigned) {
            v |= static_cast<std::uint64_t>(b & 0x3F) << shift;
            return (b & 0x40) ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
        }
        v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        return static_cast<std::int64_t>(v);
    }
    return static_cast<std::int64_t>(v);
}

std::uint32_t ReadModularShort(const std::uint8_t* data, std::size_t size, std::size_t& pos) {
    std::uint32_t v = 0;
    int shift = 0;
    while (pos + 1 < size && shift < 32) {
        std::uint16_t w = static_cast<std::uint16_t>(data[pos] | (data[pos + 1] << 8));
        pos += 2;
        v |= static_cast<std::uint32_t>(w & 0x7FFF) << shift;
        shift += 15;
        if (!(w & 0x8000)) break;
    }
    return v;
}

} // namespace vendrix::cadengine::dwg
