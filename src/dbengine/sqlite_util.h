// A prepared SQLite statement that finalizes itself, with binding of program values.
#pragma once

#include "dbengine/value.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace vendrix::db {

[[noreturn]] void ThrowSqlite(sqlite3* db, int rc, const std::string& context);

// A connection with a statement cache keeps its finished statements, keyed by their SQL text, and
// hands them out again instead of compiling the text anew; a schema change makes SQLite recompile a
// kept statement on its next step. Close finalizes what it keeps, before the connection closes.
void OpenStatementCache(sqlite3* db);
void CloseStatementCache(sqlite3* db);
// A kept statement for the text, taken out of the cache, or null; `cached` says whether the
// connection keeps statements of that text at all. A kept statement's columns are known only after
// its first step, which compiles it anew if the schema changed meanwhile.
sqlite3_stmt* TakeKeptStatement(sqlite3* db, const std::string& sql, bool& cached);
// Resets the statement and keeps it; false (the caller finalizes it) when the connection keeps none.
bool KeepStatement(sqlite3* db, std::string sql, sqlite3_stmt* st);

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
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        bool cached = false;
        st_ = TakeKeptStatement(db, sql, cached);
        if (st_) {
            sql_ = sql;
            return;
        }
        int rc = sqlite3_prepare_v3(db, sql.c_str(), -1, cached ? SQLITE_PREPARE_PERSISTENT : 0, &st_, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st_);
            ThrowSqlite(db, rc, sql);
        }
        if (cached) sql_ = sql;
    }
    ~Statement() {
        if (st_ && (sql_.empty() || !KeepStatement(db_, std::move(sql_), st_))) sqlite3_finalize(st_);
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
    int Step() { return sqlite3_step(st_); }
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
    std::string sql_; // the key it is kept under, empty when it is not to be kept
};

} // namespace vendrix::db
