// Whether a table of the rebuilt copy is short, and its figures: the rows the copy holds and, where
// the original still says it, how many it had. An index of the table counts its rows, entry by entry,
// from the pages of its own tree (a page of another index's laid there is not its entries); an
// index whose every entry names a row the copy holds, key and all, says the table is whole, however
// its tree was damaged, and its entries that name no row are the ones missing. Without such an
// index, a fault met in the table's own tree (a page not what the tree says, a cell not whole) says
// it may be short; a tree read whole says it is not.
#include "dbengine/repair_tally.h"

#include "base/nomes.h"
#include "dbengine/sqlite_util.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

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
    std::vector<std::size_t> columns; // of the keys, in the program's table
};

// The file's indexes of `table` whose entries a row's columns give: no partial one, none on an
// expression, none on a column the program's table lacks.
std::vector<StoredIndex> IndexesOf(sqlite3* src, const std::string& table, const ProgramTable& own) {
    std::vector<StoredIndex> found;
    // The indexes the engine loaded for the table, none of them partial.
    const auto complete = Names(src, "SELECT name FROM pragma_index_list(?1) WHERE partial = 0", &table);
    const auto list = Prepare(src, "SELECT name, rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 "
                                   "COLLATE NOCASE AND rootpage BETWEEN 1 AND 4294967295");
    sqlite3_bind_text(list.get(), 1, table.c_str(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
        const auto* n = sqlite3_column_text(list.get(), 0);
        if (!n) continue;
        const std::string name = reinterpret_cast<const char*>(n);
        StoredIndex index{static_cast<std::uint32_t>(sqlite3_column_int64(list.get(), 1)), {}, {}};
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
            else index.keys.push_back(*c), index.columns.push_back(static_cast<std::size_t>(c - own.columns.begin()));
        }
        if (rc != SQLITE_DONE) Fail(src, rc);
        if (usable && !index.keys.empty()) found.push_back(std::move(index));
    }
    if (rc != SQLITE_DONE) Fail(src, rc);
    return found;
}

// Of every row of the copy's table: its id and the digest of the row as the entry of an index on
// `keys`, sorted by id.
std::vector<std::pair<std::int64_t, std::uint64_t>> RowDigests(sqlite3* dst, const std::string& table,
                                                               const std::vector<std::string>& keys,
                                                               std::uint32_t textEncoding) {
    std::string columns;
    for (const auto& k : keys) columns += Bracketed(k) + ", ";
    const auto st = Prepare(dst, "SELECT " + columns + "rowid FROM " + Bracketed(table));
    std::vector<std::pair<std::int64_t, std::uint64_t>> digests;
    const int last = static_cast<int>(keys.size());
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        digests.emplace_back(sqlite3_column_int64(st.get(), last), RowDigest(st.get(), last + 1, textEncoding));
    if (rc != SQLITE_DONE) Fail(dst, rc);
    std::sort(digests.begin(), digests.end());
    return digests;
}

// The key of an index entry as text: a number in its decimal digits, a text as it reads.
class KeyWords {
public:
    KeyWords(sqlite3* db, std::uint32_t textEncoding) : cast_(Prepare(db, "SELECT CAST(?1 AS TEXT)")), encoding_(textEncoding) {}
    std::vector<std::string> Of(const std::vector<RecordValue>& entry) {
        std::vector<std::string> key;
        for (std::size_t k = 0; k + 1 < entry.size(); ++k) {
            BindRecordValue(cast_.get(), 1, entry[k], encoding_);
            const auto* text = sqlite3_step(cast_.get()) == SQLITE_ROW ? sqlite3_column_text(cast_.get(), 0) : nullptr;
            key.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            sqlite3_reset(cast_.get());
        }
        return key;
    }

private:
    Query cast_;
    std::uint32_t encoding_;
};

// What the table's indexes in the original say of it.
struct IndexWord {
    std::optional<std::uint64_t> had; // the most entries an index of the table's read whole holds
    bool agrees = true;           // every entry of those names a row the copy holds, key and all
    std::vector<Database::ShortTable::Entry> missing; // entries that name no row the copy holds, by id
};

// The entries of one page of an index tree, judged against the copy's rows.
struct PageEntries {
    std::uint64_t entries = 0, matched = 0, other = 0; // other: naming a row the copy holds with another key
    std::vector<std::pair<std::int64_t, std::vector<RecordValue>>> absent; // naming no row the copy holds
    // A page whose entries name rows of the table only with other keys is another index's, laid into
    // this one's tree: its entries are not this index's.
    bool Own() const { return matched > 0 || other == 0; }
};

// Reads one index of the table: its entries page by page, each page's counted only when it is the
// index's own.
void AskIndex(const FilePages& pages, const StoredIndex& index, sqlite3* dst, const std::string& table,
              const ProgramTable& own, std::uint64_t rows, KeyWords& words, IndexWord& word) {
    // An entry whose key the table's columns could not hold is another index's.
    const auto fits = [&](const std::vector<RecordValue>& entry) {
        for (std::size_t k = 0; k < index.columns.size(); ++k)
            if (!FitsColumn(entry[k], own, index.columns[k])) return false;
        return true;
    };
    const auto digests = RowDigests(dst, table, index.keys, pages.layout.textEncoding);
    std::map<std::uint32_t, PageEntries> byPage;
    const auto walk = IndexEntries(pages.layout, pages.read, index.root, index.keys.size() + 1,
                                   [&](const std::vector<RecordValue>& entry, std::uint32_t page) {
                                       auto& p = byPage[page];
                                       ++p.entries;
                                       const std::int64_t id = entry.back().integer;
                                       const auto row = std::lower_bound(digests.begin(), digests.end(),
                                                                         std::make_pair(id, std::uint64_t{0}));
                                       if (!fits(entry)) ++p.other;
                                       else if (row == digests.end() || row->first != id) p.absent.emplace_back(id, entry);
                                       else if (row->second == EntryDigest(entry)) ++p.matched;
                                       else ++p.other;
                                   });
    std::uint64_t entries = 0, matched = 0;
    std::vector<const PageEntries*> ownPages;
    for (const auto& [number, p] : byPage) {
        if (!p.Own()) continue;
        entries += p.entries;
        matched += p.matched;
        ownPages.push_back(&p);
    }
    // An index none of whose entries names a row the table holds is another table's.
    if (rows > 0 && matched == 0) return;
    for (const auto* p : ownPages)
        for (const auto& [id, entry] : p->absent) word.missing.push_back({id, words.Of(entry)});
    if (walk.faulted) return; // an index not read whole counts nothing
    word.had = std::max(word.had.value_or(0), entries);
    word.agrees = word.agrees && matched == entries;
}

IndexWord AskIndexes(sqlite3* src, sqlite3* dst, const FilePages& pages, const std::string& table,
                     const ProgramTable& own, std::uint64_t rows) {
    IndexWord word;
    KeyWords words(dst, pages.layout.textEncoding);
    for (const auto& index : IndexesOf(src, table, own)) AskIndex(pages, index, dst, table, own, rows, words, word);
    // One entry for each id, the first read.
    std::stable_sort(word.missing.begin(), word.missing.end(),
                     [](const auto& a, const auto& b) { return a.id < b.id; });
    word.missing.erase(std::unique(word.missing.begin(), word.missing.end(),
                                   [](const auto& a, const auto& b) { return a.id == b.id; }),
                       word.missing.end());
    return word;
}

} // namespace

std::optional<Database::ShortTable> ShortTableOf(sqlite3* src, sqlite3* dst, const std::string& table,
                                                 const ProgramTable& own, const TableEvidence& e) {
    Database::ShortTable figures{table, {}, {}, {}, {}};
    try {
        const auto st = Prepare(dst, "SELECT count(*) FROM " + Bracketed(table));
        if (const int rc = sqlite3_step(st.get()); rc != SQLITE_ROW) Fail(dst, rc);
        figures.rows = static_cast<std::uint64_t>(std::max<sqlite3_int64>(sqlite3_column_int64(st.get(), 0), 0));
    } catch (const Failed&) {
        // A copy that cannot count its rows names the table by its name alone.
    }
    if (!e.stored) return figures;
    const auto pages = e.tree ? PagesOf(src) : std::nullopt;
    if (!pages) return e.copyShort ? std::optional(figures) : std::nullopt;
    IndexWord word;
    try {
        word = AskIndexes(src, dst, *pages, table, own, figures.rows.value_or(0));
    } catch (const Failed&) {
        // The file's list of its indexes cannot be read: no index counts the table's rows.
    }
    figures.had = word.had;
    figures.missing = std::move(word.missing);
    figures.differing = e.differing;
    bool shortNow = e.copyShort || e.differs || !figures.missing.empty();
    // Without an index to count its rows, a tree read whole (every page what the tree says, every
    // cell whole) says the table is.
    if (word.had) shortNow = shortNow || !word.agrees;
    else shortNow = shortNow || e.tree->faulted || e.tree->foreign > 0;
    return shortNow ? std::optional(figures) : std::nullopt;
}

} // namespace vendrix::db::repair_detail
