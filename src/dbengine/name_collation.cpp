#include "dbengine/name_collation.h"

#include "base/nomes.h"

#include <sqlite3.h>

namespace vendrix::db {

namespace {
// Base letter of the Latin-1 supplement letters U+00C0..U+00FF (0 where there is none).
char BaseLetter(unsigned cp) {
    static const char* const map =
        "aaaaaaaceeeeiiii"  // C0-CF
        "dnooooo\0ouuuuyts" // D0-DF (D7 multiplication sign, DE thorn, DF sharp s)
        "aaaaaaaceeeeiiii"  // E0-EF
        "dnooooo\0ouuuuyty";// F0-FF
    if (cp < 0xC0 || cp > 0xFF) return 0;
    return map[cp - 0xC0];
}

unsigned char Lower(unsigned char c) { return static_cast<unsigned char>(MinusculaAscii(static_cast<char>(c))); }

// The folded bytes of the character at `i` (at most 4), advancing `i` past it. A byte that starts no
// character stays as it is; a character cut short by the end of the text keeps what is left of it.
std::size_t FoldNext(std::string_view s, std::size_t& i, char (&out)[4]) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        out[0] = static_cast<char>(Lower(c));
        ++i;
        return 1;
    }
    unsigned cp = 0;
    std::size_t n = 0;
    if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; n = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; n = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; n = 4; }
    else {
        out[0] = static_cast<char>(c);
        ++i;
        return 1;
    }
    if (i + n > s.size()) n = s.size() - i;
    else {
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        if (char b = BaseLetter(cp)) {
            out[0] = b;
            i += n;
            return 1;
        }
    }
    for (std::size_t k = 0; k < n; ++k) out[k] = s[i + k];
    i += n;
    return n;
}

// The folded text of a name read byte by byte, folding each character once, when it is reached.
class FoldedBytes {
public:
    FoldedBytes(std::string_view s, std::size_t from) : s_(s), i_(from) {}
    // The next byte, -1 past the end.
    int Next() {
        if (k_ == n_) {
            if (i_ >= s_.size()) return -1;
            n_ = FoldNext(s_, i_, buf_);
            k_ = 0;
        }
        return static_cast<unsigned char>(buf_[k_++]);
    }

private:
    std::string_view s_;
    std::size_t i_;
    char buf_[4] = {};
    std::size_t n_ = 0, k_ = 0;
};
} // namespace

std::string FoldName(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    char buf[4];
    for (std::size_t i = 0; i < s.size();) out.append(buf, FoldNext(s, i, buf));
    return out;
}

// Byte order of the folded texts, without building them. Plain text (the usual name) is compared
// a byte at a time; from the first accented character on, both sides are folded as they are read.
int CompareNames(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if ((x | y) & 0x80) break;
        const unsigned char fx = Lower(x), fy = Lower(y);
        if (fx != fy) return fx < fy ? -1 : 1;
    }
    FoldedBytes fa(a, i), fb(b, i);
    for (;;) {
        const int x = fa.Next(), y = fb.Next();
        if (x != y) return x < y ? -1 : 1;
        if (x < 0) return 0;
    }
}

static int Collate(void*, int la, const void* a, int lb, const void* b) {
    return CompareNames(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                        std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
}

void RegisterNameCollation(sqlite3* db) {
    sqlite3_create_collation(db, NameCollation, SQLITE_UTF8, nullptr, Collate);
}

} // namespace vendrix::db
