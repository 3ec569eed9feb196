// Reading a table's records from the damaged file's own pages, for the repair: which of a tree's
// records are the table's own and read whole, how many the copy must hold at least, and the copy of
// those records under the program's definition where the file's cannot say where its columns lie.
// Each tree is walked once, in time and memory bounded by the file (TreeRecords); a tree whose
// cells claim more than the file holds is not read by the engine either: the repair names it.
#include "dbengine/repair_records.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "dbengine/name_collation.h"
#include "dbengine/sqlite_util.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <map>
#include <new>
#include <set>
#include <unordered_set>

namespace vendrix::db::repair_detail {

void BindRecordValue(sqlite3_stmt* st, int n, const RecordValue& v, std::uint32_t textEncoding) {
    static const char empty[] = "";
    const auto* bytes = v.bytes.empty() ? empty : reinterpret_cast<const char*>(v.bytes.data());
    switch (v.kind) {
    case RecordValue::Kind::Null: sqlite3_bind_null(st, n); break;
    case RecordValue::Kind::Integer: sqlite3_bind_int64(st, n, v.integer); break;
    case RecordValue::Kind::Real: sqlite3_bind_double(st, n, v.real); break;
    case RecordValue::Kind::Text: {
        const unsigned char encoding = textEncoding == 2 ? SQLITE_UTF16LE : textEncoding == 3 ? SQLITE_UTF16BE : SQLITE_UTF8;
        sqlite3_bind_text64(st, n, bytes, v.bytes.size(), SQLITE_TRANSIENT, encoding);
        break;
    }
    case RecordValue::Kind::Blob: sqlite3_bind_blob64(st, n, bytes, v.bytes.size(), SQLITE_TRANSIENT); break;
    }
}

namespace {
// The affinity of a column of declared type `type`, as the engine gives it.
char Affinity(const std::string& type) {
    const auto t = MinusculasAscii(type);
    const auto has = [&t](const char* w) { return t.find(w) != std::string::npos; };
    if (has("int")) return 'i';
    if (has("char") || has("clob") || has("text")) return 't';
    if (t.empty() || has("blob")) return 'b';
    if (has("real") || has("floa") || has("doub")) return 'r';
    return 'n';
}
} // namespace

// The schema's tables, in its order, as a scratch database in memory made from the schema says them.
std::vector<ProgramTable> ProgramTables(const Database::RepairSchema& schema) {
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const Connection scratch(h, sqlite3_close_v2);
    if (rc != SQLITE_OK) throw Failed{};
    RegisterNameCollation(h);
    std::vector<ProgramTable> tables;
    for (const auto& t : schema.tables) {
        Run(h, t.create);
        const auto st = Prepare(h, "SELECT name, pk, type, \"notnull\" FROM pragma_table_info(?1)");
        sqlite3_bind_text(st.get(), 1, t.name.c_str(), static_cast<int>(t.name.size()), SQLITE_TRANSIENT);
        ProgramTable own;
        int keys = 0, step;
        while ((step = sqlite3_step(st.get())) == SQLITE_ROW) {
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2));
            if (sqlite3_column_int(st.get(), 1) > 0) {
                ++keys;
                if (type && MinusculasAscii(type) == "integer") own.rowidColumn = own.columns.size();
            }
            own.columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
            own.affinity += Affinity(type ? type : "");
            own.notNull.push_back(sqlite3_column_int(st.get(), 3) != 0);
        }
        if (step != SQLITE_DONE) Fail(h, step);
        if (keys != 1) own.rowidColumn.reset();
        own.rowids = HasRowids(h, t.name);
        tables.push_back(std::move(own));
    }
    return tables;
}

const LeftOut* LeftOutOf(const LeftOuts& left, const std::string& table) {
    const auto l = std::find_if(left.begin(), left.end(), [&](const auto& e) { return MesmoNome(e.first, table); });
    return l == left.end() ? nullptr : &l->second;
}

std::optional<FilePages> PagesOf(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return std::nullopt;
    sqlite3_int64 bytes = 0;
    if (file->pMethods->xFileSize(file, &bytes) != SQLITE_OK) {
        const int refused = TakeRefusedRead(db);
        throw ErroDoDisco(refused ? refused : EIO);
    }
    // A page the file's end cuts reads as far as its bytes go, the rest zeros, as the engine reads it.
    auto readAt = [db, file, bytes](void* buffer, int amount, sqlite3_int64 offset) {
        const int rc = file->pMethods->xRead(file, buffer, amount, offset);
        if (rc == SQLITE_IOERR_SHORT_READ) return offset < bytes;
        if (rc != SQLITE_OK) {
            const int refused = TakeRefusedRead(db);
            throw ErroDoDisco(refused ? refused : EIO);
        }
        return true;
    };
    unsigned char header[100];
    if (!readAt(header, sizeof header, 0)) return std::nullopt;
    const auto layout = LayoutOf(header);
    if (!layout) return std::nullopt;
    const auto size = layout->size;
    return FilePages{*layout,
                     [readAt, size, bytes](std::uint32_t number, std::vector<unsigned char>& page) {
                         const sqlite3_int64 at = sqlite3_int64{number - 1} * size;
                         if (!readAt(page.data(), static_cast<int>(size), at)) return false;
                         page.resize(static_cast<std::size_t>(std::min<sqlite3_int64>(size, bytes - at)));
                         return true;
                     },
                     static_cast<std::uint64_t>(std::max<sqlite3_int64>(bytes, 0))};
}

bool FitsColumn(const RecordValue& v, const ProgramTable& own, std::size_t k) {
    const char a = own.affinity[k];
    switch (v.kind) {
    case RecordValue::Kind::Null: return !own.notNull[k] || own.rowidColumn == k;
    case RecordValue::Kind::Integer:
    case RecordValue::Kind::Real: return a != 't' && own.rowidColumn != k;
    case RecordValue::Kind::Text: return (a == 't' || a == 'n' || a == 'b') && own.rowidColumn != k;
    case RecordValue::Kind::Blob: return a == 'b' && own.rowidColumn != k;
    }
    return false;
}

namespace {

// Whether a record's values fit a program table: as many as its columns, each of a kind its column
// takes (FitsColumn).
bool Fits(const std::vector<RecordValue>& values, const ProgramTable& own) {
    if (values.size() != own.columns.size()) return false;
    for (std::size_t k = 0; k < values.size(); ++k)
        if (!FitsColumn(values[k], own, k)) return false;
    return true;
}

} // namespace

namespace {

long long FieldCount(sqlite3* db, const std::string& table) {
    const auto st = Prepare(db, StoredFieldCountSql);
    sqlite3_bind_text(st.get(), 1, table.c_str(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) Fail(db, rc);
    return sqlite3_column_int64(st.get(), 0);
}

// How the records of a table's tree are read: as wide as `columns`, and no narrower when `exact`.
struct Reading {
    std::uint64_t columns;
    bool exact;
    bool byPosition;
};

// Whether the file's definition of a table, as the engine loaded it (`present`), names every column
// of the program's.
bool NamesEveryColumn(const std::vector<std::string>& present, const ProgramTable& own) {
    return !present.empty() && std::all_of(own.columns.begin(), own.columns.end(), [&](const std::string& c) {
        return std::any_of(present.begin(), present.end(), [&](const std::string& p) { return MesmoNome(p, c); });
    });
}

// The file's definition of a table says where the program's columns lie in its records when the
// engine loaded it and it names every one of them; the records are then read through it, by name.
// Otherwise only the program's definition can say it: the records are read under it, as wide as
// the program's table and no narrower, as the program writes them. Unless the file's definition
// names other columns and more of the records are as wide as it than as the program's table (a
// column the file's table dropped or added): those are read through it, by name, as far as the
// names go.
Reading ReadingOf(sqlite3* src, const std::vector<std::string>& present, const Survey::Table& stored,
                  const Database::RepairSchema::Table& t, const ProgramTable& own, const std::vector<TreeRecord>& records) {
    const auto storedWidth = static_cast<std::uint64_t>(FieldCount(src, stored.name));
    if (NamesEveryColumn(present, own)) return {storedWidth, stored.sql == t.create, false};
    const std::uint64_t width = own.columns.size();
    const auto wide = [&](std::uint64_t n) {
        return std::count_if(records.begin(), records.end(), [&](const TreeRecord& r) { return r.fields == n; });
    };
    if (present.empty() || wide(width) >= wide(storedWidth)) return {width, true, true};
    return {storedWidth, false, false};
}

// A program table's tree in the file.
struct Tree {
    std::string name;
    long long root;
    LeftOut left;
};

// Walks the tree of `stored`, read as `t`, once, keeping its records within `budget`.
Tree WalkTree(sqlite3* src, const FilePages& pages, const Survey& v, const Survey::Table& stored,
              const Database::RepairSchema::Table& t, const ProgramTable& own, WalkBudget& budget) {
    Tree tree{t.name, stored.root, {}};
    auto& left = tree.left;
    const auto present = ColumnsOf(src, stored.name);
    const bool programs = present.empty() || std::equal(present.begin(), present.end(), own.columns.begin(), own.columns.end(),
                                                        [](const std::string& a, const std::string& b) { return MesmoNome(a, b); });
    if (programs)
        left.misfits = [&own](const std::vector<unsigned char>& bytes) {
            const auto values = RecordValues(bytes);
            return values && values->size() == own.columns.size() && !Fits(*values, own);
        };
    auto walk = TreeRecords(pages.layout, pages.read, static_cast<std::uint32_t>(stored.root), &budget, {}, left.misfits);
    left.records = std::move(walk.records);
    left.faulted = walk.faulted;
    left.root = static_cast<std::uint32_t>(stored.root);
    left.textEncoding = pages.layout.textEncoding;
    const auto stance = ReadingOf(src, present, stored, t, own, left.records);
    left.columns = stance.columns;
    left.exact = stance.exact;
    left.byPosition = stance.byPosition;
    if (!left.byPosition) left.fileColumns = present;
    for (const auto& r : left.records) {
        const bool foreign = left.Foreign(r.fields) || r.misfit;
        left.foreign.push_back(foreign);
        left.whole += r.whole;
        left.ownWhole += r.whole && !foreign;
        if (!foreign) continue;
        left.ids.push_back(r.rowid);
    }
    if (left.records.empty())
        left.sharedRoot = std::count_if(v.stored.begin(), v.stored.end(),
                                        [&](const Survey::Table& s) { return s.root == stored.root; }) > 1;
    std::sort(left.ids.begin(), left.ids.end());
    // A damaged tree is copied from the walk's records alone, never through the engine's reading.
    left.damaged = left.faulted;
    return tree;
}

} // namespace

// The record of a row still tells the table that wrote it: a row whose record holds more fields
// than the table has columns is another table's, and so is one that holds fewer, when the file
// defines the table word for word as the schema does (the engine writes every field of such a
// row). A tree none of whose rows is the table's is another's; so is an empty tree another table
// of the file points at too, as far as can be told. What another tree holds never costs a table the
// records its own tree holds whole.
LeftOuts RowsLeftOut(sqlite3* src, const Database::RepairSchema& schema, const std::vector<ProgramTable>& program,
                     const Survey& v) {
    return WithinMemory([&] {
        const auto pages = PagesOf(src);
        if (!pages) return LeftOuts{};
        // The records all the walks keep: as many as the file's bytes could hold one to every five,
        // more than the engine's smallest cell with its pointer takes (six bytes); forty bytes each,
        // eight more for a record another table's, in lists that may stand at twice their length.
        WalkBudget budget{0, pages->bytes / 5 + 1024};
        static_assert(sizeof(TreeRecord) <= 40);
        std::vector<Tree> trees;
        for (std::size_t k = 0; k < schema.tables.size(); ++k) {
            const auto* stored = v.Find(schema.tables[k].name);
            if (!stored || stored->root < 1 || stored->root > UINT32_MAX) continue;
            trees.push_back(WalkTree(src, *pages, v, *stored, schema.tables[k], program[k], budget));
        }
        LeftOuts result;
        for (auto& x : trees) result.emplace_back(x.name, std::move(x.left));
        return result;
    });
}

namespace {

// The insert of a record into a program table: every column of the program's, and the row's id
// where no column holds it.
class RecordInsert {
public:
    RecordInsert(sqlite3* dst, const std::string& table, const ProgramTable& own, std::uint32_t textEncoding)
        : dst_(dst), own_(own), textEncoding_(textEncoding), write_(nullptr, sqlite3_finalize) {
        std::string columns, marks;
        for (const auto& c : own.columns) {
            columns += (columns.empty() ? "" : ", ") + Bracketed(c);
            marks += marks.empty() ? "?" : ", ?";
        }
        if (!own.rowidColumn && own.rowids) columns += ", rowid", marks += ", ?";
        write_ = Prepare(dst, "INSERT INTO " + Bracketed(table) + " (" + columns + ") VALUES (" + marks + ")");
    }
    // Inserts `values` as the row `rowid`, value k into column `into[k]` (none: left out); the other
    // columns empty. False when the table refuses the row.
    bool Insert(std::int64_t rowid, const std::vector<RecordValue>& values, const std::vector<std::optional<std::size_t>>& into) {
        sqlite3_clear_bindings(write_.get());
        for (std::size_t k = 0; k < values.size() && k < into.size(); ++k) {
            if (!into[k]) continue;
            const int n = static_cast<int>(*into[k]) + 1;
            // The engine leaves the column that holds the id empty in the record.
            if (own_.rowidColumn == *into[k] && values[k].kind == RecordValue::Kind::Null) sqlite3_bind_int64(write_.get(), n, rowid);
            else BindRecordValue(write_.get(), n, values[k], textEncoding_);
        }
        if (!own_.rowidColumn && own_.rowids) sqlite3_bind_int64(write_.get(), static_cast<int>(own_.columns.size()) + 1, rowid);
        if (own_.rowidColumn && values.size() <= *own_.rowidColumn) sqlite3_bind_int64(write_.get(), static_cast<int>(*own_.rowidColumn) + 1, rowid);
        const int written = sqlite3_step(write_.get());
        sqlite3_reset(write_.get());
        if (written == SQLITE_DONE) return true;
        RaiseDiskError(dst_, written);
        return false;
    }

private:
    sqlite3* dst_;
    const ProgramTable& own_;
    std::uint32_t textEncoding_;
    Query write_;
};

// Field k of a record goes into the program's column of its place, or, where the file's definition
// says its columns, into the program's column of that name.
std::vector<std::optional<std::size_t>> Placement(const ProgramTable& own, const std::vector<std::string>& fileColumns) {
    std::vector<std::optional<std::size_t>> into;
    if (fileColumns.empty()) {
        for (std::size_t k = 0; k < own.columns.size(); ++k) into.emplace_back(k);
        return into;
    }
    for (const auto& f : fileColumns) {
        const auto c = std::find_if(own.columns.begin(), own.columns.end(), [&](const std::string& n) { return MesmoNome(n, f); });
        into.push_back(c == own.columns.end() ? std::nullopt : std::optional<std::size_t>(c - own.columns.begin()));
    }
    return into;
}

} // namespace

bool CopyRecords(sqlite3* src, sqlite3* dst, const std::string& table, const ProgramTable& own, const LeftOut& left) {
    return WithinMemory([&] {
        const auto pages = PagesOf(src);
        if (!pages) return false;
        RecordInsert insert(dst, table, own, left.textEncoding);
        const auto into = Placement(own, left.fileColumns);
        // A column of the program's the file's definition lacks is not wholly recovered either.
        bool whole = std::all_of(own.columns.begin(), own.columns.end(), [&, k = std::size_t{0}](const std::string&) mutable {
                         return std::find(into.begin(), into.end(), std::optional<std::size_t>(k++)) != into.end();
                     });
        TreeRecords(pages->layout, pages->read, left.root, nullptr,
                    [&](const TreeRecord& r, const std::vector<unsigned char>& bytes) {
                        if (left.Foreign(r.fields) || left.Misfits(bytes)) return;
                        const auto values = RecordValues(bytes);
                        if (!values || !insert.Insert(r.rowid, *values, into)) whole = false;
                    });
        return whole;
    });
}

namespace {

// Puts each record found outside its own table's tree into the one program table whose columns and
// types it fits, by its id, never over a row the table holds: the same record met again is no new
// row, and a record of that id that differs makes the table short.
class StrayPlacer {
public:
    StrayPlacer(sqlite3* dst, const Database::RepairSchema& schema, const std::vector<ProgramTable>& program,
                const LeftOuts& left, std::uint32_t textEncoding, const std::set<std::string>& tables)
        : dst_(dst), schema_(schema), program_(program), left_(left), textEncoding_(textEncoding), tables_(tables),
          own_(schema.tables.size()), placedIds_(schema.tables.size()), inserts_(schema.tables.size()),
          placed_{0, std::vector<bool>(schema.tables.size(), false), std::vector<std::vector<std::int64_t>>(schema.tables.size())} {}
    void Place(const TreeRecord& r, const std::vector<unsigned char>& bytes) {
        const auto values = RecordValues(bytes);
        if (values && Bookkeeping(*values)) return;
        const auto home = values ? Home(*values) : std::nullopt;
        if (!home) {
            ++placed_.unplaced;
            return;
        }
        if (Held(r, *home)) return;
        auto& insert = inserts_[*home];
        if (!insert) insert = std::make_unique<RecordInsert>(dst_, schema_.tables[*home].name, program_[*home], textEncoding_);
        if (insert->Insert(r.rowid, *values, Placement(program_[*home], {}))) placedIds_[*home].emplace(r.rowid, r.digest);
        else ++placed_.unplaced;
    }
    // A record that stays where it lies: the table it fits is short when it lacks the record.
    void Compare(const TreeRecord& r, const std::vector<unsigned char>& bytes) {
        const auto values = RecordValues(bytes);
        if (!values || Bookkeeping(*values)) return;
        if (const auto home = Home(*values); home && !Held(r, *home)) placed_.differs[*home] = true;
    }
    Placed Result() {
        for (auto& ids : placed_.differing) {
            std::sort(ids.begin(), ids.end());
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        }
        return std::move(placed_);
    }

private:
    // Whether a record is a row of the engine's own tables (the schema table, sqlite_sequence, the
    // statistics tables): it names a table of the file first, or is the schema's row of one. Never
    // a user's record.
    bool Bookkeeping(const std::vector<RecordValue>& values) const {
        // A text field as plain ASCII (the names and kinds the engine keeps are), in lower case.
        const auto word = [&](std::size_t k) -> std::optional<std::string> {
            if (k >= values.size() || values[k].kind != RecordValue::Kind::Text) return std::nullopt;
            const auto& b = values[k].bytes;
            std::string w;
            const std::size_t step = textEncoding_ == 1 ? 1 : 2, at = textEncoding_ == 3 ? 1 : 0;
            for (std::size_t i = at; i < b.size(); i += step) w += static_cast<char>(b[i]);
            return MinusculasAscii(w);
        };
        const auto names = [&](std::size_t k) {
            const auto w = word(k);
            return w && tables_.count(*w) != 0;
        };
        static const std::set<std::string> kinds{"table", "index", "view", "trigger"};
        switch (values.size()) {
        case 2: return names(0) && values[1].kind == RecordValue::Kind::Integer; // sqlite_sequence
        case 3: return names(0) && word(2).has_value();                         // sqlite_stat1
        case 5: {                                                                // the schema table
            const auto kind = word(0);
            return kind && kinds.count(*kind) && word(1) && word(2);
        }
        case 6: return names(0) && word(1).has_value(); // sqlite_stat4
        default: return false;
        }
    }
    // The one program table the record fits.
    std::optional<std::size_t> Home(const std::vector<RecordValue>& values) const {
        std::optional<std::size_t> home;
        std::size_t fits = 0;
        for (std::size_t k = 0; k < schema_.tables.size(); ++k)
            if (schema_.tables[k].keepRows && program_[k].rowids && Fits(values, program_[k])) home = k, ++fits;
        return fits == 1 ? home : std::nullopt;
    }
    // Whether table `k` holds a row of the record's id; one that differs from it makes the table short.
    bool Held(const TreeRecord& r, std::size_t k) {
        std::optional<std::uint64_t> digest;
        if (const auto placed = placedIds_[k].find(r.rowid); placed != placedIds_[k].end()) digest = placed->second;
        const auto& own = Own(k);
        const auto from = std::lower_bound(own.begin(), own.end(), std::make_pair(r.rowid, std::uint64_t{0}));
        if (!digest && from != own.end() && from->first == r.rowid) digest = from->second;
        if (!digest) return false;
        if (*digest != r.digest) {
            placed_.differs[k] = true;
            placed_.differing[k].push_back(r.rowid);
        }
        return true;
    }
    // The ids and digests of the records whole in table `k`'s own tree, sorted: read once asked.
    const std::vector<std::pair<std::int64_t, std::uint64_t>>& Own(std::size_t k) {
        if (own_[k]) return *own_[k];
        auto& own = own_[k].emplace();
        const auto* out = LeftOutOf(left_, schema_.tables[k].name);
        for (std::size_t n = 0; out && n < out->records.size(); ++n)
            if (out->records[n].whole && !out->foreign[n]) own.emplace_back(out->records[n].rowid, out->records[n].digest);
        std::sort(own.begin(), own.end());
        return own;
    }

    sqlite3* dst_;
    const Database::RepairSchema& schema_;
    const std::vector<ProgramTable>& program_;
    const LeftOuts& left_;
    std::uint32_t textEncoding_;
    const std::set<std::string>& tables_; // the names of the file's tables and the program's, in lower case
    std::vector<std::optional<std::vector<std::pair<std::int64_t, std::uint64_t>>>> own_;
    std::vector<std::map<std::int64_t, std::uint64_t>> placedIds_; // of each table: the records placed in it
    std::vector<std::unique_ptr<RecordInsert>> inserts_;
    Placed placed_;
};

} // namespace

// The trees the schema table names, by root (whether the records of each are its table's own: a
// table's the program does not know), and the names of its tables.
struct NamedTrees {
    std::map<std::uint32_t, bool> roots;
    std::set<std::string> tables;
};

NamedTrees TreesNamed(sqlite3* src) {
    NamedTrees named;
    const auto st = Prepare(src, "SELECT rootpage, name, type FROM sqlite_master");
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto* name = sqlite3_column_text(st.get(), 1);
        const auto* type = sqlite3_column_text(st.get(), 2);
        const std::string text = name ? reinterpret_cast<const char*>(name) : "";
        const auto root = sqlite3_column_int64(st.get(), 0);
        const bool table = type && MinusculasAscii(reinterpret_cast<const char*>(type)) == "table";
        const bool engines = MinusculasAscii(text).rfind("sqlite_", 0) == 0;
        if (root >= 1 && root <= UINT32_MAX) named.roots.emplace(static_cast<std::uint32_t>(root), table && !engines);
        if (table) named.tables.insert(MinusculasAscii(text));
    }
    if (rc != SQLITE_DONE) Fail(src, rc);
    return named;
}

// One pass over the file: the schema table's own tree, the program tables' trees, then every other
// tree the schema table names, then the free list, each page claimed once whatever number of rows
// name it; the table leaves left are those no tree reaches. A record of a program table's lying
// anywhere but its own table's tree, whatever tree reaches it or none, goes to the table it fits.
Placed PlaceStrayRecords(sqlite3* src, sqlite3* dst, const Database::RepairSchema& schema,
                         const std::vector<ProgramTable>& program, const LeftOuts& left, bool place) {
    return WithinMemory([&] {
        const auto pages = PagesOf(src);
        if (!pages) return Placed{0, std::vector<bool>(schema.tables.size(), false), std::vector<std::vector<std::int64_t>>(schema.tables.size())};
        NamedTrees named;
        try {
            named = TreesNamed(src);
        } catch (const Failed&) {
            // The schema table cannot be read through: only the program's trees are known.
        }
        for (const auto& t : schema.tables) named.tables.insert(MinusculasAscii(t.name));
        StrayPlacer placer(dst, schema, program, left, pages->layout.textEncoding, named.tables);
        const auto take = [&](const TreeRecord& r, const std::vector<unsigned char>& bytes) {
            if (place) placer.Place(r, bytes);
            else placer.Compare(r, bytes);
        };
        std::unordered_set<std::uint32_t> claimed;
        ClaimTree(pages->layout, pages->read, 1, claimed, take);
        // Another table's record in a program table's tree (two roots or two leaves exchanged) is
        // the row of the one table it fits, as a record no tree reaches is; without placing, it only
        // tells of the rows its own table lacks.
        for (const auto& [name, out] : left)
            ClaimTree(pages->layout, pages->read, out.root, claimed, [&, o = &out](const TreeRecord& r, const auto& bytes) {
                if (o->Foreign(r.fields) || o->Misfits(bytes)) take(r, bytes);
            });
        // The records of a table the program does not know are its own, and stay in the original.
        // The table leaves under an index's root or the engine's own tables' hold no program table's
        // records but where a page was laid there: those go where they fit.
        for (const auto& [root, own] : named.roots)
            ClaimTree(pages->layout, pages->read, root, claimed, own ? RecordVisitor{} : RecordVisitor{take});
        std::vector<unsigned char> first(pages->layout.size);
        if (pages->read(1, first) && first.size() >= 100)
            for (const auto p : FreeListPages(pages->layout, pages->read, first.data(), pages->Count())) claimed.insert(p);
        StrayLeafRecords(pages->layout, pages->read, pages->Count(), claimed, take);
        return placer.Result();
    });
}

} // namespace vendrix::db::repair_detail
