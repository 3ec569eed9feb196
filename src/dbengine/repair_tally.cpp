// Whether a table of the rebuilt copy is short, and its figures: the rows the copy holds and, where
// the original still says it, how many it had. An index of the table counts its rows, entry by entry,
// as the file's pages hold them; an index whose every entry names a row the copy holds, key and all,
// says the table is whole, however its tree was damaged. Without such an index, any fault met in
// the table's tree, or any finding of the engine's check of it, says it may be short.
#include "dbengine/repair_tally.h"

#include "base/nomes.h"
#include "dbengine/sqlite_util.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vendrix::db::repair_detail {

namespace {

// FNV-1a, a field at a time, each tagged with its kind; numbers as the doubles they are, so an
// entry's integer and its row's real of the same value agree.
class Digest {
public:
    void Null() { Add(0, nullptr, 0); }
    void Number(double d) {
        unsigned char b[8];
        std::memcpy(b, &d, sizeof b);
        Add(1, b, sizeof b);
    }
    void Text(const void* b, std::size_t n) { Add(2, static_cast<const unsigned char*>(b), n); }
    void Blob(const void* b, std::size_t n) { Add(3, static_cast<const unsigned char*>(b), n); }
    std::uint64_t Value() const { return h_; }

private:
    void Add(unsigned char tag, const unsigned char* b, std::size_t n) {
        h_ = (h_ ^ tag) * 0x100000001b3ULL;
        for (std::size_t k = 0; k < n; ++k) h_ = (h_ ^ b[k]) * 0x100000001b3ULL;
        h_ = (h_ ^ 0xFF) * 0x100000001b3ULL;
    }
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

std::uint64_t EntryDigest(const std::vector<RecordValue>& values) {
    Digest d;
    for (const auto& v : values) {
        switch (v.kind) {
        case RecordValue::Kind::Null: d.Null(); break;
        case RecordValue::Kind::Integer: d.Number(static_cast<double>(v.integer)); break;
        case RecordValue::Kind::Real: d.Number(v.real); break;
        case RecordValue::Kind::Text: d.Text(v.bytes.data(), v.bytes.size()); break;
        case RecordValue::Kind::Blob: d.Blob(v.bytes.data(), v.bytes.size()); break;
        }
    }
    return d.Value();
}

// Of a row of the copy read as its index's entry: its key columns, then its id; texts in the
// original's encoding.
std::uint64_t RowDigest(sqlite3_stmt* st, int columns, std::uint32_t textEncoding) {
    Digest d;
    for (int c = 0; c < columns; ++c) {
        sqlite3_value* v = sqlite3_column_value(st, c);
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: d.Null(); break;
        case SQLITE_INTEGER: d.Number(static_cast<double>(sqlite3_value_int64(v))); break;
        case SQLITE_FLOAT: d.Number(sqlite3_value_double(v)); break;
        case SQLITE_TEXT: {
            const void* t = textEncoding == 2 ? sqlite3_value_text16le(v)
                            : textEncoding == 3 ? sqlite3_value_text16be(v)
                                                : static_cast<const void*>(sqlite3_value_text(v));
            d.Text(t, static_cast<std::size_t>(textEncoding == 2 || textEncoding == 3 ? sqlite3_value_bytes16(v)
                                                                                       : sqlite3_value_bytes(v)));
            break;
        }
        default: d.Blob(sqlite3_value_blob(v), static_cast<std::size_t>(sqlite3_value_bytes(v))); break;
        }
    }
    return d.Value();
}

// An index of the table in the original: its root and the program's columns of its keys.
struct StoredIndex {
    std::uint32_t root = 0;
    std::vector<std::string> keys;
};

// The file's indexes of `table` whose entries a row's columns give: no partial one, none on an
// expression, none on a column the program's table lacks. `any` says whether the file lists an
// index of the table at all.
std::vector<StoredIndex> IndexesOf(sqlite3* src, const std::string& table, const ProgramTable& own, bool& any) {
    std::vector<StoredIndex> found;
    // The indexes the engine loaded for the table, none of them partial.
    const auto complete = Names(src, "SELECT name FROM pragma_index_list(?1) WHERE partial = 0", &table);
    const auto list = Prepare(src, "SELECT name, rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 "
                                   "COLLATE NOCASE AND rootpage BETWEEN 1 AND 4294967295");
    sqlite3_bind_text(list.get(), 1, table.c_str(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
        any = true;
        const auto* n = sqlite3_column_text(list.get(), 0);
        if (!n) continue;
        const std::string name = reinterpret_cast<const char*>(n);
        StoredIndex index{static_cast<std::uint32_t>(sqlite3_column_int64(list.get(), 1)), {}};
        if (std::none_of(complete.begin(), complete.end(), [&](const std::string& c) { return c == name; })) continue;
        const auto info = Prepare(src, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno");
        sqlite3_bind_text(info.get(), 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        bool usable = true;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            const auto* k = sqlite3_column_text(info.get(), 0);
            const auto c = k ? std::find_if(own.columns.begin(), own.columns.end(),
                                            [&](const std::string& p) { return MesmoNome(p, reinterpret_cast<const char*>(k)); })
                             : own.columns.end();
            if (c == own.columns.end()) usable = false;
            else index.keys.push_back(*c);
        }
        if (rc != SQLITE_DONE) Fail(src, rc);
        if (usable && !index.keys.empty()) found.push_back(std::move(index));
    }
    if (rc != SQLITE_DONE) Fail(src, rc);
    return found;
}

// The digests of every row of the copy's table as the entry of an index on `keys`, sorted.
std::vector<std::uint64_t> RowDigests(sqlite3* dst, const std::string& table, const std::vector<std::string>& keys,
                                      std::uint32_t textEncoding) {
    std::string columns;
    for (const auto& k : keys) columns += Bracketed(k) + ", ";
    const auto st = Prepare(dst, "SELECT " + columns + "rowid FROM " + Bracketed(table));
    std::vector<std::uint64_t> digests;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        digests.push_back(RowDigest(st.get(), static_cast<int>(keys.size()) + 1, textEncoding));
    if (rc != SQLITE_DONE) Fail(dst, rc);
    std::sort(digests.begin(), digests.end());
    return digests;
}

// What the table's indexes in the original say of it.
struct IndexWord {
    bool any = false;             // the file lists an index of the table
    std::optional<std::uint64_t> had; // the most entries an index of the table's read whole holds
    bool agrees = true;           // every entry of those names a row the copy holds
    bool faulted = false;         // an index of the table's could not be read whole
};

IndexWord AskIndexes(sqlite3* src, sqlite3* dst, const FilePages& pages, const std::string& table,
                     const ProgramTable& own, std::uint64_t rows) {
    IndexWord word;
    for (const auto& index : IndexesOf(src, table, own, word.any)) {
        const auto digests = RowDigests(dst, table, index.keys, pages.layout.textEncoding);
        std::uint64_t matched = 0;
        const auto walk = IndexEntries(pages.layout, pages.read, index.root, index.keys.size() + 1,
                                       [&](const std::vector<RecordValue>& entry) {
                                           matched += std::binary_search(digests.begin(), digests.end(), EntryDigest(entry));
                                       });
        // An index none of whose entries names a row the table holds is another table's.
        if (rows > 0 && matched == 0) continue;
        if (walk.faulted) {
            word.faulted = true;
            continue;
        }
        word.had = std::max(word.had.value_or(0), walk.entries);
        word.agrees = word.agrees && matched == walk.entries;
    }
    return word;
}

} // namespace

std::optional<Database::ShortTable> ShortTableOf(sqlite3* src, sqlite3* dst, const std::string& table,
                                                 const ProgramTable& own, const TableEvidence& e) {
    Database::ShortTable figures{table, {}, {}};
    try {
        const auto st = Prepare(dst, "SELECT count(*) FROM " + Bracketed(table));
        if (const int rc = sqlite3_step(st.get()); rc != SQLITE_ROW) Fail(dst, rc);
        figures.rows = static_cast<std::uint64_t>(std::max<sqlite3_int64>(sqlite3_column_int64(st.get(), 0), 0));
    } catch (const Failed&) {
        // A copy that cannot count its rows names the table by its name alone.
    }
    if (!e.stored) return figures;
    const auto pages = e.out ? PagesOf(src) : std::nullopt;
    if (!pages) return e.copyShort ? std::optional(figures) : std::nullopt;
    IndexWord word;
    try {
        word = AskIndexes(src, dst, *pages, table, own, figures.rows.value_or(0));
    } catch (const Failed&) {
        word.faulted = true; // the file's list of its indexes cannot be read
    }
    figures.had = word.had;
    bool shortNow = e.copyShort || e.differs;
    if (word.had) shortNow = shortNow || !word.agrees;
    else
        shortNow = shortNow || e.out->faulted || e.out->Any() || word.faulted ||
                   (!word.any && e.sameDefinition && !EngineFindsWhole(src, table, e.out->records.size()));
    return shortNow ? std::optional(figures) : std::nullopt;
}

} // namespace vendrix::db::repair_detail
