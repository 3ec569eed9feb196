// Rebuilding a damaged database from what can still be read. The new file takes its tables and
// indexes from the schema the program passes in; the damaged file is only read, as data: no SQL text
// stored in it is ever run (its triggers and views neither, nor do they come over), and only the
// program's tables and columns come over, value by value, each from a tree whose rows are the
// table's own. A read or a write the disk refuses at any step is the disk's error: the repair stops
// there, and the file stays as it was; once a rename stands that cannot be undone, the error says
// what now lies where (RepairUnconfirmed). Nor does a copy take the original's place that holds
// fewer rows of a table than the reading of the original's pages found whole in its tree.
#include "dbengine/database.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "base/nomes.h"
#include "base/substituicao_arquivo.h"
#include "dbengine/criteria.h"
#include "dbengine/file_header.h"
#include "dbengine/name_collation.h"
#include "dbengine/private_copy.h"
#include "dbengine/repair_records.h"
#include "dbengine/repair_tally.h"
#include "dbengine/sqlite_util.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace vendrix::db {

namespace fs = std::filesystem;

namespace repair_detail {

// Raises the disk's error when the engine's result `rc` on `db` is the disk's.
void RaiseDiskError(sqlite3* db, int rc) {
    if (const int cause = DiskCause(db, rc)) throw ErroDoDisco(cause);
}

[[noreturn]] void Fail(sqlite3* db, int rc) {
    RaiseDiskError(db, rc);
    throw Failed{};
}

// Through the disk layer, as every connection of the program. Null when the library refused a
// setting; a file or folder the system would not open is the disk's error.
Connection OpenConnection(const std::string& path, int flags) {
    sqlite3* h = nullptr;
    TakeRefusedOperation();
    const int rc = sqlite3_open_v2(path.c_str(), &h, flags, DiskVfs());
    Connection c(h, sqlite3_close_v2);
    if (rc != SQLITE_OK) {
        // The disk layer keeps the open's own cause; the engine's may be that of its retry for reading.
        int cause = TakeRefusedOperation();
        if (!cause && h) cause = sqlite3_system_errno(h);
        if (cause && cause != ENOENT) throw ErroDoDisco(cause);
        return Connection(nullptr, sqlite3_close_v2);
    }
    if (!DistrustStoredSql(h)) return Connection(nullptr, sqlite3_close_v2);
    RegisterNameCollation(h);
    return c;
}

Query Prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr); rc != SQLITE_OK) {
        sqlite3_finalize(st);
        Fail(db, rc);
    }
    return Query(st, sqlite3_finalize);
}

void Run(sqlite3* db, const std::string& sql) {
    const auto st = Prepare(db, sql);
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) Fail(db, rc);
}

// Only names the program gave are ever written into a statement.
std::string Bracketed(const std::string& name) { return "[" + CheckIdentifier(name) + "]"; }

// The first column of every row of a query with an optional bound text.
std::vector<std::string> Names(sqlite3* db, const std::string& sql, const std::string* param) {
    const auto st = Prepare(db, sql);
    if (param) sqlite3_bind_text(st.get(), 1, param->c_str(), static_cast<int>(param->size()), SQLITE_TRANSIENT);
    std::vector<std::string> names;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        if (const auto* text = sqlite3_column_text(st.get(), 0)) names.emplace_back(reinterpret_cast<const char*>(text));
    if (rc != SQLITE_DONE) Fail(db, rc);
    return names;
}

std::vector<std::string> ColumnsOf(sqlite3* db, const std::string& table) {
    return Names(db, "SELECT name FROM pragma_table_info(?1)", &table);
}

bool HasRowids(sqlite3* db, const std::string& table) {
    sqlite3_stmt* probe = nullptr;
    const bool has = sqlite3_prepare_v2(db, ("SELECT rowid FROM " + Bracketed(table)).c_str(), -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    return has;
}

// Copies the rows of one table through the engine's reading, in stored order, in the columns both
// files hold, until the first row that cannot be read; with `ids`, each with its row id (a table
// whose id no column holds). Returns whether every row came over with every column the new table has.
bool CopyTable(sqlite3* src, sqlite3* dst, const std::string& table, bool ids) {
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
    // A file that defines the table without row ids has none to give.
    ids = ids && HasRowids(src, table);
    const int first = ids ? 1 : 0;
    const auto read = Prepare(src, "SELECT " + std::string(first ? "rowid, " : "") + columns + " FROM " + Bracketed(table));
    if (ids) columns += ", rowid", marks += ", ?";
    const auto write = Prepare(dst, "INSERT INTO " + Bracketed(table) + " (" + columns + ") VALUES (" + marks + ")");
    bool whole = static_cast<std::size_t>(count) == wanted.size();
    int rc;
    while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
        for (int i = 0; i < count; ++i) sqlite3_bind_value(write.get(), i + 1, sqlite3_column_value(read.get(), first + i));
        if (ids) sqlite3_bind_value(write.get(), count + 1, sqlite3_column_value(read.get(), 0));
        if (const int written = sqlite3_step(write.get()); written != SQLITE_DONE) {
            RaiseDiskError(dst, written);
            whole = false;
        }
        sqlite3_reset(write.get());
    }
    RaiseDiskError(src, rc);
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
    int rc;
    while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(read.get(), 0);
        if (!text) continue;
        const std::string name = reinterpret_cast<const char*>(text);
        const auto t = std::find_if(schema.tables.begin(), schema.tables.end(),
                                    [&](const Database::RepairSchema::Table& k) { return MesmoNome(k.name, name); });
        if (t == schema.tables.end()) continue;
        for (auto* w : {add.get(), raise.get()}) {
            sqlite3_bind_text(w, 1, t->name.c_str(), static_cast<int>(t->name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_value(w, 2, sqlite3_column_value(read.get(), 1));
            if (const int written = sqlite3_step(w); written != SQLITE_DONE) RaiseDiskError(dst, written);
            sqlite3_reset(w);
        }
    }
    RaiseDiskError(src, rc);
}

std::string RebuiltCopy(const std::string& path) { return path + ".reparo"; }

// "<path>.bak" is the first kept original, "<path>.bak<n>" the n-th.
std::string KeptOriginal(const std::string& path, std::uint32_t n) {
    return path + ".bak" + (n == 1 ? std::string() : std::to_string(n));
}

// The first original stays where the first repair put it; a later one takes the next free name.
// A name the disk would not let be looked at is not taken for a free one.
// A name whose log stands is not free either: the log would be read into the original put there.
std::uint32_t FreeKeptNumber(const std::string& path) {
    std::uint32_t number = 1;
    auto taken = [&](const std::string& kept) { return Examina(kept) || Examina(kept + "-wal") || Examina(kept + "-shm"); };
    while (taken(KeptOriginal(path, number))) ++number;
    return number;
}

// A file's write-ahead log and the log's index go where the file goes: a log left at the file's
// old name would be read into whatever file comes to stand there. Each moves from `from`'s side to
// `to`'s; when anything stands at `to`'s side of one that is to move, nothing moves (EEXIST): a log
// kept back would be read into the file that comes to stand at `from`. Returns the error of a rename
// the disk refused.
std::error_code MoveLog(const std::string& from, const std::string& to) {
    constexpr const char* sides[] = {"-wal", "-shm"};
    for (const char* side : sides)
        if (Examina(from + side) && Examina(to + side)) return std::make_error_code(std::errc::file_exists);
    std::error_code ec;
    for (const char* side : sides)
        if (!ec && Examina(from + side)) fs::rename(from + side, to + side, ec);
    return ec;
}

// A rebuilt copy names the original its repair set aside: its header's application id (offset 68),
// written in the transaction that writes its rows, holds the kept name's number under a tag of the
// program's. It goes wherever the copy goes (a copy of the folder, a move to another disk), which
// the files' times do not: a copy of the folder writes them anew, in its own order. A copy made by
// an earlier version names none (0). The rebuilt file keeps the number once in place, where nothing
// asks for it: only a file at the copy's name is read so.
constexpr std::uint32_t KeptNameTag = 0x56520000;
constexpr std::uint32_t KeptNameMask = 0xFFFF;

std::uint32_t KeptNameRecord(std::uint32_t n) { return n <= KeptNameMask ? KeptNameTag | n : 0; }

// The number of the kept original a rebuilt copy's header names: 0 when it names none.
std::uint32_t NamedOriginal(const FileHeader& h) {
    static const char magic[] = "SQLite format 3";
    if (!std::equal(magic, magic + sizeof magic, h.begin())) return 0;
    const std::uint32_t id = HeaderWord(h, 68);
    return (id & ~KeptNameMask) == KeptNameTag ? id & KeptNameMask : 0;
}


std::vector<Survey::Table> StoredTables(sqlite3* src) {
    const auto st = Prepare(src, "SELECT name, sql, rootpage FROM sqlite_master WHERE type = 'table' COLLATE NOCASE "
                                 "AND rootpage > 0 AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    std::vector<Survey::Table> tables;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto* name = sqlite3_column_text(st.get(), 0);
        if (!name) continue;
        const auto* sql = sqlite3_column_text(st.get(), 1);
        tables.push_back({reinterpret_cast<const char*>(name), sql ? reinterpret_cast<const char*>(sql) : "",
                          sqlite3_column_int64(st.get(), 2)});
    }
    if (rc != SQLITE_DONE) Fail(src, rc);
    return tables;
}

// Raises Failed when not even the list of its tables can be read.
Survey SurveyOriginal(sqlite3* src, const Database::RepairSchema& schema) {
    Survey v;
    v.stored = StoredTables(src);
    if (const int rc = ReadStoredCode(src, v.code); rc != SQLITE_DONE) Fail(src, rc);
    if (const int rc = ReadForeignDefinitions(src, schema, v.foreign); rc != SQLITE_DONE) Fail(src, rc);
    for (const auto& s : v.stored)
        if (std::none_of(schema.tables.begin(), schema.tables.end(),
                         [&](const Database::RepairSchema::Table& t) { return MesmoNome(t.name, s.name); }))
            v.unknown.push_back(s.name);
    return v;
}

// A connection that reads the original, or null.
Connection ReadOriginal(const std::string& path) {
    auto src = OpenConnection(path, SQLITE_OPEN_READONLY);
    if (!src) return src;
    // A definition the engine cannot load (an index on a column that is not there, an expression
    // nested past its limit) leaves out only that object: the rows of the others still read.
    // Nor does a header that counts more pages than the file holds keep the engine from reading
    // those it holds: the read only connection needs no defence against its own writes.
    int tolerant = 0, defensive = 1;
    if (sqlite3_db_config(src.get(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, &tolerant) != SQLITE_OK || tolerant != 1 ||
        sqlite3_db_config(src.get(), SQLITE_DBCONFIG_DEFENSIVE, 0, &defensive) != SQLITE_OK || defensive != 0)
        return Connection(nullptr, sqlite3_close_v2);
    return src;
}

// A read of the original: a connection to the file itself, or, for a file read through its
// write-ahead log, to a private plain copy of the file with its log (PrivateCopy): nothing of the
// original's folder is merged, moved or rewritten before the repair decides. The connection goes
// before the copy.
struct OriginalRead {
    std::unique_ptr<PrivateCopy> copy;
    Connection connection{nullptr, sqlite3_close_v2};
    // The engine loaded the file's schema: its tables can be read through it. A file whose schema's
    // pages are damaged, cut or lost is still read page by page.
    bool schemaRead = false;
    sqlite3* get() const { return connection.get(); }
    explicit operator bool() const { return connection != nullptr; }
};

// What a repair reads of the original: through a read of its own, which holds the file still from
// the survey to the last row copied. Its trees' pages are read from the file itself (PagesOf), or
// from the plain copy that holds its log's commits; a file whose copy the engine could not make
// plain is read by nothing here (null).
OriginalRead OpenOriginal(const std::string& path) {
    OriginalRead read;
    // A log beside a file that keeps none is another copy's: the engine would read it into the file.
    if (auto foreign = ForeignLog(path); !foreign.empty()) throw Database::ForeignLogFound(std::move(foreign));
    if (KeepsWriteAheadLog(path)) {
        read.copy = std::make_unique<PrivateCopy>(path);
        if (!read.copy->Plain()) return read;
    }
    read.connection = ReadOriginal(read.copy ? read.copy->Path() : path);
    try {
        if (read) {
            Run(read.get(), "BEGIN");
            // The schema is loaded now: a read the disk refused while the engine loaded it, which
            // leaves out what it did not read, is the disk's error.
            Run(read.get(), "SELECT count(*) FROM sqlite_master");
            RaiseRefusedRead(read.get());
            read.schemaRead = true;
        }
    } catch (const Failed&) {
        RaiseRefusedRead(read.get());
    }
    return read;
}

std::optional<long long> RowCount(sqlite3* db, const std::string& table) {
    try {
        const auto st = Prepare(db, "SELECT count(*) FROM " + Bracketed(table));
        if (const int rc = sqlite3_step(st.get()); rc != SQLITE_ROW) Fail(db, rc);
        return sqlite3_column_int64(st.get(), 0);
    } catch (const Failed&) {
        return std::nullopt;
    }
}

// A table named short, with the rows the copy holds.
Database::ShortTable Short(const std::string& table, std::optional<long long> rows) {
    Database::ShortTable t{table, {}, {}, {}, {}};
    if (rows && *rows >= 0) t.rows = static_cast<std::uint64_t>(*rows);
    return t;
}

// Whether the copy has a column of the table that the original's table lacks: its values stayed
// nowhere.
bool LacksCopysColumn(sqlite3* src, sqlite3* dst, const std::string& table) {
    const auto present = ColumnsOf(src, table);
    const auto wanted = ColumnsOf(dst, table);
    return std::any_of(wanted.begin(), wanted.end(), [&](const std::string& c) {
        return std::none_of(present.begin(), present.end(), [&](const std::string& p) { return MesmoNome(p, c); });
    });
}

// What a rebuilt copy left in the original alone, read again from the two files when the repair
// that made the copy was stopped before it could say so: each table judged as the repair judges it,
// against the rows the copy holds. What cannot be read again is not vouched for: every table not
// judged is named, with the rows the copy holds.
Database::RepairReport ReportAgain(const std::string& original, const std::string& copy,
                                   const Database::RepairSchema& schema) {
    Database::RepairReport r;
    r.keptOriginal = original;
    const auto src = OpenOriginal(original);
    const auto dst = OpenConnection(copy, SQLITE_OPEN_READONLY);
    std::size_t judged = 0;
    try {
        if (!src || !dst) throw Failed{};
        Survey v = SurveyOriginal(src.get(), schema);
        const auto program = ProgramTables(schema);
        const auto reading = ReadOriginal(src.get(), schema, program, v);
        // Records another table's tree holds that the copy lacks, or holds otherwise.
        const auto elsewhere = PlaceStrays(dst.get(), schema, program, reading, false);
        for (; judged < schema.tables.size(); ++judged) {
            const auto& t = schema.tables[judged];
            if (!t.keepRows) continue;
            TableEvidence e;
            e.tree = reading.Tree(judged);
            e.stored = v.Stores(t.name);
            // A table read under the program's definition has every column of it.
            e.copyShort = e.stored && !(e.tree && e.tree->byPosition) && LacksCopysColumn(src.get(), dst.get(), t.name);
            e.differs = elsewhere.differs[judged];
            e.differing = elsewhere.differing[judged];
            if (auto s = ShortTableOf(src.get(), dst.get(), t.name, program[judged], e)) r.incompleteTables.push_back(std::move(*s));
        }
        r.unknownTables = std::move(v.unknown);
        r.storedCode = std::move(v.code);
        r.foreignDefinitions = std::move(v.foreign);
    } catch (const Failed&) {
        for (; judged < schema.tables.size(); ++judged) {
            const auto& t = schema.tables[judged];
            if (t.keepRows) r.incompleteTables.push_back(Short(t.name, dst ? RowCount(dst.get(), t.name) : std::nullopt));
        }
    }
    return r;
}

// Refuses, before anything is written, a repair that cannot read a table's rows whole: a table whose
// definition in the file cannot say where its columns lie, and whose records are not those of the
// program's table either (or cannot be read from the file's pages at all).
void RefuseUnreadable(sqlite3* src, const Database::RepairSchema& schema, const Survey& v, const Reading& r) {
    for (std::size_t k = 0; k < schema.tables.size(); ++k) {
        const auto& t = schema.tables[k];
        if (!t.keepRows || !v.Stores(t.name)) continue;
        const auto* tree = r.Tree(k);
        const bool unread = tree ? tree->byPosition && tree->NoOwnRecord() : ColumnsOf(src, t.name).empty();
        if (unread) throw Database::RepairRefused(t.name, Database::RepairRefused::Cause::Definition);
    }
}

// Copies the rows of one program table the original stores, those the reading found its own (see
// PlaceOf). Through the engine's reading when the tree met nothing wrong and its definition in the
// file says where its columns lie (a column the file's table added or dropped reads as the engine
// reads it, its defaults filled): a copy whose rows are not those of the reading, as many and each of
// an id the reading found, is written again from the reading. Returns whether a record the copy
// could not take, or a column the file's table lacks, cost the table anything.
bool CopyOwnRows(sqlite3* src, sqlite3* dst, const Database::RepairSchema::Table& t, const ProgramTable& own,
                 const Reading& r, std::size_t k) {
    const auto* tree = r.Tree(k);
    if (!tree || !(tree->byPosition || tree->faulted || tree->foreign > 0)) {
        bool whole = false, agrees = false;
        try {
            whole = CopyTable(src, dst, t.name, own.rowids && !own.rowidColumn);
            agrees = !tree || !own.rowids || AgreesWithReading(dst, t.name, *tree);
        } catch (const Failed&) {
            // The engine could not read the table through: the reading's records follow.
        }
        if (!tree || agrees) return !whole;
    }
    bool whole = false;
    try {
        Run(dst, "DELETE FROM " + Bracketed(t.name));
        whole = WriteTableRecords(dst, t.name, own, r, k);
    } catch (const Failed&) {
        whole = false;
    }
    return !whole;
}

// Writes the rebuilt copy in one transaction: the schema's tables and indexes, the rows of each
// table, the records found outside their own table's tree (`unplaced` counts those left in the
// original alone), its counters, and in its header the number of the original kept (`number`).
// Returns the tables any evidence says are short, with their figures once every record found its
// table.
std::vector<Database::ShortTable> BuildCopy(sqlite3* src, sqlite3* dst, const Database::RepairSchema& schema,
                                   const std::vector<ProgramTable>& program, const Survey& v, const Reading& r,
                                   std::uint32_t number, std::uint64_t& unplaced) {
    // The rebuilt copy is on the disk before it is renamed into place.
    Run(dst, "PRAGMA synchronous = FULL");
    Run(dst, "BEGIN");
    Run(dst, "PRAGMA application_id = " + std::to_string(static_cast<std::int32_t>(KeptNameRecord(number))));
    std::vector<TableEvidence> evidence(schema.tables.size());
    for (std::size_t k = 0; k < schema.tables.size(); ++k) {
        const auto& t = schema.tables[k];
        Run(dst, t.create);
        if (!t.keepRows) continue;
        auto& e = evidence[k];
        e.tree = r.Tree(k);
        e.stored = v.Stores(t.name);
        if (e.stored) e.copyShort = CopyOwnRows(src, dst, t, program[k], r, k);
    }
    for (const auto& i : schema.indexes) Run(dst, i);
    const auto placed = PlaceStrays(dst, schema, program, r);
    unplaced = placed.unplaced;
    std::vector<Database::ShortTable> incomplete;
    for (std::size_t k = 0; k < schema.tables.size(); ++k) {
        if (!schema.tables[k].keepRows) continue;
        evidence[k].differs = placed.differs[k];
        evidence[k].differing = placed.differing[k];
        if (auto s = ShortTableOf(src, dst, schema.tables[k].name, program[k], evidence[k])) incomplete.push_back(std::move(*s));
    }
    CopyCounters(src, dst, schema);
    RaiseRefusedRead(src);
    Run(dst, "COMMIT");
    return incomplete;
}

} // namespace repair_detail

using namespace repair_detail;

std::vector<std::string> Database::KeptOriginals(const std::string& path) {
    const fs::path p(path);
    const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    const std::string prefix = p.filename().string() + ".bak";
    std::vector<std::string> kept;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string n = name.substr(prefix.size());
        if (!std::all_of(n.begin(), n.end(), DigitoAscii)) continue;
        // Gone since the list was read: not there.
        const auto st = Examina((folder / name).string());
        if (st && S_ISREG(st->st_mode)) kept.push_back((folder / name).string());
    }
    // A folder that is not there keeps no original.
    if (ec && !NadaNoCaminho(ec.value())) throw ErroDoDisco(ec.value());
    std::sort(kept.begin(), kept.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return kept;
}

Database::RepairRefused::RepairRefused(const std::string& table, Cause cause)
    : ErroExecucao(NumeroErro::ArquivoDanificado,
                   cause == Cause::NoRecords
                       ? "a lista de tabelas do arquivo não pôde ser lida e nenhuma página dele guarda um registro das "
                         "tabelas do programa; nada foi alterado"
                       : "a definição da tabela " + table + " não pôde ser lida; nada foi alterado"),
      table(table), cause(cause) {}

std::optional<std::string> Database::UnloadableTable(const std::string& path, const RepairSchema& schema) {
    const auto src = OpenOriginal(path);
    if (!src) return std::nullopt;
    std::optional<std::string> unloaded;
    try {
        for (const auto& s : StoredTables(src.get()))
            for (const auto& t : schema.tables)
                if (!unloaded && MesmoNome(t.name, s.name) && ColumnsOf(src.get(), s.name).empty()) unloaded = t.name;
    } catch (const Failed&) {
        return std::nullopt;
    }
    // A read the disk refused while the engine loaded the schema left out what it did not read.
    RaiseRefusedRead(src.get());
    return unloaded;
}

namespace repair_detail {

// Whether the rebuilt copy holds no row of any program table.
bool NoRowPlaced(sqlite3* dst, const Database::RepairSchema& schema) {
    return std::all_of(schema.tables.begin(), schema.tables.end(), [&](const Database::RepairSchema::Table& t) {
        return !t.keepRows || RowCount(dst, t.name).value_or(0) == 0;
    });
}

// Reads the original at `path` and writes the rebuilt copy at `tmp`, its report with it; `done` then
// says what the copy lacks and what stayed in the original alone. False when nothing usable could be
// read: no table of the schema, or not even the list of its tables.
bool WriteRebuiltCopy(const std::string& path, const std::string& tmp, const Database::RepairSchema& schema,
                      std::uint32_t number, Database::RepairReport& done) {
    auto src = OpenOriginal(path);
    if (!src) return false;
    Survey v;
    // Where the schema's own pages cannot be read, the program's tables are its own: their records
    // are placed by what they fit.
    bool schemaLost = !src.schemaRead;
    try {
        if (!schemaLost) v = SurveyOriginal(src.get(), schema);
    } catch (const Failed&) {
        schemaLost = true;
    }
    if (schemaLost && !PagesOf(src.get())) return false; // nor can its pages be told
    // A file whose schema holds none of the program's tables is not the program's database: nothing
    // to rebuild from.
    if (!schemaLost && std::none_of(schema.tables.begin(), schema.tables.end(),
                                    [&](const Database::RepairSchema::Table& t) { return v.Stores(t.name); }))
        return false;
    std::vector<ProgramTable> program;
    Reading reading;
    try {
        program = ProgramTables(schema);
        reading = ReadOriginal(src.get(), schema, program, v);
        RefuseUnreadable(src.get(), schema, v, reading);
    } catch (const Failed&) {
        return false;
    }
    auto dst = OpenConnection(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        if (!dst) throw Failed{};
        done.incompleteTables = BuildCopy(src.get(), dst.get(), schema, program, v, reading, number, done.strayRecords);
        if (schemaLost && NoRowPlaced(dst.get(), schema))
            throw Database::RepairRefused("", Database::RepairRefused::Cause::NoRecords);
        done.unknownTables = std::move(v.unknown);
        done.storedCode = std::move(v.code);
        done.foreignDefinitions = std::move(v.foreign);
        // The report goes with the rebuilt copy, before it takes the original's place: a stop
        // after the renames leaves it for the next start to tell.
        if (!schema.reportTable.empty())
            if (const int rc = WriteRepairReport(dst.get(), schema.reportTable, done); rc != SQLITE_OK) Fail(dst.get(), rc);
    } catch (const Failed&) {
        return false;
    }
    return true;
}

} // namespace repair_detail

bool Database::Repair(const std::string& path, const RepairSchema& schema, RepairReport* report) {
    const std::string tmp = RebuiltCopy(path);
    // The engine would refuse to follow such a side file at the copy's first write.
    if (const auto companion = UnsafeCompanion(tmp))
        throw ErroExecucao(NumeroErro::ArquivoDanificado, UnsafeCompanionText(*companion));
    std::error_code ec;
    fs::remove(tmp, ec);
    // What a step the disk refused left of the copy goes with it.
    auto removeCopy = [&tmp] {
        std::error_code e;
        fs::remove(tmp, e);
        fs::remove(tmp + "-journal", e);
    };
    const std::uint32_t number = FreeKeptNumber(path);
    const std::string kept = KeptOriginal(path, number);
    RepairReport done;
    done.keptOriginal = kept;
    bool ok = false;
    try {
        // The copy alone is written yet: an allocation that fails anywhere there goes with it.
        ok = WithinMemory([&] { return WriteRebuiltCopy(path, tmp, schema, number, done); });
    } catch (...) {
        removeCopy();
        throw;
    }
    if (!ok) {
        removeCopy();
        return false;
    }
    using Outcome = RepairUnconfirmed::Outcome;
    fs::rename(path, kept, ec);
    if (ec) {
        removeCopy();
        throw ErroDoDisco(ec.value());
    }
    // The original goes back to its place rather than leave no database at all; when it cannot,
    // the two files stay as a stop between the renames leaves them, for the next start to finish.
    // The copy goes once the original is known to be back on the disk; until then it stays, and the
    // error says so, as the finishing of a repair says it.
    auto putBack = [&](const ErroExecucao& cause) {
        std::error_code back = MoveLog(kept, path);
        if (!back) fs::rename(kept, path, back);
        if (back) throw RepairUnconfirmed(cause, Outcome::Interrupted, tmp, RepairReport{kept, {}, {}, {}, {}});
        try {
            SincronizaArquivos({path});
        } catch (const ErroExecucao& e) {
            throw RepairUnconfirmed(e, Outcome::OriginalBack, tmp, RepairReport{kept, {}, {}, {}, {}});
        }
        removeCopy();
    };
    // Each rename reaches the disk before the next: a start after a stop in between finds the
    // original under its kept name and the whole rebuilt copy beside it (FinishInterruptedRepair).
    try {
        if (const auto moved = MoveLog(path, kept)) throw ErroDoDisco(moved.value());
        SincronizaArquivos({kept});
    } catch (const ErroExecucao& e) {
        putBack(e);
        throw;
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        const ErroExecucao cause = ErroDoDisco(ec.value());
        putBack(cause);
        throw cause;
    }
    // The rebuilt file stands in place whatever the disk answers now.
    try {
        SincronizaArquivos({path});
    } catch (const ErroExecucao& e) {
        throw RepairUnconfirmed(e, Outcome::Rebuilt, path, std::move(done));
    }
    if (report) *report = std::move(done);
    return true;
}

std::optional<Database::RepairLeftOver> Database::RepairLeftBehind(const std::string& path) {
    const std::string tmp = RebuiltCopy(path);
    if (Examina(path)) return std::nullopt;
    const auto copy = Examina(tmp);
    if (!copy || !S_ISREG(copy->st_mode)) return std::nullopt;
    const auto header = ReadHeader(tmp);
    const std::uint32_t named = header ? NamedOriginal(*header) : 0;
    if (named) {
        const std::string kept = KeptOriginal(path, named);
        if (const auto st = Examina(kept); st && S_ISREG(st->st_mode)) return RepairLeftOver{tmp, kept, {}};
    }
    // No original named, or the one named is not there: only a copy that names none, beside a lone
    // original, is that original's (a repair takes the first free name and none is ever removed).
    auto kept = KeptOriginals(path);
    if (!named && kept.size() == 1) return RepairLeftOver{tmp, kept.front(), {}};
    return RepairLeftOver{tmp, "", std::move(kept)};
}

std::optional<Database::InterruptedRepair> Database::FinishInterruptedRepair(const std::string& path,
                                                                           const RepairSchema& schema) {
    std::error_code ec;
    const auto left = RepairLeftBehind(path);
    if (!left || left->keptOriginal.empty()) return std::nullopt;
    const std::string& tmp = left->copy;
    const std::string& kept = left->keptOriginal;
    bool whole = false;
    std::optional<RepairReport> carried;
    try {
        auto copy = Open(tmp);
        copy->CheckIntegrity(&schema);
        carried = copy->PendingRepairReport(schema);
        // A copy rebuilt before repairs carried their report holds no table for it.
        const bool complete = std::all_of(schema.tables.begin(), schema.tables.end(), [&](const RepairSchema::Table& t) {
            return t.name == schema.reportTable || copy->TableExists(t.name);
        });
        whole = complete && copy->StoredCode().empty() && copy->ForeignDefinitions(schema).empty();
    } catch (const ErroExecucao& e) {
        // A copy the disk would not let be read is not known to be broken: nothing is moved.
        if (EhErroDisco(e.Numero)) throw;
    } catch (const std::exception&) {
    }
    InterruptedRepair done{whole, kept, {}};
    // A log a stop left at the database's name is the original's: it goes with the original.
    if (const auto moved = whole ? MoveLog(path, kept) : MoveLog(kept, path)) throw ErroDoDisco(moved.value());
    // The report the repair carried in the copy is its own words; only a copy made before reports
    // were carried has them read again from the two files.
    if (whole && carried) {
        done.report = std::move(*carried);
        done.report.keptOriginal = kept;
    } else if (whole) {
        done.report = ReportAgain(kept, tmp, schema);
    }
    fs::rename(whole ? tmp : kept, path, ec);
    if (ec) throw ErroDoDisco(ec.value());
    // The rename stands whatever the disk answers now. A copy that could not be used stays until the
    // original is known to be back on the disk.
    try {
        SincronizaArquivos({path});
    } catch (const ErroExecucao& e) {
        using Outcome = RepairUnconfirmed::Outcome;
        if (whole) throw RepairUnconfirmed(e, Outcome::Rebuilt, path, done.report);
        throw RepairUnconfirmed(e, Outcome::OriginalBack, tmp, RepairReport{kept, {}, {}, {}, {}});
    }
    if (!whole) fs::remove(tmp, ec);
    return done;
}

} // namespace vendrix::db
