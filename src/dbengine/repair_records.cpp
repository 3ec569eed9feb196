// The repair's one reading of the damaged file's own pages: every page once (ReadFile), in time and
// memory bounded by the file, and one rule for where each record read whole goes (PlaceOf): a
// program table's row from its own tree, or the one table it fits from anywhere else, or counted as
// fitting none.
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
struct Stance {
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
// names go. `wide(n)` counts the tree's records of n fields.
template <class Wide>
Stance StanceOf(sqlite3* src, const std::vector<std::string>& present, const Survey::Table& stored,
                const Database::RepairSchema::Table& t, const ProgramTable& own, Wide&& wide) {
    const auto storedWidth = static_cast<std::uint64_t>(FieldCount(src, stored.name));
    if (NamesEveryColumn(present, own)) return {storedWidth, stored.sql == t.create, false};
    const std::uint64_t width = own.columns.size();
    if (present.empty() || wide(width) >= wide(storedWidth)) return {width, true, true};
    return {storedWidth, false, false};
}

// Of a record's tag: that it is a row of the engine's own tables; else, bit k, that it fits program
// table k (the first 63 tables: a record no further one's is placed by fit).
constexpr std::uint64_t EngineRow = std::uint64_t{1} << 63;
constexpr std::size_t TaggedTables = 63;

// Whether a record is a row of the engine's own tables (the schema table, sqlite_sequence, the
// statistics tables): it names a table of the file first, or is the schema's row of one. Never a
// user's record. `tables`: the names of the file's tables and the program's, in lower case.
bool Bookkeeping(const std::vector<RecordValue>& values, const std::set<std::string>& tables, std::uint32_t textEncoding) {
    // A text field as plain ASCII (the names and kinds the engine keeps are), in lower case.
    const auto word = [&](std::size_t k) -> std::optional<std::string> {
        if (k >= values.size() || values[k].kind != RecordValue::Kind::Text) return std::nullopt;
        const auto& b = values[k].bytes;
        std::string w;
        const std::size_t step = textEncoding == 1 ? 1 : 2, at = textEncoding == 3 ? 1 : 0;
        for (std::size_t i = at; i < b.size(); i += step) w += static_cast<char>(b[i]);
        return MinusculasAscii(w);
    };
    const auto names = [&](std::size_t k) {
        const auto w = word(k);
        return w && tables.count(*w) != 0;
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

// The trees the schema table names: the roots of its tables, and the names of its tables.
struct NamedTrees {
    struct Root {
        std::uint32_t page;
        std::string name;
    };
    std::vector<Root> tableRoots;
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
        if (!type || MinusculasAscii(reinterpret_cast<const char*>(type)) != "table") continue;
        if (root >= 1 && root <= UINT32_MAX) named.tableRoots.push_back({static_cast<std::uint32_t>(root), text});
        named.tables.insert(MinusculasAscii(text));
    }
    if (rc != SQLITE_DONE) Fail(src, rc);
    return named;
}

// Whether a record read whole in table `k`'s own tree is its row: as wide as its records are read, and,
// where the file's columns are the program's, of the kinds they take.
bool OwnRow(const TableTree& t, const FoundRecord& rec, std::size_t k) {
    if (t.Foreign(rec.fields)) return false;
    const bool misfit = rec.whole && t.programs && rec.fields == t.columns && k < TaggedTables && !(rec.tag >> k & 1);
    return !misfit;
}

} // namespace

std::optional<std::size_t> StrayHome(const FoundRecord& rec, const Database::RepairSchema& schema,
                                     const std::vector<ProgramTable>& program) {
    std::optional<std::size_t> home;
    std::size_t fits = 0;
    for (std::size_t k = 0; k < schema.tables.size() && k < TaggedTables; ++k)
        if ((rec.tag >> k & 1) && schema.tables[k].keepRows && program[k].rowids) home = k, ++fits;
    return fits == 1 ? home : std::nullopt;
}

namespace {

// Where a record read whole goes.
enum class Goes { Row, Stray, Stays, Unplaced };

// The one rule. A record on a leaf a program table's own tree reached, that is its row (OwnRow), is
// that table's row. A row of the engine's own tables is never a user's record; the records of a table
// the program does not know stay its own; and a record on a page of the free list no tree reaches is
// one deleted. Any other, wherever it lies, goes to the one program table it fits, by its id; fitting
// none, or more than one, it stays in the original, counted.
Goes PlaceOf(const Reading& r, const FoundRecord& rec, const Database::RepairSchema& schema,
             const std::vector<ProgramTable>& program, std::size_t& table) {
    if (rec.tag & EngineRow) return Goes::Stays;
    if (const auto tree = r.file.reachedBy[rec.page]) {
        for (const auto k : r.treeTables[tree - 1])
            if (OwnRow(*r.tables[k], rec, k)) return table = k, Goes::Row;
        if (r.othersOwn[tree - 1]) return Goes::Stays;
    } else if (r.file.free[rec.page]) {
        return Goes::Stays;
    }
    const auto home = StrayHome(rec, schema, program);
    if (!home) return Goes::Unplaced;
    return table = *home, Goes::Stray;
}

// The tag of a record read whole (EngineRow, or the program tables it fits).
RecordTagger Tagger(const std::vector<ProgramTable>& program, const std::set<std::string>& tables, std::uint32_t textEncoding) {
    return [&program, &tables, textEncoding](const std::vector<unsigned char>& bytes) {
        const auto values = RecordValues(bytes);
        if (!values) return std::uint64_t{0};
        if (Bookkeeping(*values, tables, textEncoding)) return EngineRow;
        std::uint64_t tag = 0;
        for (std::size_t k = 0; k < program.size() && k < TaggedTables; ++k)
            if (Fits(*values, program[k])) tag |= std::uint64_t{1} << k;
        return tag;
    };
}

// The trees to descend, in their order: the schema table's, the program tables' (each of the schema
// stored in the file), then the file's other tables'. Fills which table each tree is.
std::vector<std::uint32_t> RootsToRead(const Database::RepairSchema& schema, const Survey& v, const NamedTrees& named,
                                      Reading& r) {
    std::vector<std::uint32_t> roots{1};
    r.treeTables.assign(1, {});
    r.othersOwn.assign(1, false);
    std::map<std::uint32_t, std::size_t> given{{1, 0}}; // each root once, by the tree it is
    for (std::size_t k = 0; k < schema.tables.size(); ++k) {
        const auto* stored = v.Find(schema.tables[k].name);
        if (!stored || stored->root < 1 || stored->root > UINT32_MAX) continue;
        const auto root = static_cast<std::uint32_t>(stored->root);
        r.tables[k].emplace().root = root;
        // A root the file gives several program tables is read once: each takes its own records.
        const auto [at, fresh] = given.emplace(root, roots.size());
        if (fresh) {
            roots.push_back(root);
            r.treeTables.emplace_back();
            r.othersOwn.push_back(false);
        }
        r.treeTables[at->second].push_back(k);
    }
    // The records of a table the program does not know are its own. Not those of the engine's tables,
    // nor those of a program table's tree the survey could not read: they go where they fit.
    for (const auto& [root, name] : named.tableRoots) {
        if (!given.emplace(root, roots.size()).second) continue;
        const bool engines = MinusculasAscii(name).rfind("sqlite_", 0) == 0;
        const bool programs = std::any_of(schema.tables.begin(), schema.tables.end(),
                                          [&](const Database::RepairSchema::Table& t) { return MesmoNome(t.name, name); });
        roots.push_back(root);
        r.treeTables.emplace_back();
        r.othersOwn.push_back(!engines && !programs);
    }
    return roots;
}

// How a program table's tree is read (StanceOf), from the widths of the records of its leaves.
void JudgeTree(sqlite3* src, const Survey& v, const Database::RepairSchema::Table& t, const ProgramTable& own,
               const ReachedTree& reached, const FileReading& file, TableTree& tree) {
    const auto* stored = v.Find(t.name);
    const auto present = ColumnsOf(src, stored->name);
    tree.faulted = reached.faulted || file.overBudget;
    tree.programs = present.empty() || std::equal(present.begin(), present.end(), own.columns.begin(), own.columns.end(),
                                                  [](const std::string& a, const std::string& b) { return MesmoNome(a, b); });
    const auto wide = [&](std::uint64_t n) {
        std::size_t count = 0;
        for (const auto leaf : reached.leaves)
            for (auto i = file.firstOf[leaf]; i < file.endOf[leaf]; ++i)
                count += file.records[i].fieldsKnown && file.records[i].fields == n;
        return count;
    };
    const auto stance = StanceOf(src, present, *stored, t, own, wide);
    tree.columns = stance.columns;
    tree.exact = stance.exact;
    tree.byPosition = stance.byPosition;
    if (!tree.byPosition) tree.fileColumns = present;
}

} // namespace

// Every page once, then the trees; then each record read whole judged by the one rule (PlaceOf).
Reading ReadOriginal(sqlite3* src, const Database::RepairSchema& schema, const std::vector<ProgramTable>& program,
                     const Survey& v) {
    return WithinMemory([&] {
        Reading r;
        r.tables.resize(schema.tables.size());
        r.pages = PagesOf(src);
        if (!r.pages) return r;
        NamedTrees named;
        try {
            named = TreesNamed(src);
        } catch (const Failed&) {
            // The schema table cannot be read through: only the program's trees are known.
        }
        for (const auto& t : schema.tables) named.tables.insert(MinusculasAscii(t.name));
        const auto roots = RootsToRead(schema, v, named, r);
        // The records the reading keeps: as many as the file's bytes could hold one to every five,
        // more than the engine's smallest cell with its pointer takes (six bytes); forty bytes each.
        WalkBudget budget{0, r.pages->bytes / 5 + 1024};
        static_assert(sizeof(FoundRecord) <= 40);
        const auto& layout = r.pages->layout;
        r.file = ReadFile(layout, r.pages->read, r.pages->Count(), roots, budget, Tagger(program, named.tables, layout.textEncoding));
        for (std::size_t n = 0; n < r.treeTables.size(); ++n)
            for (const auto k : r.treeTables[n]) JudgeTree(src, v, schema.tables[k], program[k], r.file.trees[n], r.file, *r.tables[k]);
        static const std::vector<std::size_t> none;
        for (std::size_t i = 0; i < r.file.records.size(); ++i) {
            const auto& rec = r.file.records[i];
            const auto tree = r.file.reachedBy[rec.page];
            const auto& tables = tree ? r.treeTables[tree - 1] : none;
            for (const auto k : tables) {
                auto& t = *r.tables[k];
                t.known += rec.fieldsKnown;
                t.knownOwn += rec.fieldsKnown && OwnRow(t, rec, k);
            }
            if (!rec.whole) continue;
            std::size_t table = 0;
            const auto goes = PlaceOf(r, rec, schema, program, table);
            if (goes == Goes::Row) r.tables[table]->own.push_back(i), r.tables[table]->ids.emplace_back(rec.rowid, rec.digest);
            if (goes == Goes::Stray) r.strays.push_back(i);
            if (goes == Goes::Unplaced) ++r.unplaced;
            // A record of its tree that is not its row: another's laid there.
            for (const auto k : tables) r.tables[k]->foreign += goes != Goes::Row || table != k;
        }
        for (auto& t : r.tables)
            if (t) std::sort(t->ids.begin(), t->ids.end());
        return r;
    });
}

} // namespace vendrix::db::repair_detail
