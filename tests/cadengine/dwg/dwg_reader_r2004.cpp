// The 2004 container for the test reader: encrypted file header and its CRC-32, page map and
// section map (system pages), data pages with their encrypted headers, checksums and LZ77 data.
#include "dwg_reader.h"
#include "reader_support.h"

#include "cadengine/dwg/checksums.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vendrix::cadengine::dwg::testing {

namespace {

// Rebuilds bytes from a stream where each back-reference opcode is followed by a literal run. The
// run's count comes from two low bits of the opcode or its offset byte; a zero count means a full
// length byte follows, and that byte may instead be the next opcode. Opcode 0x11 ends the stream.
class Unpacker {
public:
    Unpacker(const std::uint8_t* src, std::size_t n, std::size_t expected) : s_(src), n_(n) { out_.reserve(expected); }

    // The stream opens with a literal run. If LiteralLength meets a byte of 0x10 or more, it
    // stores that byte as the first opcode and the run is empty.
    std::vector<std::uint8_t> Run() {
        std::uint8_t opcode = 0;
        Literal(LiteralLength(opcode));
        // A nonzero first run leaves `opcode` at 0, so the opcode is the next byte.
        if (opcode == 0) opcode = Byte();
        while (opcode != 0x11) {
            std::size_t length = 0, offset = 0, literal = 0;
            // Example: opcode 0x5A gives length 5-1 = 4, offset (second << 2) | 2, and 2 literal
            // bytes after the copy.
            if (opcode >= 0x40) {
                length = (opcode >> 4) - 1;
                std::uint8_t second = Byte();
                offset = static_cast<std::size_t>((second << 2) | ((opcode >> 2) & 3));
                literal = opcode & 3;
            } else if (opcode >= 0x21) {
                // Opcodes 0x21..0x3F give lengths 3..33.
                length = opcode - 0x1E;
                offset = TwoByteOffset(literal);
            } else if (opcode == 0x20) {
                length = LongLength() + 0x21;
                offset = TwoByteOffset(literal);
            } else if (opcode >= 0x12) {
                // Opcodes 0x12..0x1F give lengths 4..17 and offsets from 0x3FFF up. 0x11 never
                // gets here because the loop stops on it.
                length = (opcode & 0x0F) + 2;
                offset = TwoByteOffset(literal) + 0x3FFF;
            } else if (opcode == 0x10) {
                length = LongLength() + 9;
                offset = TwoByteOffset(literal) + 0x3FFF;
            } else {
                // Opcode bytes 0x00..0x0F read inside the loop are rejected.
                Require(false, "compressed data: opcode " + std::to_string(opcode));
            }
            // The stored offset is the distance minus one, so offset 0 copies the last byte
            // written.
            Require(offset + 1 <= out_.size(), "compressed data: reference before the start");
            std::size_t from = out_.size() - offset - 1;
            // The copy goes one byte at a time and by index. A length larger than the distance
            // therefore repeats the recent bytes, and indices survive any reallocation by
            // push_back.
            for (std::size_t k = 0; k < length; ++k) out_.push_back(out_[from + k]);
            opcode = 0;
            // A reference with no literal count of its own is followed by a length byte, which may
            // turn out to be the next opcode instead.
            if (literal == 0) literal = LiteralLength(opcode);
            Literal(literal);
            if (opcode == 0) opcode = Byte();
        }
        // The end mark must be the last byte of the input; trailing bytes are an error.
        Require(pos_ == n_, "compressed data: bytes after the end mark");
        return out_;
    }

private:
    const std::uint8_t* s_;
    std::size_t n_;
    std::size_t pos_ = 0;
    std::vector<std::uint8_t> out_;

    std::uint8_t Byte() {
        Require(pos_ < n_, "compressed data: past the end");
        return s_[pos_++];
    }
    // Byte 0x01..0x0F gives 4..18 literals. A zero starts a long count: 0x0F, plus 0xFF for each
    // further zero, plus the closing byte, plus 3; for example 00 05 gives 23. Any other byte is
    // handed back as an opcode with a count of 0.
    std::size_t LiteralLength(std::uint8_t& opcode) {
        std::uint8_t b = Byte();
        if (b >= 0x01 && b <= 0x0F) return b + 3u;
        if (b == 0) {
            std::size_t total = 0x0F;
            while ((b = Byte()) == 0) total += 0xFF;
            return total + b + 3;
        }
        opcode = b;
        return 0;
    }
    // A nonzero byte is the value itself. Otherwise each zero adds 0xFF and the first nonzero byte
    // ends the value: 00 00 07 gives 0xFF + 0xFF + 7 = 0x205.
    std::size_t LongLength() {
        std::size_t total = 0;
        std::uint8_t b = Byte();
        if (b == 0) {
            total = 0xFF;
            while ((b = Byte()) == 0) total += 0xFF;
        }
        return total + b;
    }
    // The 14-bit offset takes six bits from `first` and eight from `second`. The two low bits of
    // `first` give the literal count after the copy.
    std::size_t TwoByteOffset(std::size_t& literal) {
        std::uint8_t first = Byte(), second = Byte();
        literal = first & 3;
        return static_cast<std::size_t>((first >> 2) | (second << 6));
    }
    void Literal(std::size_t n) {
        Require(pos_ + n <= n_, "compressed data: literal past the end");
        out_.insert(out_.end(), s_ + pos_, s_ + pos_ + n);
        pos_ += n;
    }
};

} // namespace

// `expected` only reserves output space; the unpacked size is not checked here.
std::vector<std::uint8_t> UnpackR2004(const std::uint8_t* data, std::size_t size, std::size_t expected) {
    return Unpacker(data, size, expected).Run();
}

namespace {

// Reads the container: file header, page map, section map, then every data page of every section.
class ContainerReader {
public:
    // Only a reference to `f` is kept, so the vector must outlive the reader.
    explicit ContainerReader(const std::vector<std::uint8_t>& f) : f_(f) {}
    R2004Sections Run();

private:
    const std::vector<std::uint8_t>& f_;
    // The result is filled as reading goes on. Sections read before a failure stay in it next to
    // `error`.
    R2004Sections r_;
    std::map<std::uint32_t, std::size_t> address_, length_; // of each page, by id
    std::size_t used_ = 0; // bytes of the last system page read

    void FileHeader(std::uint8_t (&h)[0x6C]);
    std::vector<std::uint8_t> SystemPage(std::size_t pageAt, std::uint32_t type);
    void PageMap(std::size_t pageMapAt, std::size_t secondHeader);
    void Padding(std::uint32_t id, std::size_t used);
    void PlainFileHeader();
    void Sections(const std::vector<std::uint8_t>& sm);
    // One data page of section `id`, unpacked into `data` at the offset its entry gives.
    void DataPage(const std::vector<std::uint8_t>& sm, std::size_t& p, std::uint32_t id, std::size_t size,
                  std::size_t maxPage, std::vector<std::uint8_t>& data);
};

// The steps run in a fixed order. The page map fills `address_` and `length_` before any page is
// looked up by id, and each SystemPage sets `used_` just before the Padding check of that page.
// Any failed Require is caught and becomes `r_.error`.
R2004Sections ContainerReader::Run() {
    try {
        Require(f_.size() >= 0x100, "file too short");
        std::uint8_t h[0x6C];
        FileHeader(h);
        // The page map's address in the header is relative to 0x100, where the pages begin.
        std::size_t pageMapAt = 0x100 + Le(h + 0x54, 8);
        std::uint32_t sectionMapId = static_cast<std::uint32_t>(Le(h + 0x5C, 4));
        std::size_t secondHeader = Le(h + 0x34, 8);
        // The second copy is compared with the still encrypted bytes at 0x80, not with the
        // decrypted `h`.
        Require(secondHeader + 0x80 <= f_.size() &&
                    std::memcmp(&f_[secondHeader], &f_[0x80], 0x80) == 0,
                "second copy of the file header");
        PageMap(pageMapAt, secondHeader);
        PlainFileHeader();
        // The id at 0x50 names the page map's own page. `used_` still holds the page map's byte
        // count because PlainFileHeader does not touch it.
        Padding(static_cast<std::uint32_t>(Le(h + 0x50, 4)), used_);
        Require(address_.count(sectionMapId), "section map page not in the page map");

        std::vector<std::uint8_t> sm = SystemPage(address_[sectionMapId], 0x4163003B);
        Padding(sectionMapId, used_);
        Sections(sm);
    } catch (const std::exception& e) {
        r_.error = e.what();
    }
    return r_;
}

// The encrypted file header, decrypted into `h`, with its CRC-32 checked.
void ContainerReader::FileHeader(std::uint8_t (&h)[0x6C]) {
    // Each header byte is XORed with bits 16..23 of a 32-bit sequence, stepped before every byte
    // and starting from 1.
    std::uint32_t seed = 1;
    for (int k = 0; k < 0x6C; ++k) {
        seed = seed * 0x343FD + 0x269EC3;
        h[k] = f_[0x80 + k] ^ static_cast<std::uint8_t>(seed >> 16);
    }
    // Twelve bytes are compared, so the literal's terminating NUL must also be present.
    Require(std::memcmp(h, "AcFssFcAJMB", 12) == 0, "file header: identifier");
    std::uint32_t crc = static_cast<std::uint32_t>(Le(h + 0x68, 4));
    // The CRC covers the header with its own field zeroed.
    std::memset(h + 0x68, 0, 4);
    Require(Crc32(0, h, 0x6C) == crc, "file header: CRC-32");
    ++r_.checksVerified;
}

// A system page has a 0x14-byte header of five 32-bit words: type, unpacked size, packed size,
// compression (must be 2) and checksum. The checksum covers the header with that word zeroed, then
// continues over the packed bytes. `used_` is set for the Padding check that follows.
std::vector<std::uint8_t> ContainerReader::SystemPage(std::size_t pageAt, std::uint32_t type) {
    Require(pageAt + 0x14 <= f_.size(), "system page past the end");
    const std::uint8_t* p = &f_[pageAt];
    Require(Le(p, 4) == type, "system page type");
    std::size_t size = Le(p + 4, 4), packed = Le(p + 8, 4);
    Require(Le(p + 12, 4) == 2, "system page compression");
    Require(pageAt + 0x14 + packed <= f_.size(), "system page data past the end");
    std::uint8_t head[0x14];
    std::memcpy(head, p, 0x14);
    std::memset(head + 0x10, 0, 4);
    std::uint32_t sum = PageChecksum(0, head, 0x14);
    sum = PageChecksum(sum, p + 0x14, packed);
    Require(sum == Le(p + 0x10, 4), "system page checksum");
    ++r_.checksVerified;
    std::vector<std::uint8_t> data = Unpacker(p + 0x14, packed, size).Run();
    Require(data.size() == size, "system page: unpacked size");
    used_ = 0x14 + packed;
    return data;
}

// Page map: ids and sizes, pages one after another from 0x100.
void ContainerReader::PageMap(std::size_t pageMapAt, std::size_t secondHeader) {
    // Each 8-byte entry gives a page id and its size. Pages follow one another, so page 1 of size
    // 0x100 and page 2 of size 0x400 lie at 0x100 and 0x200 and end at 0x600. Trailing bytes fewer
    // than 8 are ignored.
    std::vector<std::uint8_t> pm = SystemPage(pageMapAt, 0x41630E3B);
    std::size_t at = 0x100;
    for (std::size_t k = 0; k + 8 <= pm.size(); k += 8) {
        auto id = static_cast<std::int32_t>(Le(&pm[k], 4));
        std::size_t size = Le(&pm[k + 4], 4);
        Require(id > 0, "gaps in the page map");
        address_[static_cast<std::uint32_t>(id)] = at;
        length_[static_cast<std::uint32_t>(id)] = size;
        at += size;
    }
    Require(at == secondHeader, "pages do not end where the second header starts");
}

// What a page does not use is zero: every byte of the file is either checked or zero.
void ContainerReader::Padding(std::uint32_t id, std::size_t used) {
    // Bytes from `used` up to the page's length must all be zero.
    for (std::size_t k = address_[id] + used; k < address_[id] + length_[id]; ++k)
        Require(f_[k] == 0, "page padding not zero");
}

// The plain file header: no preview, no summary, written by 2004, code page 1252.
void ContainerReader::PlainFileHeader() {
    // Bytes 6..0x7F must be zero except the four fixed positions; bytes 0..5 are not looked at
    // here.
    for (std::size_t k = 6; k < 0x80; ++k) {
        std::uint8_t expect = k == 0x0C ? 3 : k == 0x11 ? 0x19 : k == 0x13 ? 30 : k == 0x28 ? 0x80 : 0;
        Require(f_[k] == expect, "plain file header byte " + std::to_string(k));
    }
}

// Every section of the section map, by name, from its data pages.
void ContainerReader::Sections(const std::vector<std::uint8_t>& sm) {
    // The map opens with a 20-byte header: the section count, then the values 2 and 0x7400. Each
    // section takes 96 bytes, and its 16-byte page entries follow it directly, which is why
    // DataPage advances `p`.
    std::size_t count = Le(&sm[0], 4);
    Require(Le(&sm[4], 4) == 2 && Le(&sm[8], 4) == 0x7400, "section map header");
    std::size_t p = 20;
    for (std::size_t s = 0; s < count; ++s) {
        Require(p + 96 <= sm.size(), "section map past the end");
        std::size_t size = Le(&sm[p], 8);
        std::size_t pages = Le(&sm[p + 8], 4);
        std::size_t maxPage = Le(&sm[p + 12], 4);
        Require(Le(&sm[p + 20], 4) == 2, "section not compressed");
        std::uint32_t id = static_cast<std::uint32_t>(Le(&sm[p + 24], 4));
        Require(Le(&sm[p + 28], 4) == 0, "section encrypted");
        // The name is read up to its NUL, starting 32 bytes into the entry.
        std::string name(reinterpret_cast<const char*>(&sm[p + 32]));
        p += 96;
        // Each page writes its part at its own offset into this buffer of the section's full size.
        // A later section with the same name replaces the earlier one.
        std::vector<std::uint8_t> data(size);
        for (std::size_t k = 0; k < pages; ++k) DataPage(sm, p, id, size, maxPage, data);
        r_.sections[name] = std::move(data);
    }
}

// Each page entry holds a page id, a packed size and an 8-byte offset into the section.
void ContainerReader::DataPage(const std::vector<std::uint8_t>& sm, std::size_t& p, std::uint32_t id,
                               std::size_t size, std::size_t maxPage, std::vector<std::uint8_t>& data) {
    Require(p + 16 <= sm.size(), "section map pages past the end");
    auto page = static_cast<std::uint32_t>(Le(&sm[p], 4));
    std::size_t packed = Le(&sm[p + 4], 4);
    std::size_t offset = Le(&sm[p + 8], 8);
    p += 16;
    Require(address_.count(page), "data page not in the page map");
    std::size_t pageAt = address_[page];
    Require(pageAt + 0x20 + packed <= f_.size(), "data page past the end");
    std::uint8_t head[0x20];
    // The page header is decrypted one 32-bit word at a time, with a mask that depends on the
    // page's file address truncated to 32 bits.
    auto mask = static_cast<std::uint32_t>(0x4164536B ^ pageAt);
    for (int w = 0; w < 0x20; w += 4) {
        auto v = static_cast<std::uint32_t>(Le(&f_[pageAt + w], 4)) ^ mask;
        for (int b = 0; b < 4; ++b) head[w + b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
    Require(Le(head, 4) == 0x4163043B, "data page type");
    Require(Le(head + 4, 4) == id, "data page of another section");
    Require(Le(head + 8, 4) == packed, "data page size");
    Require(Le(head + 16, 4) == offset, "data page offset");
    const std::uint8_t* body = &f_[pageAt + 0x20];
    // The data checksum is computed first because it seeds the header checksum. The header
    // checksum covers the decrypted header with its own field zeroed.
    std::uint32_t dataSum = PageChecksum(0, body, packed);
    Require(dataSum == Le(head + 0x18, 4), "data page checksum");
    std::uint32_t headSum = static_cast<std::uint32_t>(Le(head + 0x14, 4));
    std::memset(head + 0x14, 0, 4);
    Require(PageChecksum(dataSum, head, 0x20) == headSum, "data page header checksum");
    r_.checksVerified += 2;
    Padding(page, 0x20 + packed);
    // Every page unpacks to the full page size except the last. For example, size 0x9000, maxPage
    // 0x7400 and offset 0x7400 give 0x1C00.
    std::size_t expect = std::min(maxPage, size - offset);
    std::vector<std::uint8_t> part = Unpacker(body, packed, expect).Run();
    Require(part.size() == expect, "data page: unpacked size");
    std::copy(part.begin(), part.end(), data.begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace

R2004Sections ReadR2004Container(const std::vector<std::uint8_t>& f) { return ContainerReader(f).Run(); }

} // namespace vendrix::cadengine::dwg::testing
