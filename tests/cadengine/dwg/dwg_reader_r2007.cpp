// The 2007 container for the test reader: the Reed-Solomon coded file header with its 64-bit
// CRCs and check values, the page map and section map (system pages, their data repeated), the
// data pages with checksums and CRCs, the padding between them and the file header's copy.
// Every code word is checked through its syndromes, so any changed byte shows.
#include "dwg_reader.h"
#include "reader_support.h"

#include "cadengine/dwg/r2007_checks.h"
#include "cadengine/dwg/r2007_compressor.h"

#include <array>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>

namespace vendrix::cadengine::dwg::testing {

namespace {

// Rounds `n` up to a multiple of `to`; RoundUp(33, 8) is 40.
std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// A code word of GF(256) with the given field polynomial is valid when the polynomial with the
// data bytes as coefficients of x^(255-k).. and the parity as those of x^0.. vanishes at
// alpha^1 .. alpha^(255-k).
class Syndromes {
public:
    // Fills exp_[i] with alpha^i by repeated doubling, reducing by `poly` whenever bit 8 is set,
    // and log_ with its inverse. log_[0] is left at 0 but is never used because Valid skips zero
    // coefficients.
    Syndromes(unsigned poly, int k) : k_(k) {
        unsigned v = 1;
        for (int i = 0; i < 255; ++i) {
            exp_[i] = static_cast<std::uint8_t>(v);
            log_[v] = i;
            v <<= 1;
            if (v & 0x100) v ^= poly;
        }
    }
    // Evaluates the word at each alpha^r using logs: a coefficient c at degree d adds c *
    // alpha^(r*d). The word is valid only if all 255-k syndromes are zero, and the first nonzero
    // one returns false. `stride` is the distance between successive bytes of the word.
    bool Valid(const std::uint8_t* word, std::size_t stride) const {
        for (int r = 1; r <= 255 - k_; ++r) {
            std::uint8_t s = 0;
            for (int j = 0; j < 255; ++j) {
                std::uint8_t c = word[static_cast<std::size_t>(j) * stride];
                int degree = j < k_ ? j + 255 - k_ : j - k_;
                if (c) s ^= exp_[(log_[c] + r * degree) % 255];
            }
            if (s) return false;
        }
        return true;
    }
    int k() const { return k_; }

private:
    int k_;
    std::array<std::uint8_t, 255> exp_{};
    std::array<int, 256> log_{};
};

// Function-local statics build each table once, on first use. The system code keeps 239 data bytes
// and 16 parity bytes per word, the data code 251 and 4.
const Syndromes& SystemCode() {
    static const Syndromes s(0x169, 239);
    return s;
}
const Syndromes& DataCode() {
    static const Syndromes s(0x11D, 251);
    return s;
}

// Checks `blocks` interleaved code words at `at` (byte j of word b at j*blocks + b) and returns
// their data bytes in order.
std::vector<std::uint8_t> Decode(const std::vector<std::uint8_t>& f, std::size_t at, std::size_t blocks,
                                 const Syndromes& code, const std::string& what) {
    // With 3 blocks, word 0 takes bytes at, at+3, at+6, ... Only the first k bytes of each word
    // are returned, so the parity is dropped.
    Require(at + 255 * blocks <= f.size(), what + ": past the end of the file");
    const std::size_t k = static_cast<std::size_t>(code.k());
    std::vector<std::uint8_t> data(blocks * k);
    std::uint8_t word[255];
    for (std::size_t b = 0; b < blocks; ++b) {
        for (std::size_t j = 0; j < 255; ++j) word[j] = f[at + j * blocks + b];
        Require(code.Valid(word, 1), what + ": Reed-Solomon code word " + std::to_string(b));
        std::copy(word, word + k, data.begin() + static_cast<std::ptrdiff_t>(b * k));
    }
    return data;
}

// Rebuilds bytes from alternating literal runs and back references. Literals arrive in pieces of
// up to 32 bytes with their order permuted, and each reference's last byte carries the count of
// the literal run after it in its low three bits.
class Unpacker {
public:
    Unpacker(const std::uint8_t* s, std::size_t n, std::size_t expected) : s_(s), n_(n) { out_.reserve(expected); }

    // A first byte with high nibble 2 starts a header. The two bytes after it are skipped, and the
    // low three bits of the next byte are the first literal count. Otherwise the first byte itself
    // gives the first run through LiteralLength.
    std::vector<std::uint8_t> Run() {
        std::uint8_t op = Byte();
        std::size_t literal = 0;
        if ((op >> 4) == 2) {
            pos_ += 2;
            literal = Byte() & 7;
        }
        while (pos_ < n_) {
            if (literal == 0) literal = LiteralLength(op);
            Literal(literal);
            literal = 0;
            if (pos_ >= n_) break;
            op = Byte();
            // After a reference with no literal count, a byte with high nibble 0 is a literal
            // length and sends control back to the outer loop. A byte with high nibble 0xF is cut
            // to its low nibble and then decoded as a type-0 reference.
            for (;;) {
                Reference(op);
                literal = op & 7;
                if (literal != 0 || pos_ >= n_) break;
                op = Byte();
                if ((op >> 4) == 0) break;
                if ((op >> 4) == 0x0F) op &= 0x0F;
            }
        }
        // The buffer is moved out, so Run is meant to be called once.
        return std::move(out_);
    }

private:
    const std::uint8_t* s_;
    std::size_t n_, pos_ = 0;
    std::vector<std::uint8_t> out_;

    std::uint8_t Byte() {
        Require(pos_ < n_, "compressed data: past the end");
        return s_[pos_++];
    }
    // `op` is at most 0x0F here, giving 8..0x17 literals. 0x0F means more follow: one byte is
    // added, and if that byte is 0xFF, 16-bit little-endian words are added while each equals
    // 0xFFFF. For example 0F 10 gives 0x27.
    std::size_t LiteralLength(std::uint8_t op) {
        std::size_t n = op + 8u;
        if (n == 0x17) {
            std::size_t more = Byte();
            n += more;
            if (more == 0xFF) {
                do {
                    more = Byte();
                    more |= static_cast<std::size_t>(Byte()) << 8;
                    n += more;
                } while (more == 0xFFFF);
            }
        }
        return n;
    }
    void Literal(std::size_t n) {
        Require(pos_ + n <= n_, "compressed data: literal past the end");
        for (std::size_t done = 0; done < n;) {
            // A 40-byte literal is taken as a 32-byte piece and an 8-byte piece. Output byte i of
            // a piece is input byte order[i] of the same piece.
            std::size_t piece = std::min<std::size_t>(32, n - done);
            const auto& order = LiteralOrder(piece);
            for (std::size_t i = 0; i < piece; ++i) out_.push_back(s_[pos_ + done + order[i]]);
            done += piece;
        }
        pos_ += n;
    }
    // A back reference; `op` ends as the byte whose low bits give the next literal run.
    void Reference(std::uint8_t& op) {
        std::size_t length = 0, offset = 0;
        // The high nibble picks the layout. For example, op 0x05 followed by 0x20 and 0x88 gives
        // length 0x13+5+0x10 = 0x28 (bit 7 of 0x88 adds 0x10), offset 0x20 + (0x08 << 5) + 1 =
        // 0x121, and no literals after.
        switch (op >> 4) {
        case 0:
            length = (op & 0x0F) + 0x13u;
            offset = Byte();
            op = Byte();
            length += (op >> 3) & 0x10;
            offset += ((op & 0x78u) << 5) + 1;
            break;
        case 1:
            length = (op & 0x0F) + 3u;
            offset = Byte();
            op = Byte();
            offset += ((op & 0xF8u) << 5) + 1;
            break;
        // Type 2 carries a 16-bit offset. With bit 3 set the offset gains 1, and the length grows
        // by a byte shifted left 3, the next byte's high five bits shifted left 8, and 0x100.
        case 2:
            offset = Byte();
            offset |= static_cast<std::size_t>(Byte()) << 8;
            length = op & 7;
            if ((op & 8) == 0) {
                op = Byte();
                length += op & 0xF8;
            } else {
                ++offset;
                length += static_cast<std::size_t>(Byte()) << 3;
                op = Byte();
                length += ((op & 0xF8u) << 8) + 0x100;
            }
            break;
        // Types 3..15 use the high nibble as the length and build the offset from the low nibble
        // plus the next byte's high five bits shifted left 1.
        default:
            length = op >> 4;
            offset = op & 0x0F;
            op = Byte();
            offset += ((op & 0xF8u) << 1) + 1;
            break;
        }
        // Here the offset is the distance itself, so offset 1 repeats the last byte.
        Require(offset >= 1 && offset <= out_.size(), "compressed data: reference before the start");
        std::size_t from = out_.size() - offset;
        for (std::size_t k = 0; k < length; ++k) out_.push_back(out_[from + k]);
    }
};

// Code words without interleaving: `n` bytes of data, then the parity of each word. The last
// word is filled up with padding that the file does not hold.
std::vector<std::uint8_t> DecodeInPlace(const std::vector<std::uint8_t>& f, std::size_t at, std::size_t n,
                                        const R2007Random& random, const std::string& what) {
    // Example: n = 300 gives 2 words. Word 1 holds 49 file bytes and 202 padding bytes counted
    // from the start of the padding table, and the parities sit at at+300 and at+304.
    const std::size_t blocks = (n + 250) / 251;
    Require(at + n + 4 * blocks <= f.size(), what + ": past the end of the file");
    std::uint8_t word[255];
    for (std::size_t b = 0; b < blocks; ++b) {
        for (std::size_t j = 0; j < 251; ++j) {
            std::size_t i = b * 251 + j;
            word[j] = i < n ? f[at + i] : random.Padding()[(i - n) % random.Padding().size()];
        }
        std::copy(&f[at + n + 4 * b], &f[at + n + 4 * b] + 4, word + 251);
        Require(DataCode().Valid(word, 1), what + ": Reed-Solomon code word " + std::to_string(b));
    }
    return std::vector<std::uint8_t>(f.begin() + static_cast<std::ptrdiff_t>(at),
                                     f.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// The page's data as a reader of the given kind takes it.
std::vector<std::uint8_t> Unpacked(const std::uint8_t* data, std::size_t n, std::size_t unpacked, bool everyPage) {
    // A reader that does not unpack every page takes a page whose packed size reaches the unpacked
    // size as stored. Every other page is decompressed.
    if (!everyPage && n >= unpacked) return std::vector<std::uint8_t>(data, data + n);
    return Unpacker(data, n, unpacked).Run();
}

// The sections read by the readers that decompress every page.
bool ReadWhenEveryPageUnpacked(const std::string& name) {
    return name == "AcDb:Header" || name == "AcDb:Classes" || name == "AcDb:Handles" || name == "AcDb:AcDbObjects";
}

// The padding of a file: the random table's padding bytes from its start, over and over.
void RequirePadding(const std::vector<std::uint8_t>& f, std::size_t from, std::size_t to, const R2007Random& random,
                    const std::string& what) {
    // The pattern restarts at `from`, so byte from+k must equal pad[k mod pad size].
    Require(to <= f.size(), what + ": padding past the end");
    const auto& pad = random.Padding();
    for (std::size_t k = from; k < to; ++k)
        Require(f[k] == pad[(k - from) % pad.size()], what + ": padding byte " + std::to_string(k - from));
}

// The field order matters because call sites fill it by aggregate initialization: packed size,
// unpacked size, repeat count, then the CRCs of the packed and unpacked data.
struct SystemPageInfo {
    std::size_t packed, unpacked, repeats;
    std::uint64_t crcPacked, crcUnpacked;
};

// The plain data before the file header holds the addresses of these sections' first pages.
const std::pair<std::size_t, const char*> kSectionAddresses[] = {
    {0x0D, "AcDb:Preview"}, {0x20, "AcDb:SummaryInfo"}, {0x2C, "AcDb:AppInfo"}};

class ContainerReader {
public:
    ContainerReader(const std::vector<std::uint8_t>& f, R2007Pages pages)
        : f_(f), everyPage_(pages == R2007Pages::EveryPageUnpacked) {}
    R2004Sections Run();

private:
    const std::vector<std::uint8_t>& f_;
    const bool everyPage_;
    R2004Sections r_;
    std::vector<std::uint8_t> h_; // the 0x110 bytes of the file header
    std::uint64_t sequence_ = 0;  // the random value of its checking sequence
    std::map<std::string, std::size_t> firstPage_; // address of each section's first page
    std::map<std::uint64_t, std::pair<std::size_t, std::size_t>> pages_; // id -> address, size
    std::map<std::uint64_t, int> used_;  // pages of the sections, by id: how often each is named
    std::set<std::string> named_;        // the sections read so far
    // Reads the 8-byte little-endian field at offset `at` of the decoded file header.
    std::uint64_t H(std::size_t at) const { return Le(&h_[at], 8); }

    void PlainData();
    std::vector<std::uint8_t> FileHeader(std::size_t at, std::uint64_t& randomSeed);
    void CheckValues(std::uint64_t randomSeed);
    void FileHeaderFields();
    std::vector<std::uint8_t> SystemPage(std::size_t at, std::size_t size, const SystemPageInfo& info,
                                         const R2007Random& random, const std::string& what);
    void PageMap(const R2007Random& random);
    std::vector<std::uint8_t> SectionMap(const R2007Random& random);
    // One entry of the section map from `p`: the section's name and its pages, read whole.
    void Section(const std::vector<std::uint8_t>& sm, std::size_t& p, const R2007Random& random);
    // One page of a section, `v` being the section's entry, appended to `data`; returns its id.
    std::uint64_t SectionPage(const std::vector<std::uint8_t>& sm, std::size_t& p, const std::uint64_t (&v)[8],
                              const std::string& what, const std::string& name, const R2007Random& random,
                              std::vector<std::uint8_t>& data);
};

// Three interleaved system words give 717 bytes. They hold the checking sequence's CRC at 0, the
// random value at 8, the data CRC at 16 and a signed size at 24. A positive size means the data is
// compressed, a negative one that it is stored with that magnitude.
std::vector<std::uint8_t> ContainerReader::FileHeader(std::size_t at, std::uint64_t& randomSeed) {
    std::vector<std::uint8_t> pre = Decode(f_, at, 3, SystemCode(), "file header");
    const std::uint64_t packedSize = Le(&pre[24], 8);
    const bool packed = static_cast<std::int64_t>(packedSize) > 0;
    const std::size_t n = packed ? packedSize : static_cast<std::size_t>(-static_cast<std::int64_t>(packedSize));
    Require(n > 0 && 32 + n <= pre.size(), "file header: data size");
    const std::uint8_t* data = &pre[32];
    Require(HeaderCrc(data, n) == Le(&pre[16], 8), "file header: CRC of its data");
    ++r_.checksVerified;
    std::uint8_t seq[16];
    const std::uint64_t v1 = Le(&pre[8], 8), v2 = Rotate64(v1, v1);
    sequence_ = v1;
    // The 16-byte checking sequence is v1, then v1 rotated by itself, both little-endian.
    for (int i = 0; i < 16; ++i) seq[i] = static_cast<std::uint8_t>((i < 8 ? v1 : v2) >> (8 * (i % 8)));
    Require(Crc64Normal(Crc64Seed1(0, 16), seq, 16) == Le(&pre[0], 8), "file header: checking sequence CRC");
    ++r_.checksVerified;
    // The block is repeated as often as the code words hold.
    const std::size_t block = RoundUp(32 + n, 8);
    Require(pre.size() / block >= 1, "file header: block");
    for (std::size_t r = 1; r < pre.size() / block; ++r)
        Require(std::memcmp(&pre[0], &pre[r * block], block) == 0, "file header: copy differs");
    std::vector<std::uint8_t> fields = packed ? Unpacker(data, n, 0x110).Run() : std::vector<std::uint8_t>(data, data + n);
    Require(fields.size() == 0x110, "file header: " + std::to_string(fields.size()) + " bytes unpacked");
    std::vector<std::uint8_t> zeroed = fields;
    // The CRC at 0x108 covers the fields with that CRC zeroed; 0x100 holds the seed of the random
    // table.
    std::memset(&zeroed[0x108], 0, 8);
    Require(HeaderCrc(zeroed.data(), 0x110) == Le(&fields[0x108], 8), "file header: CRC");
    ++r_.checksVerified;
    randomSeed = Le(&fields[0x100], 8);
    return fields;
}

std::vector<std::uint8_t> ContainerReader::SystemPage(std::size_t at, std::size_t size, const SystemPageInfo& info,
                                                      const R2007Random& random, const std::string& what) {
    const std::size_t aligned = RoundUp(info.packed, 8);
    Require(info.packed > 0 && info.unpacked > 0, what + ": sizes");
    // The repeat count must be how many aligned copies fit in the data bytes of the page's whole
    // words. For a 0x400-byte page and aligned size 72, that is 1024/255 = 4 words, 956 bytes and
    // 13 copies; they need 4 words, and the last 4 bytes are padding.
    Require(info.repeats == size / 255 * 239 / aligned, what + ": repeat count");
    const std::size_t blocks = (aligned * info.repeats + 238) / 239;
    std::vector<std::uint8_t> pre = Decode(f_, at, blocks, SystemCode(), what);
    RequirePadding(f_, at + 255 * blocks, at + size, random, what);
    for (std::size_t r = 1; r < info.repeats; ++r)
        Require(std::memcmp(&pre[0], &pre[r * aligned], aligned) == 0, what + ": copy differs");
    for (std::size_t k = info.packed; k < aligned; ++k) Require(pre[k] == 0, what + ": alignment bytes");
    Require(PageCrc(pre.data(), info.packed) == info.crcPacked, what + ": CRC of the packed data");
    ++r_.checksVerified;
    // Only the first copy is unpacked; the others were checked to match it byte for byte.
    std::vector<std::uint8_t> data = Unpacked(pre.data(), info.packed, info.unpacked, everyPage_);
    Require(data.size() == info.unpacked, what + ": unpacked size");
    Require(PageCrc(data.data(), data.size()) == info.crcUnpacked, what + ": CRC");
    ++r_.checksVerified;
    return data;
}

// The order matters. The file header yields the seed that builds `random`, the page map fills
// `pages_` before the section map is located, and the sections fill `used_` and `firstPage_` that
// the final checks read. Any failed Require becomes `r_.error`.
R2004Sections ContainerReader::Run() {
    try {
        Require(f_.size() >= 0x880, "file too short");
        PlainData();
        std::uint64_t randomSeed = 0;
        h_ = FileHeader(0x80, randomSeed);
        R2007Random random(randomSeed);
        // The three header words end at 0x80+765; padding fills the rest up to the check values at
        // 0x80+0x3D8.
        RequirePadding(f_, 0x80 + 3 * 255, 0x80 + 0x3D8, random, "file header");
        CheckValues(randomSeed);
        FileHeaderFields();
        PageMap(random);
        std::vector<std::uint8_t> sm = SectionMap(random);
        std::size_t p = 0, count = 0;
        // Each Section call advances `p` past its entry, name and page entries, until the map is
        // used up.
        for (; p < sm.size(); ++count) Section(sm, p, random);
        Require(count == H(0xA0), "section map: section count");
        for (const auto& [at, name] : kSectionAddresses)
            Require(firstPage_.count(name) && Le(&f_[at], 4) == firstPage_[name], std::string("address of ") + name);
        // Every page belongs to the maps or to one section.
        for (const auto& [id, where] : pages_) {
            // The four maps are the page map and section map with their copies; every other page
            // must have been claimed by a section.
            bool isMap = id == H(0x40) || id == H(0x30) || id == H(0xC0) || id == H(0xB8);
            Require(isMap || used_.count(id), "page " + std::to_string(id) + " belongs to no section");
        }
    } catch (const std::exception& e) {
        r_.error = e.what();
    }
    return r_;
}

// Plain data: version, code page, the fixed values the writer puts there and the addresses of
// the preview, summary and application sections (checked at the end).
void ContainerReader::PlainData() {
    // All bytes not set here must be zero.
    std::uint8_t meta[0x80] = {'A', 'C', '1', '0', '2', '1'};
    meta[0x0C] = 3;
    meta[0x11] = 0x1B;
    meta[0x13] = 30;
    meta[0x28] = 0x80;
    std::uint8_t found[0x80];
    std::memcpy(found, f_.data(), 0x80);
    // The address fields are zeroed in the copy so any value passes here; they are compared after
    // the sections are read.
    for (const auto& [at, name] : kSectionAddresses) std::memset(found + at, 0, 4);
    Require(std::memcmp(found, meta, 0x80) == 0, "file data before the file header");
}

// Check values: CRCs of two random values, then the encoded CRC seed.
void ContainerReader::CheckValues(std::uint64_t randomSeed) {
    const std::uint8_t* check = &f_[0x80 + 0x3D8];
    // The check area holds the two check CRCs, two random values and an encoded zero; the first
    // two slots of `expected` are not used.
    std::uint64_t expected[5] = {0, 0, Le(check + 16, 8), Le(check + 24, 8), Le(check + 32, 8)};
    {
        // Replays the random values the writer draws, in its order.
        R2007Random replay(randomSeed);
        // The operands of && are evaluated left to right, so the values are drawn in sequence: two
        // encoded zeros, two raw values and an encoded zero, one more encoded zero, then the
        // checking sequence.
        Require(H(0xE0) == replay.Encode(0) && H(0x20) == replay.Encode(0), "file header: map CRC seeds");
        Require(expected[2] == replay.Next() && expected[3] == replay.Next() && expected[4] == replay.Encode(0),
                "file header: check values");
        Require(H(0xF8) == replay.Encode(0), "file header: encoded CRC seed");
        Require(sequence_ == replay.Next(), "file header: checking sequence");
    }
    std::uint64_t normal = 0, mirrored = 0;
    R2007CheckCrcs(expected[2], expected[3], normal, mirrored);
    Require(normal == Le(check, 8) && mirrored == Le(check + 8, 8), "file header: check CRCs");
    r_.checksVerified += 2;
}

// The fixed fields of the file header, the file size and the copy of the header at the end.
void ContainerReader::FileHeaderFields() {
    // Each pair is a header offset and the value required there.
    const std::uint64_t fixed[][2] = {{0x00, 0x70}, {0x38, 0}, {0x70, 0x20}, {0x78, 0x40}, {0x88, 0xF800},
                                      {0x90, 4},    {0x98, 1}, {0xE8, 0x60100}, {0xF0, 0}};
    for (const auto& [at, value] : fixed) Require(H(at) == value, "file header: field at " + std::to_string(at));
    for (std::size_t at : {0x20u, 0xE0u, 0xF8u}) Require(R2007Random::Decode(H(at)) == 0, "file header: CRC seed");
    Require(H(0x08) == f_.size(), "file header: file size");
    const std::size_t pagesEnd = 0x480 + H(0x48);
    // H(0x48) is the length of all pages from 0x480, so 0x1000 bytes of pages give a file of
    // 0x1880 bytes with the 0x400-byte copy last.
    Require(pagesEnd + 0x400 == f_.size(), "file header: its copy is not at the end");
    Require(std::memcmp(&f_[0x80], &f_[pagesEnd], 0x400) == 0, "file header: the copy at the end differs");
}

// Page map: sizes of every page in file order, from 0x480.
void ContainerReader::PageMap(const R2007Random& random) {
    const std::size_t pagesEnd = 0x480 + H(0x48);
    const std::size_t pmSize = H(0x28); // the copy follows the map at once
    // The page map's sizes and CRCs come from header fields 0x50, 0x58, 0x18, 0x10 and 0x80, in
    // the SystemPageInfo order.
    std::vector<std::uint8_t> pm =
        SystemPage(0x480 + H(0x38), pmSize, {H(0x50), H(0x58), H(0x18), H(0x10), H(0x80)}, random, "page map");
    Require(pm.size() % 16 == 0 && pm.size() / 16 == H(0x60), "page map: page count");
    std::size_t address = 0x480;
    std::uint64_t maxId = 0;
    // Each 16-byte entry gives a size, a multiple of 0x20, then an id. Addresses follow from the
    // sizes in order, and an id seen twice is an error.
    for (std::size_t k = 0; k < pm.size(); k += 16) {
        std::size_t size = Le(&pm[k], 8);
        std::uint64_t id = Le(&pm[k + 8], 8);
        Require(size > 0 && size % 0x20 == 0, "page map: page size");
        Require(pages_.emplace(id, std::make_pair(address, size)).second, "page map: page id twice");
        maxId = std::max(maxId, id);
        address += size;
    }
    Require(address == pagesEnd, "page map: pages do not fill the file");
    Require(maxId == H(0x68), "page map: largest page id");
    // The header's page map id must name a page at the map's address with the map's size, and its
    // copy's id the page right after it.
    Require(pages_.count(H(0x40)) && pages_[H(0x40)].first == 0x480 + H(0x38) && pages_[H(0x40)].second == pmSize,
            "page map: its own page");
    Require(pages_.count(H(0x30)) && pages_[H(0x30)].first == 0x480 + H(0x28) && pages_[H(0x30)].second == pmSize,
            "page map: its copy");
    Require(std::memcmp(&f_[0x480 + H(0x38)], &f_[0x480 + H(0x28)], pmSize) == 0, "page map: the copy differs");
}

std::vector<std::uint8_t> ContainerReader::SectionMap(const R2007Random& random) {
    Require(pages_.count(H(0xC0)) && pages_.count(H(0xB8)), "section map: no page");
    const auto [smAt, smSize] = pages_[H(0xC0)];
    std::vector<std::uint8_t> sm =
        SystemPage(smAt, smSize, {H(0xB0), H(0xC8), H(0xD8), H(0xD0), H(0xA8)}, random, "section map");
    Require(pages_[H(0xB8)].second == smSize && std::memcmp(&f_[smAt], &f_[pages_[H(0xB8)].first], smSize) == 0,
            "section map: the copy differs");
    return sm;
}

void ContainerReader::Section(const std::vector<std::uint8_t>& sm, std::size_t& p, const R2007Random& random) {
    Require(p + 64 <= sm.size(), "section map: entry past the end");
    std::uint64_t v[8];
    // Eight 8-byte values: 0 is the data size, 1 the page size, 4 the name's byte count, 6 the
    // coding (4 for interleaved words, 1 for words in place) and 7 the page count. Values 2 and 5
    // must be zero.
    for (int i = 0; i < 8; ++i) v[i] = Le(&sm[p + 8 * i], 8);
    p += 64;
    const std::size_t dataSize = v[0], nameBytes = v[4], pageCount = v[7];
    Require(v[2] == 0 && v[5] == 0 && (v[6] == 4 || v[6] == 1), "section map: encryption or coding");
    Require(nameBytes % 2 == 0 && p + nameBytes <= sm.size(), "section map: name");
    std::string name;
    // The name is UTF-16LE limited to nonzero single-byte characters, and the count includes a
    // two-byte terminator. "AcDb:Header" takes 24 bytes.
    for (std::size_t i = 0; i + 2 < nameBytes; i += 2) {
        Require(sm[p + i + 1] == 0 && sm[p + i] != 0, "section map: name character");
        name.push_back(static_cast<char>(sm[p + i]));
    }
    if (nameBytes) Require(sm[p + nameBytes - 2] == 0 && sm[p + nameBytes - 1] == 0, "section map: name end");
    p += nameBytes;
    std::vector<std::uint8_t> data;
    std::uint64_t firstId = 0;
    for (std::size_t k = 0; k < pageCount; ++k) {
        const std::uint64_t id = SectionPage(sm, p, v, name + " page " + std::to_string(k), name, random, data);
        if (k == 0) firstId = id;
    }
    Require(data.size() == dataSize, name + ": size");
    // A section with an empty name is still read and checked but not kept. A reader that unpacks
    // every page keeps only the four listed sections.
    if (!name.empty()) {
        Require(!named_.count(name), "section map: " + name + " twice");
        named_.insert(name);
        if (!everyPage_ || ReadWhenEveryPageUnpacked(name)) r_.sections[name] = std::move(data);
        if (pageCount) firstPage_[name] = pages_[firstId].first;
    }
}

std::uint64_t ContainerReader::SectionPage(const std::vector<std::uint8_t>& sm, std::size_t& p,
                                           const std::uint64_t (&v)[8], const std::string& what,
                                           const std::string& name, const R2007Random& random,
                                           std::vector<std::uint8_t>& data) {
    const std::size_t pageSize = v[1];
    Require(p + 56 <= sm.size(), "section map: page past the end");
    std::uint64_t q[7];
    for (int i = 0; i < 7; ++i) q[i] = Le(&sm[p + 8 * i], 8);
    p += 56;
    const std::size_t unpacked = q[3], packed = q[4];
    // Pages must come in order with no gaps, since each offset must equal the bytes gathered so
    // far. Both size fields must agree and stay within the section's page size.
    Require(q[0] == data.size() && q[1] == unpacked && unpacked <= pageSize, what + ": offset or size");
    Require(packed > 0 && (v[6] == 4 ? packed <= unpacked : packed == unpacked), what + ": packed size");
    // `used_` counts uses of the id, so a page named by two entries fails.
    Require(pages_.count(q[2]) && ++used_[q[2]] == 1, what + ": page id");
    const auto [at, size] = pages_[q[2]];
    // Example: packed 501 gives aligned 504 and 3 words of 251 data bytes. Under coding 4 the page
    // must then be RoundUp(765, 0x20) = 768 bytes.
    const std::size_t aligned = RoundUp(packed, 8), blocks = (aligned + 250) / 251;
    std::vector<std::uint8_t> pre;
    if (v[6] == 4) {
        Require(size == RoundUp(blocks * 255, 0x20), what + ": page size");
        pre = Decode(f_, at, blocks, DataCode(), what);
        RequirePadding(f_, at + blocks * 255, at + size, random, what);
    } else {
        // Under coding 1 the required size comes from the section's full page size, not from this
        // page's data.
        Require(size == RoundUp(pageSize + 4 * ((pageSize + 250) / 251), 0x20), what + ": page size");
        pre = DecodeInPlace(f_, at, aligned, random, what);
        RequirePadding(f_, at + aligned + 4 * blocks, at + size, random, what);
    }
    for (std::size_t i = packed; i < aligned; ++i) Require(pre[i] == 0, what + ": alignment bytes");
    Require(PageCrc(pre.data(), packed) == q[6], what + ": CRC");
    // Pages of the sections coded word after word (summary, preview, application) are
    // stored as they are, and every reader knows it.
    std::vector<std::uint8_t> page =
        v[6] == 4 ? Unpacked(pre.data(), packed, unpacked, everyPage_ && ReadWhenEveryPageUnpacked(name))
                  : std::vector<std::uint8_t>(pre.begin(), pre.begin() + packed);
    Require(page.size() == unpacked, what + ": unpacked size");
    // The checksum covers the unpacked bytes, while the CRC above covers the packed bytes without
    // alignment.
    Require(R2007PageChecksum(0, page.data(), page.size()) == q[5], what + ": checksum");
    r_.checksVerified += 2;
    data.insert(data.end(), page.begin(), page.end());
    return q[2];
}

} // namespace

// `expected` only reserves output space; the result's size is not checked here.
std::vector<std::uint8_t> UnpackR2007(const std::uint8_t* data, std::size_t size, std::size_t expected) {
    return Unpacker(data, size, expected).Run();
}

R2004Sections ReadR2007Container(const std::vector<std::uint8_t>& file, R2007Pages pages) {
    return ContainerReader(file, pages).Run();
}

} // namespace vendrix::cadengine::dwg::testing
