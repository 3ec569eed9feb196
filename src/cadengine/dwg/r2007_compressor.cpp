// Compression of AutoCAD 2007 pages. The stream opens with a literal run; after it come back
// references, each followed by a literal run of 0..7 bytes given in its last byte or by a run
// of 8 bytes or more that opens with its own length byte.
#include "cadengine/dwg/r2007_compressor.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vendrix::cadengine::dwg {

namespace {

// How a piece of each length is put together from smaller pieces: (size, offset) in the order
// the bytes come out. Pieces of 2 and 3 bytes are reversed, 16 swaps its halves, 1, 4 and 8 keep
// their order.
constexpr std::string_view kPieces[33] = {
    "",
    "1@0",
    "1@1 1@0",
    "1@2 1@1 1@0",
    "1@0 1@1 1@2 1@3",
    "1@4 4@0",
    "1@5 4@1 1@0",
    "2@5 4@1 1@0",
    "4@0 4@4",
    "1@8 8@0",
    "1@9 8@1 1@0",
    "2@9 8@1 1@0",
    "4@8 8@0",
    "1@12 4@8 8@0",
    "1@13 4@9 8@1 1@0",
    "2@13 4@9 8@1 1@0",
    "8@8 8@0",
    "8@9 1@8 8@0",
    "1@17 16@1 1@0",
    "3@16 16@0",
    "4@16 16@0",
    "1@20 4@16 16@0",
    "2@20 4@16 16@0",
    "3@20 4@16 16@0",
    "8@16 16@0",
    "8@17 1@16 16@0",
    "1@25 8@17 1@16 16@0",
    "2@25 8@17 1@16 16@0",
    "4@24 8@16 16@0",
    "1@28 4@24 8@16 16@0",
    "2@28 4@24 8@16 16@0",
    "1@30 4@26 8@18 16@2 2@0",
    "16@16 16@0",
};

void Expand(std::size_t n, std::size_t base, std::array<std::uint8_t, 32>& order, std::size_t& at) {
    if (n == 1 || n == 4 || n == 8) { // kept in order
        for (std::size_t k = 0; k < n; ++k) order[at++] = static_cast<std::uint8_t>(base + k);
        return;
    }
    std::string_view s = kPieces[n];
    while (!s.empty()) {
        std::size_t size = 0, offset = 0, i = 0;
        while (s[i] != '@') size = size * 10 + static_cast<std::size_t>(s[i++] - '0');
        ++i;
        while (i < s.size() && s[i] != ' ') offset = offset * 10 + static_cast<std::size_t>(s[i++] - '0');
        s.remove_prefix(std::min(s.size(), i + 1));
        Expand(size, base + offset, order, at);
    }
}

std::array<std::array<std::uint8_t, 32>, 33> MakeOrders() {
    std::array<std::array<std::uint8_t, 32>, 33> all{};
    for (std::size_t n = 1; n <= 32; ++n) {
        std::size_t at = 0;
        Expand(n, 0, all[n], at);
    }
    return all;
}

constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kWindow = 0xFFFF;       // the farthest every form of reference reaches
constexpr std::size_t kLongLength = 0x100;    // from here the long form, which reaches 0x10000 back
constexpr std::size_t kLongestLength = 0x100FF;
constexpr std::size_t kEnough = 0x200;        // a match this long is taken without looking further
constexpr std::size_t kLongEnough = 0x20;     // nor is a better one sought at the next byte
constexpr int kChainSteps = 16;               // candidates looked at per position: more find little
constexpr int kHashBits = 15;

struct Found {
    std::size_t length = 0, offset = 0;
};

// The next piece the long form takes of a reference of `length` (at least kLongLength): never one
// that leaves a rest too short to refer to.
std::size_t LongPiece(std::size_t length) {
    std::size_t take = std::min(length, kLongestLength);
    if (length - take > 0 && length - take < kMinMatch) take -= kMinMatch;
    return take;
}

// Bytes a reference of `length` at `offset` takes, a long one cut in the pieces Match writes.
std::size_t ReferenceCost(std::size_t length, std::size_t offset) {
    if (length >= kLongLength) {
        std::size_t cost = 0;
        while (length >= kLongLength) {
            cost += 5;
            length -= LongPiece(length);
        }
        return length ? cost + ReferenceCost(length, offset) : cost;
    }
    if (offset <= 0x200 && length <= 14) return 2;
    if (offset <= 0x2000 && length <= 18) return 3;
    if (offset <= 0x1000 && length <= 0x32) return 3;
    return 4;
}

// Object data is packed bits: the same values recur at other bit positions, so repeats are short
// and lie far back. Every position is chained by its first three bytes; each match is weighed
// against the bytes its reference takes, and a better one at the next byte waits it out.
class Packer {
public:
    Packer(const std::uint8_t* d, std::size_t n)
        : d_(d), n_(n), head_(std::size_t{1} << kHashBits, -1), prev_(n, -1) {
        out_.reserve(n + n / 64 + 16);
    }

    std::vector<std::uint8_t> Run() {
        Insert(0); // the stream must open with a literal run
        std::size_t literalStart = 0, pos = 1;
        Found here = Best(pos);
        while (pos < n_) {
            Insert(pos);
            if (Gain(here) <= 0) {
                ++pos;
                if (pos < n_) here = Best(pos);
                continue;
            }
            Found next = pos + 1 < n_ && here.length < kLongEnough ? Best(pos + 1) : Found{};
            if (Gain(next) > Gain(here) + 1) { // one more literal byte buys a better reference
                ++pos;
                here = next;
                continue;
            }
            Literal(literalStart, pos);
            Match(here.length, here.offset);
            for (std::size_t k = 1; k < here.length; ++k) Insert(pos + k);
            pos += here.length;
            literalStart = pos;
            if (pos < n_) here = Best(pos);
        }
        if (literalStart < n_ || out_.empty()) Literal(literalStart, n_);
        return std::move(out_);
    }

private:
    const std::uint8_t* d_;
    std::size_t n_;
    std::vector<std::int32_t> head_, prev_;
    std::vector<std::uint8_t> out_;
    std::size_t lastMatchByte_ = SIZE_MAX; // where the last reference keeps the length of the next run

    static std::ptrdiff_t Gain(const Found& f) {
        return f.length < kMinMatch ? 0
                                    : static_cast<std::ptrdiff_t>(f.length) -
                                          static_cast<std::ptrdiff_t>(ReferenceCost(f.length, f.offset));
    }

    std::uint32_t Hash(std::size_t p) const {
        std::uint32_t v = static_cast<std::uint32_t>(d_[p] | (d_[p + 1] << 8) | (d_[p + 2] << 16));
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    void Insert(std::size_t p) {
        if (p + kMinMatch > n_) return;
        std::uint32_t h = Hash(p);
        prev_[p] = head_[h];
        head_[h] = static_cast<std::int32_t>(p);
    }

    // The match at `pos` that saves the most bytes, among earlier positions of the same hash.
    // Positions already inserted are all before `pos`.
    Found Best(std::size_t pos) const {
        Found best;
        if (pos + kMinMatch > n_) return best;
        std::ptrdiff_t bestGain = 0;
        const std::size_t limit = std::min(n_ - pos, kLongestLength);
        std::int32_t cand = head_[Hash(pos)];
        for (int steps = 0; cand >= 0 && steps < kChainSteps; ++steps, cand = prev_[static_cast<std::size_t>(cand)]) {
            const std::size_t c = static_cast<std::size_t>(cand);
            if (c >= pos) continue;
            const std::size_t offset = pos - c;
            if (offset > kWindow) break;
            if (best.length >= kMinMatch && best.length < limit && d_[c + best.length] != d_[pos + best.length])
                continue; // cannot be longer
            std::size_t length = 0;
            while (length < limit && d_[c + length] == d_[pos + length]) ++length;
            if (length < kMinMatch) continue;
            const Found f{length, offset};
            if (Gain(f) > bestGain) {
                best = f;
                bestGain = Gain(f);
                if (length >= kEnough || length == limit) break;
            }
        }
        return best;
    }

    void Literal(std::size_t from, std::size_t to) {
        std::size_t n = to - from;
        if (n == 0) return;
        if (out_.empty()) {
            if (n < 8) { // an opening run shorter than 8 needs the long form
                out_.push_back(0x20);
                out_.push_back(0);
                out_.push_back(0);
                out_.push_back(static_cast<std::uint8_t>(n));
            } else {
                LengthByte(n);
            }
        } else if (n <= 7) {
            out_[lastMatchByte_] |= static_cast<std::uint8_t>(n);
        } else {
            LengthByte(n);
        }
        static const auto kOrders = MakeOrders();
        std::size_t at = out_.size();
        out_.resize(at + n);
        for (std::size_t done = 0; done < n;) {
            std::size_t piece = std::min<std::size_t>(32, n - done);
            const auto& order = kOrders[piece];
            for (std::size_t i = 0; i < piece; ++i) out_[at + done + order[i]] = d_[from + done + i];
            done += piece;
        }
        lastMatchByte_ = SIZE_MAX;
    }

    // Run of 8 bytes or more: 0x00..0x0E for 8..22, else 0x0F and the rest in more bytes.
    void LengthByte(std::size_t n) {
        if (n < 0x17) {
            out_.push_back(static_cast<std::uint8_t>(n - 8));
            return;
        }
        out_.push_back(0x0F);
        std::size_t rest = n - 0x17;
        if (rest < 0xFF) {
            out_.push_back(static_cast<std::uint8_t>(rest));
            return;
        }
        out_.push_back(0xFF);
        rest -= 0xFF;
        for (;;) {
            std::size_t word = std::min<std::size_t>(rest, 0xFFFF);
            out_.push_back(static_cast<std::uint8_t>(word & 0xFF));
            out_.push_back(static_cast<std::uint8_t>(word >> 8));
            rest -= word;
            if (word < 0xFFFF) return;
        }
    }

    void Match(std::size_t length, std::size_t offset) {
        while (length >= kLongLength) { // the long form: 0x100 to 0x100FF bytes
            const std::size_t take = LongPiece(length);
            LongReference(take, offset);
            length -= take;
        }
        if (length > 0) Reference(length, offset);
    }

    void LongReference(std::size_t length, std::size_t offset) {
        const std::size_t rest = length - 0x100, o = offset - 1;
        out_.push_back(static_cast<std::uint8_t>(0x28 | (rest & 7)));
        out_.push_back(static_cast<std::uint8_t>(o & 0xFF));
        out_.push_back(static_cast<std::uint8_t>(o >> 8));
        out_.push_back(static_cast<std::uint8_t>((rest >> 3) & 0xFF));
        out_.push_back(static_cast<std::uint8_t>((rest >> 11) << 3));
        lastMatchByte_ = out_.size() - 1;
    }

    // One back reference; its last byte keeps the length of a short literal run that follows.
    void Reference(std::size_t length, std::size_t offset) {
        const bool afterMatch = lastMatchByte_ != SIZE_MAX;
        const std::size_t o = offset - 1;
        const std::size_t shortest = afterMatch ? 14 : 15; // opcode 0xF? means another thing after a reference
        if (length <= shortest && o < 0x200) {
            out_.push_back(static_cast<std::uint8_t>((length << 4) | (o & 0x0F)));
            out_.push_back(static_cast<std::uint8_t>((o >> 4) << 3));
        } else if (length <= 18 && o < 0x2000) {
            out_.push_back(static_cast<std::uint8_t>(0x10 | (length - 3)));
            out_.push_back(static_cast<std::uint8_t>(o & 0xFF));
            out_.push_back(static_cast<std::uint8_t>((o >> 8) << 3));
        } else if (length <= 0x32 && o < 0x1000) { // 19..50 bytes
            std::size_t extra = length - 0x13;
            out_.push_back(static_cast<std::uint8_t>((afterMatch ? 0xF0 : 0x00) | (extra & 0x0F)));
            out_.push_back(static_cast<std::uint8_t>(o & 0xFF));
            out_.push_back(static_cast<std::uint8_t>((extra & 0x10 ? 0x80 : 0) | ((o >> 8) << 3)));
        } else { // up to 0xFF bytes, 0xFFFF back: the offset as it is, not less one
            out_.push_back(static_cast<std::uint8_t>(0x20 | (length & 7)));
            out_.push_back(static_cast<std::uint8_t>(offset & 0xFF));
            out_.push_back(static_cast<std::uint8_t>(offset >> 8));
            out_.push_back(static_cast<std::uint8_t>(length & 0xF8));
        }
        lastMatchByte_ = out_.size() - 1;
    }
};

} // namespace

const std::array<std::uint8_t, 32>& LiteralOrder(std::size_t n) {
    static const auto kOrders = MakeOrders();
    return kOrders[n];
}

std::vector<std::uint8_t> CompressR2007(const std::uint8_t* data, std::size_t size) {
    return Packer(data, size).Run();
}

} // namespace vendrix::cadengine::dwg
