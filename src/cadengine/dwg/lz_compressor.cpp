// LZ77 coder of 2004 file pages. Every back reference copies from `distance` bytes back, where
// the stream stores distance - 1; short ones (up to 14 bytes, 1024 back) take two bytes.
#include "cadengine/dwg/lz_compressor.h"

#include <array>

namespace vendrix::cadengine::dwg {

namespace {

constexpr std::size_t kMaxDistance = 0x4000;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 0x21 + 0xFF;
constexpr int kHashBits = 14;

class Coder {
public:
    Coder(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) { head_.fill(-1); }

    std::vector<std::uint8_t> Run();

private:
    const std::uint8_t* d_;
    std::size_t n_;
    std::vector<std::uint8_t> out_;
    std::array<std::int64_t, 1u << kHashBits> head_;
    std::vector<std::int64_t> prev_;
    std::size_t pendingOpcode_ = 0; // where the last match's opcode keeps its literal count
    bool pendingIsLong_ = false;    // the count sits in the first offset byte, not the opcode

    std::uint32_t Hash(std::size_t i) const {
        std::uint32_t v = d_[i] | (d_[i + 1] << 8) | (d_[i + 2] << 16);
        return (v * 2654435761u) >> (32 - kHashBits);
    }
    void Insert(std::size_t i) {
        if (i + kMinMatch > n_) return;
        std::uint32_t h = Hash(i);
        prev_[i] = head_[h];
        head_[h] = static_cast<std::int64_t>(i);
    }
    void Literal(std::size_t from, std::size_t count, bool first);
    void Match(std::size_t distance, std::size_t length);
};

void Coder::Literal(std::size_t from, std::size_t count, bool first) {
    if (count == 0) return;
    if (!first && count <= 3) {
        // The count rides in the low bits of the previous match's opcode or first offset byte.
        out_[pendingOpcode_] |= static_cast<std::uint8_t>(count);
    } else if (count <= 18) {
        out_.push_back(static_cast<std::uint8_t>(count - 3));
    } else {
        // 0x00, then the rest: 0x0F + 3 + (0xFF per zero byte) + the last byte.
        std::size_t rest = count - 18;
        out_.push_back(0);
        while (rest > 0xFF) {
            out_.push_back(0);
            rest -= 0xFF;
        }
        out_.push_back(static_cast<std::uint8_t>(rest));
    }
    out_.insert(out_.end(), d_ + from, d_ + from + count);
}

void Coder::Match(std::size_t distance, std::size_t length) {
    std::size_t offset = distance - 1;
    if (length <= 14 && offset <= 0x3FF) {
        pendingOpcode_ = out_.size();
        out_.push_back(static_cast<std::uint8_t>(((length + 1) << 4) | ((offset & 3) << 2)));
        out_.push_back(static_cast<std::uint8_t>(offset >> 2));
        return;
    }
    if (length <= 33) {
        out_.push_back(static_cast<std::uint8_t>(length + 0x1E));
    } else {
        out_.push_back(0x20);
        out_.push_back(static_cast<std::uint8_t>(length - 0x21)); // 1..0xFF: kMaxMatch keeps it one byte
    }
    pendingOpcode_ = out_.size();
    out_.push_back(static_cast<std::uint8_t>((offset & 0x3F) << 2));
    out_.push_back(static_cast<std::uint8_t>(offset >> 6));
}

std::vector<std::uint8_t> Coder::Run() {
    prev_.assign(n_, -1);
    out_.reserve(n_ / 2 + 32);
    std::size_t literalStart = 0;
    bool first = true;
    std::size_t i = 0;
    // The stream must open with a literal run of at least four bytes.
    std::size_t firstMatchable = n_ < 4 ? n_ : 4;
    while (i < firstMatchable) Insert(i++);
    while (i + kMinMatch <= n_) {
        std::size_t bestLen = 0, bestDist = 0;
        int tries = 32;
        for (std::int64_t c = head_[Hash(i)]; c >= 0 && tries-- > 0; c = prev_[static_cast<std::size_t>(c)]) {
            std::size_t cand = static_cast<std::size_t>(c);
            std::size_t dist = i - cand;
            if (dist > kMaxDistance) break;
            std::size_t len = 0;
            std::size_t limit = n_ - i < kMaxMatch ? n_ - i : kMaxMatch;
            while (len < limit && d_[cand + len] == d_[i + len]) ++len;
            if (len > bestLen) {
                bestLen = len;
                bestDist = dist;
                if (len == limit) break;
            }
        }
        if (bestLen < kMinMatch) {
            Insert(i++);
            continue;
        }
        Literal(literalStart, i - literalStart, first);
        first = false;
        Match(bestDist, bestLen);
        for (std::size_t k = 0; k < bestLen; ++k) Insert(i++);
        literalStart = i;
    }
    Literal(literalStart, n_ - literalStart, first);
    out_.push_back(0x11);
    return out_;
}

} // namespace

std::vector<std::uint8_t> CompressR2004(const std::uint8_t* data, std::size_t size) {
    return Coder(data, size).Run();
}

} // namespace vendrix::cadengine::dwg
