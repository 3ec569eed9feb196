// UTF-8 to the code page of DXF text.
#include "cadengine/dxf_text.h"

#include <cstdint>
#include <cstdio>

namespace vendrix::cadengine {

namespace {

// Code points that Windows-1252 keeps in 0x80..0x9F.
int Cp1252High(std::uint32_t cp) {
    static const std::uint16_t table[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // Zero entries are skipped, so nothing maps to them. A match gives the byte 0x80 plus its
    // index, and no match gives -1.
    for (int i = 0; i < 32; ++i)
        if (table[i] != 0 && table[i] == cp) return 0x80 + i;
    return -1;
}

// Next code point of a UTF-8 string; malformed input gives U+FFFD and moves one byte on.
std::uint32_t NextCodePoint(const std::string& s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte sets the count of continuation bytes: 0xxxxxxx none, 110xxxxx one, 1110xxxx
    // two and 11110xxx three. Any other lead byte is treated as malformed.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence that would run past the end of the string counts as malformed and moves on by one
    // byte only.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits: 0x3F >> 1 = 0x1F for two-byte sequences, 0x0F
    // for three and 0x07 for four.
    std::uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + static_cast<std::size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

} // namespace

std::string Utf8ToDxfCp1252(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t cp = NextCodePoint(utf8, i);
        // Control characters become blanks, so no line break inside a value can split a group
        // value across lines.
        if (cp < 0x20) {
            out += ' ';
        } else if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
        } else if (int b = Cp1252High(cp); b >= 0) {
            out += static_cast<char>(b);
        } else {
            char buf[16];
            // Code points above U+FFFF do not fit in four hex digits and are written as \U+FFFD.
            // U+4E2D, for example, becomes the seven bytes \U+4E2D.
            std::snprintf(buf, sizeof buf, "\\U+%04X", static_cast<unsigned>(cp > 0xFFFF ? 0xFFFD : cp));
            out += buf;
        }
    }
    return out;
}

} // namespace vendrix::cadengine
