#include "dbengine/name_collation.h"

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
} // namespace

std::string FoldName(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : static_cast<char>(c);
            ++i;
            continue;
        }
        unsigned cp = 0;
        std::size_t n = 0;
        if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; n = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; n = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; n = 4; }
        else { out += static_cast<char>(c); ++i; continue; }
        if (i + n > s.size()) { out.append(s.substr(i)); break; }
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        char b = BaseLetter(cp);
        if (b) out += b;
        else out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

int CompareNames(std::string_view a, std::string_view b) {
    std::string fa = FoldName(a), fb = FoldName(b);
    return fa < fb ? -1 : (fa > fb ? 1 : 0);
}

static int Collate(void*, int la, const void* a, int lb, const void* b) {
    return CompareNames(std::string_view(static_cast<const char*>(a), la),
                        std::string_view(static_cast<const char*>(b), lb));
}

void RegisterNameCollation(sqlite3* db) {
    sqlite3_create_collation(db, NameCollation, SQLITE_UTF8, nullptr, Collate);
}

} // namespace vendrix::db
