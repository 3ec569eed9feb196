// Rebuilding a damaged database from what can still be read. The new file takes its tables and
// indexes from the schema the program passes in; the damaged file is only read, as data: no SQL text
// stored in it is ever run (its triggers and views neither, nor do they come over), and only the
// program's tables and columns come over, value by value.
#include "dbengine/database.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/nomes.h"
#include "base/substituicao_arquivo.h"
#include "dbengine/criteria.h"
#include "dbengine/name_collation.h"
#include "dbengine/sqlite_util.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace vendrix::db {

namespace fs = std::filesystem;

namespace {

using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using Query = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// A step of the repair that did not succeed. The repair goes by the engine's result codes, not by
// the error path of the open database, which would count a connection it closes as damaged.
struct Failed {};

Connection OpenConnection(const std::string& path, int flags) {
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &h, flags, nullptr);
    Connection c(h, sqlite3_close_v2);
    if (rc != SQLITE_OK || !DistrustStoredSql(h)) return Connection(nullptr, sqlite3_close_v2);
    RegisterNameCollation(h);
    return c;
}

Query Prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        throw Failed{};
    }
    return Query(st, sqlite3_finalize);
}

void Run(sqlite3* db, const std::string& sql) {
    const auto st = Prepare(db, sql);
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw Failed{};
}

// Only names the program gave are ever written into a statement.
std::string Bracketed(const std::string& name) { return "[" + CheckIdentifier(name) + "]"; }

// The first column of every row of a query with an optional bound text.
std::vector<std::string> Names(sqlite3* db, const std::string& sql, const std::string* param = nullptr) {
    const auto st = Prepare(db, sql);
    if (param) sqlite3_bind_text(st.get(), 1, param->c_str(), static_cast<int>(param->size()), SQLITE_TRANSIENT);
    std::vector<std::string> names;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        if (const auto* text = sqlite3_column_text(st.get(), 0)) names.emplace_back(reinterpret_cast<const char*>(text));
    if (rc != SQLITE_DONE) throw Failed{};
    return names;
}

std::vector<std::string> ColumnsOf(sqlite3* db, const std::string& table) {
    return Names(db, "SELECT name FROM pragma_table_info(?1)", &table);
}

// Copies the rows of one table, in stored order, in the columns both files hold, until the first
// row that cannot be read. Returns whether every row came over with every column the new table has.
bool CopyTable(sqlite3* src, sqlite3* dst, const std::string& table) {
    const auto wanted = ColumnsOf(dst, table);
    const auto present = ColumnsOf(src, table);
    std::string columns, marks;
    int count = 0;
    for (const auto& c : wanted) {
        if (std::none_of(present.begin(), present.end(), [&](const std::string& p) { return MesmoNome(p, c); })) continue;
        columns += (count ? ", " : "") + Bracketed(c);
        marks += count ? ", ?" : "?";
        ++count;
    }
    if (count == 0) return false;
    const auto read = Prepare(src, "SELECT " + columns + " FROM " + Bracketed(table));
    const auto write = Prepare(dst, "INSERT INTO " + Bracketed(table) + " (" + columns + ") VALUES (" + marks + ")");
    bool whole = static_cast<std::size_t>(count) == wanted.size();
    int rc;
    while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
        for (int i = 0; i < count; ++i) sqlite3_bind_value(write.get(), i + 1, sqlite3_column_value(read.get(), i));
        if (sqlite3_step(write.get()) != SQLITE_DONE) whole = false;
        sqlite3_reset(write.get());
    }
    return whole && rc == SQLITE_DONE;
}

// The counters of the program's tables go along: a number given before the repair is never given
// again.
void CopyCounters(sqlite3* src, sqlite3* dst, const Database::RepairSchema& schema) {
    Query read(nullptr, sqlite3_finalize);
    try {
        read = Prepare(src, "SELECT name, seq FROM sqlite_sequence");
    } catch (const Failed&) {
        return; // the file numbered no rows, or its counters cannot be read
    }
    const auto add = Prepare(dst, "INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
                                  "(SELECT 1 FROM sqlite_sequence WHERE name = ?1)");
    const auto raise = Prepare(dst, "UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1");
    while (sqlite3_step(read.get()) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(read.get(), 0);
        if (!text) continue;
        const std::string name = reinterpret_cast<const char*>(text);
        const auto t = std::find_if(schema.tables.begin(), schema.tables.end(),
                                    [&](const Database::RepairSchema::Table& k) { return MesmoNome(k.name, name); });
        if (t == schema.tables.end()) continue;
        for (auto* w : {add.get(), raise.get()}) {
            sqlite3_bind_text(w, 1, t->name.c_str(), static_cast<int>(t->name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_value(w, 2, sqlite3_column_value(read.get(), 1));
            sqlite3_step(w);
            sqlite3_reset(w);
        }
    }
}

std::string RebuiltCopy(const std::string& path) { return path + ".reparo"; }

// What a rebuild from `schema` finds in the original: its tables, and what stays in it alone (its
// tables the schema lacks, its triggers and views, its tables and indexes defined otherwise).
struct Survey {
    std::vector<std::string> stored, unknown;
    std::vector<SchemaObject> code, foreign;
    bool Stores(const std::string& name) const {
        return std::any_of(stored.begin(), stored.end(), [&](const std::string& s) { return MesmoNome(s, name); });
    }
};

// Raises Failed when not even the list of its tables can be read.
Survey SurveyOriginal(sqlite3* src, const Database::RepairSchema& schema) {
    Survey v;
    v.stored = Names(src, "SELECT name FROM sqlite_master WHERE type = 'table' COLLATE NOCASE AND rootpage > 0 "
                          "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    if (ReadStoredCode(src, v.code) != SQLITE_DONE) throw Failed{};
    if (ReadForeignDefinitions(src, schema, v.foreign) != SQLITE_DONE) throw Failed{};
    for (const auto& s : v.stored)
        if (std::none_of(schema.tables.begin(), schema.tables.end(),
                         [&](const Database::RepairSchema::Table& t) { return MesmoNome(t.name, s); }))
            v.unknown.push_back(s);
    return v;
}

std::optional<long long> RowCount(sqlite3* db, const std::string& table) {
    try {
        const auto st = Prepare(db, "SELECT count(*) FROM " + Bracketed(table));
        if (sqlite3_step(st.get()) != SQLITE_ROW) return std::nullopt;
        return sqlite3_column_int64(st.get(), 0);
    } catch (const Failed&) {
        return std::nullopt;
    }
}

// What a rebuilt copy left in the original alone, read again from the two files when the repair
// that made the copy was stopped before it could say so: a table of the schema whose rows the
// original does not all give, in every column the copy has, as many as the copy holds, counts as
// incomplete, as the repair counted it.
Database::RepairReport ReportAgain(const std::string& original, const std::string& copy,
                                   const Database::RepairSchema& schema) {
    Database::RepairReport r;
    r.keptOriginal = original;
    const auto src = OpenConnection(original, SQLITE_OPEN_READONLY);
    const auto dst = OpenConnection(copy, SQLITE_OPEN_READONLY);
    if (!src || !dst) return r;
    try {
        Survey v = SurveyOriginal(src.get(), schema);
        for (const auto& t : schema.tables) {
            if (!t.keepRows) continue;
            bool whole = v.Stores(t.name);
            if (whole) {
                const auto present = ColumnsOf(src.get(), t.name);
                for (const auto& c : ColumnsOf(dst.get(), t.name))
                    if (std::none_of(present.begin(), present.end(), [&](const std::string& p) { return MesmoNome(p, c); }))
                        whole = false;
            }
            const auto rows = whole ? RowCount(src.get(), t.name) : std::nullopt;
            if (!rows || rows != RowCount(dst.get(), t.name)) r.incompleteTables.push_back(t.name);
        }
        r.unknownTables = std::move(v.unknown);
        r.storedCode = std::move(v.code);
        r.foreignDefinitions = std::move(v.foreign);
    } catch (const Failed&) {
    }
    return r;
}

// The original a repair set aside last: of "<path>.bak", "<path>.bak2", ..., the one whose entry
// changed last (a rename sets it).
std::optional<std::string> LastKeptOriginal(const std::string& path) {
    const fs::path p(path);
    const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    const std::string prefix = p.filename().string() + ".bak";
    std::optional<std::string> last;
    struct timespec lastChange {};
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string n = name.substr(prefix.size());
        if (!std::all_of(n.begin(), n.end(), [](unsigned char c) { return std::isdigit(c); })) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!last || st.st_ctim.tv_sec > lastChange.tv_sec ||
            (st.st_ctim.tv_sec == lastChange.tv_sec && st.st_ctim.tv_nsec > lastChange.tv_nsec)) {
            last = (folder / name).string();
            lastChange = st.st_ctim;
        }
    }
    return last;
}

} // namespace

bool Database::Repair(const std::string& path, const RepairSchema& schema, RepairReport* report) {
    const std::string tmp = RebuiltCopy(path);
    // The engine would refuse to follow such a side file at the copy's first write.
    if (const auto companion = UnsafeCompanion(tmp))
        throw ErroExecucao(NumeroErro::ArquivoDanificado, UnsafeCompanionText(*companion));
    std::error_code ec;
    fs::remove(tmp, ec);
    std::vector<std::string> incomplete;
    Survey v;
    bool ok = false;
    {
        auto src = OpenConnection(path, SQLITE_OPEN_READONLY);
        if (!src) return false;
        // A definition the engine cannot load (an index on a column that is not there, an expression
        // nested past its limit) leaves out only that object: the rows of the others still read.
        int tolerant = 0;
        if (sqlite3_db_config(src.get(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, &tolerant) != SQLITE_OK || tolerant != 1)
            return false;
        try {
            v = SurveyOriginal(src.get(), schema);
        } catch (const Failed&) {
            return false; // not even the list of its tables can be read
        }
        auto isStored = [&](const std::string& name) { return v.Stores(name); };
        // A file that holds none of the program's tables is not the program's database: nothing to
        // rebuild from.
        if (std::none_of(schema.tables.begin(), schema.tables.end(), [&](const RepairSchema::Table& t) { return isStored(t.name); }))
            return false;
        auto dst = OpenConnection(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        try {
            if (!dst) throw Failed{};
            // The rebuilt copy is on the disk before it is renamed into place.
            Run(dst.get(), "PRAGMA synchronous = FULL");
            Run(dst.get(), "BEGIN");
            for (const auto& t : schema.tables) {
                Run(dst.get(), t.create);
                if (!t.keepRows) continue;
                // A table missing from the file comes back empty.
                bool whole = false;
                if (isStored(t.name)) {
                    try {
                        whole = CopyTable(src.get(), dst.get(), t.name);
                    } catch (const Failed&) {
                    }
                }
                if (!whole) incomplete.push_back(t.name);
            }
            for (const auto& i : schema.indexes) Run(dst.get(), i);
            CopyCounters(src.get(), dst.get(), schema);
            Run(dst.get(), "COMMIT");
            ok = true;
        } catch (const Failed&) {
        }
    }
    if (!ok) {
        fs::remove(tmp, ec);
        return false;
    }
    // The first original stays where the first repair put it; a later one takes the next free name.
    std::string kept = path + ".bak";
    for (int n = 2; fs::exists(kept, ec) || fs::is_symlink(kept, ec); ++n) kept = path + ".bak" + std::to_string(n);
    fs::rename(path, kept, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    // Each rename reaches the disk before the next: a start after a stop in between finds the
    // original under its kept name and the whole rebuilt copy beside it (FinishInterruptedRepair).
    try {
        SincronizaArquivos({kept});
    } catch (...) {
        std::error_code volta;
        fs::rename(kept, path, volta);
        fs::remove(tmp, volta);
        throw;
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        // The original goes back to its place rather than leave no database at all.
        std::error_code volta;
        fs::rename(kept, path, volta);
        fs::remove(tmp, volta);
        if (!volta) SincronizaArquivos({path});
        return false;
    }
    SincronizaArquivos({path});
    if (report) *report = {kept, incomplete, v.unknown, v.code, v.foreign};
    return true;
}

std::optional<Database::RepairLeftOver> Database::RepairLeftBehind(const std::string& path) {
    std::error_code ec;
    const std::string tmp = RebuiltCopy(path);
    if (fs::exists(fs::symlink_status(path, ec)) || !fs::is_regular_file(fs::symlink_status(tmp, ec))) return std::nullopt;
    return RepairLeftOver{tmp, LastKeptOriginal(path).value_or("")};
}

std::optional<Database::InterruptedRepair> Database::FinishInterruptedRepair(const std::string& path,
                                                                           const RepairSchema& schema) {
    std::error_code ec;
    const auto left = RepairLeftBehind(path);
    if (!left || left->keptOriginal.empty()) return std::nullopt;
    const std::string& tmp = left->copy;
    const std::string& kept = left->keptOriginal;
    bool whole = false;
    try {
        auto copy = Open(tmp);
        copy->CheckIntegrity(&schema);
        const bool complete = std::all_of(schema.tables.begin(), schema.tables.end(),
                                          [&](const RepairSchema::Table& t) { return copy->TableExists(t.name); });
        whole = complete && copy->StoredCode().empty() && copy->ForeignDefinitions(schema).empty();
    } catch (const std::exception&) {
    }
    InterruptedRepair done{whole, kept, {}};
    if (whole) done.report = ReportAgain(kept, tmp, schema);
    fs::rename(whole ? tmp : kept, path, ec);
    if (ec) throw ErroDoDisco(ec.value());
    SincronizaArquivos({path});
    if (!whole) fs::remove(tmp, ec);
    return done;
}

} // namespace vendrix::db
