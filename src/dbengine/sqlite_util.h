// A prepared SQLite statement that finalizes itself, with binding of program values.
#pragma once

#include "dbengine/database.h"
#include "dbengine/value.h"

#include <sqlite3.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vendrix::db {

[[noreturn]] void ThrowSqlite(sqlite3* db, int rc, const std::string& context);

// The file system layer every connection of the program opens its file through (null: the
// system's own): a read the system refused is the disk's error (SQLITE_IOERR_READ, the cause in
// sqlite3_system_errno), never a damaged file; so is a look at the file's path the disk refused
// when the engine asks whether the file was moved away (SQLITE_IOERR_FSTAT), never a file replaced.
// A database file the system refuses to open for writing for any reason but a file that may not be
// written (ReadOnlyCause) is not opened for reading instead, as the engine would: the open fails
// (SQLITE_CANTOPEN) with the system's error kept (TakeRefusedOperation).
const char* DiskVfs();
// Whether the system's error of an open for writing says that the file may not be written (no
// permission, a file system mounted read-only), rather than that the disk failed.
bool ReadOnlyCause(int systemError);
// The system's error of the last read of the connection's file (or look at its path) the disk
// refused since the last call, or 0: a check that reports what it read as damaged may have met the disk instead.
int TakeRefusedRead(sqlite3* db);
inline constexpr int FcntlTakeRefusedRead = 0x76640001; // the file control that answers it
// A read of the connection's file the disk refused and the engine let pass (`cause`, as
// TakeRefusedRead gave it) is the disk's error all the same, raised here: the engine takes a read
// refused while it loads a writable schema for a definition it cannot load, and one refused while it
// looks whether another program changed the schema for a schema unchanged (a table it does not know
// is then not there), and goes on without what it did not read.
[[noreturn]] void RaiseRefusedRead(int cause);
// The same for the read of `db`'s file the disk refused since the last take, if any.
inline void RaiseRefusedRead(sqlite3* db) {
    if (const int cause = TakeRefusedRead(db)) RaiseRefusedRead(cause);
}
// The system's error behind a result of the engine on `db` when the result is the disk's (an
// input/output error, a full disk, a page found damaged where a read the disk refused left it
// unread), or 0.
int DiskCause(sqlite3* db, int rc);

// The system's error of the last operation on a file of the program's connections (a read, a write,
// a sync, a truncation, a look at its size or path, an open of the database file) the disk refused on this thread since the last
// call, or 0: the engine does not keep the cause of every failure it reports (a sync refused as a
// commit ends among them).
int TakeRefusedOperation();

// Every connection of the program is set alike before its first statement; a library that refuses
// a setting gives no connection at all (null, the engine's result in `rc`). The setting of the syncs
// reads the file's schema: a read or a look the disk refused there is the open's failure, with its
// cause.
sqlite3* OpenHandle(const std::string& path, int flags, int* rc);
// A file the engine could open for reading only: the same open, tried again, names the cause. Only
// a file that may not be written (no permission, a disk that only reads) is a read-only one (3051);
// any other refusal is the disk's.
[[noreturn]] void ThrowReadOnly(const std::string& path);

// Puts the connection's main file back in the journal mode of every connection of the program, a
// rollback journal, when it is in write-ahead-log mode: the committed pages of the log are copied
// into the file and the log removed (the engine copies pages, and moves none to free ones as
// auto-vacuum would; nothing stored in the file runs).
// Thereafter the file holds every page the engine reads, and its pages can be read from it alone
// (record_fields.h). Needs write access and no other connection on the file; outside a transaction.
// Returns the engine's result once the statement ran to its end (the header that leaves the log is
// committed only then): SQLITE_BUSY when another connection keeps the log, SQLITE_CORRUPT when the
// file's header does not say "rollback journal" (bytes 18 and 19 both 1) afterwards.
int LeaveWriteAheadLog(sqlite3* db);

// The number of fields each record of a table holds as the file defines the table (a column the
// engine computes on reading has none); the table's name bound as its parameter.
inline constexpr const char* StoredFieldCountSql = "SELECT count(*) FROM pragma_table_xinfo(?) WHERE hidden <> 2";

// Writes `report` into the table `table` (RepairSchema::reportTable) of the rebuilt copy `dst`, in
// a transaction of its own; returns the engine's result, SQLITE_OK when it is committed.
int WriteRepairReport(sqlite3* dst, const std::string& table, const Database::RepairReport& report);

// Reads the triggers and views of the connection's main file, in the order they were made, into
// `found`; returns the engine's result, SQLITE_DONE when all of them were read.
int ReadStoredCode(sqlite3* db, std::vector<SchemaObject>& found);
// Reads into `found` what Database::ForeignDefinitions names, for the connection's main file;
// returns the engine's result, SQLITE_DONE when the whole schema was read.
int ReadForeignDefinitions(sqlite3* db, const Database::RepairSchema& schema, std::vector<SchemaObject>& found);

// No SQL stored in a file runs in a connection of the program: its triggers never fire, its views
// cannot be read, its schema may call only functions without side effects, and the schema cannot be
// written past the engine. Whoever wrote the file chose that SQL, not the program. False when the
// library refused any of it: the connection must not be used.
inline bool DistrustStoredSql(sqlite3* db) {
    struct Setting {
        int option;
        int value;
    };
    for (const auto [option, value] : {Setting{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0}, Setting{SQLITE_DBCONFIG_ENABLE_VIEW, 0},
                                       Setting{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0}, Setting{SQLITE_DBCONFIG_DEFENSIVE, 1}}) {
        int now = -1;
        if (sqlite3_db_config(db, option, value, &now) != SQLITE_OK || now != value) return false;
    }
    return true;
}

// Runs `attempt` (one call into SQLite on `db`, giving its result code). While another connection
// holds the file and `db` has a wait (Database::SetBusyWait), the wait runs between two attempts,
// after SQLite has returned, and `restart` readies the next attempt; only work that can start over
// (`restartable`) is attempted again. A read of the file the disk refused during an attempt is the
// disk's error (RaiseRefusedRead), whatever result the engine gave: it is raised once `restart` has
// undone the attempt.
int RunWaiting(sqlite3* db, bool restartable, const std::function<int()>& attempt, const std::function<void()>& restart);

// One step of `st`, run as RunWaiting runs it. A step can start over when it is the statement's
// first since a reset and no transaction holds the file yet, or it is the COMMIT that ends one.
int StepWaiting(sqlite3* db, sqlite3_stmt* st);

// The finished statements of one connection, most recently finished first, kept by their SQL text
// and handed out again instead of compiling the text anew; a schema change makes SQLite recompile a
// kept statement on its next step, so a kept statement's columns are known only after its first
// step. The Database owns its connection's cache and clears it before the connection closes.
class StatementCache {
public:
    StatementCache() = default;
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // Whether statements of that text are kept at all.
    static bool Keepable(const std::string& sql);
    // A kept statement for the text, taken out of the cache, or null.
    sqlite3_stmt* Take(const std::string& sql);
    // Resets the statement and keeps it.
    void Keep(std::string sql, sqlite3_stmt* st);
    // Finalizes every kept statement.
    void Clear();

private:
    std::deque<std::pair<std::string, sqlite3_stmt*>> kept_;
};

// A name, quoted so that whatever it holds (a name read from a file among them) stays a name.
inline std::string QuoteName(const std::string& name) {
    std::string q = "\"";
    for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// The statement that reads one whole row of a table by its row id: one text for every reader, so
// a connection compiles it once.
inline std::string RowByIdSql(const std::string& table) { return "SELECT * FROM " + QuoteName(table) + " WHERE rowid = ?"; }

class Statement {
public:
    // With a cache, the statement comes from it when it holds one of that text and goes back to it.
    Statement(sqlite3* db, const std::string& sql, StatementCache* cache = nullptr) : db_(db) {
        if (cache && StatementCache::Keepable(sql)) {
            cache_ = cache;
            sql_ = sql;
            if ((st_ = cache->Take(sql))) return;
        }
        // Compiling reads the schema, which a file held by another connection may not let it do.
        const int rc = RunWaiting(
            db, true,
            [&] { return sqlite3_prepare_v3(db, sql.c_str(), -1, cache_ ? SQLITE_PREPARE_PERSISTENT : 0, &st_, nullptr); },
            [&] {
                sqlite3_finalize(st_);
                st_ = nullptr;
            });
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st_);
            ThrowSqlite(db, rc, sql);
        }
    }
    ~Statement() {
        if (!st_) return;
        if (cache_) cache_->Keep(std::move(sql_), st_);
        else sqlite3_finalize(st_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(const std::vector<Value>& params, int first = 1) {
        for (std::size_t i = 0; i < params.size(); ++i) BindOne(static_cast<int>(i) + first, params[i]);
    }
    void BindOne(int index, const Value& v) {
        const auto& r = v.Raw();
        if (auto p = std::get_if<std::int64_t>(&r)) sqlite3_bind_int64(st_, index, *p);
        else if (auto p = std::get_if<double>(&r)) sqlite3_bind_double(st_, index, *p);
        else if (auto p = std::get_if<std::string>(&r)) sqlite3_bind_text(st_, index, p->c_str(), static_cast<int>(p->size()), SQLITE_TRANSIENT);
        else sqlite3_bind_null(st_, index);
    }
    int Step() { return StepWaiting(db_, st_); }
    Value Column(int i) const {
        switch (sqlite3_column_type(st_, i)) {
        case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(st_, i)));
        case SQLITE_FLOAT: return Value(sqlite3_column_double(st_, i));
        case SQLITE_TEXT: return Value(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                                   static_cast<std::size_t>(sqlite3_column_bytes(st_, i))));
        default: return Value();
        }
    }
    sqlite3_stmt* get() const { return st_; }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    StatementCache* cache_ = nullptr; // where it goes back to, null when it is not kept
    std::string sql_;                 // the key it is kept under
};

} // namespace vendrix::db
