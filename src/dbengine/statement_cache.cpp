#include "dbengine/sqlite_util.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <strings.h>
#include <utility>

namespace vendrix::db {

namespace {

// Finished statements of a connection, most recently finished first. Kept few: a program reads the
// same handful of statements over and over, and one-off texts must not pile up.
constexpr std::size_t KeptPerConnection = 48;

using Kept = std::deque<std::pair<std::string, sqlite3_stmt*>>;

std::mutex g_keptLock;
std::map<sqlite3*, Kept> g_kept;

// A pragma's answer may be fixed when it is compiled (a table's columns), and SQLite does not compile
// it anew when the schema changes: pragmas are never kept.
bool Keepable(const std::string& sql) {
    const auto start = sql.find_first_not_of(" \t\r\n");
    return start == std::string::npos || strncasecmp(sql.c_str() + start, "PRAGMA", 6) != 0;
}

} // namespace

void OpenStatementCache(sqlite3* db) {
    std::lock_guard<std::mutex> lock(g_keptLock);
    g_kept.try_emplace(db);
}

void CloseStatementCache(sqlite3* db) {
    Kept kept;
    {
        std::lock_guard<std::mutex> lock(g_keptLock);
        auto it = g_kept.find(db);
        if (it == g_kept.end()) return;
        kept = std::move(it->second);
        g_kept.erase(it);
    }
    for (auto& [sql, st] : kept) sqlite3_finalize(st);
}

sqlite3_stmt* TakeKeptStatement(sqlite3* db, const std::string& sql, bool& cached) {
    std::lock_guard<std::mutex> lock(g_keptLock);
    auto it = g_kept.find(db);
    cached = it != g_kept.end() && Keepable(sql);
    if (!cached) return nullptr;
    auto& kept = it->second;
    auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& e) { return e.first == sql; });
    if (found == kept.end()) return nullptr;
    sqlite3_stmt* st = found->second;
    kept.erase(found);
    return st;
}

bool KeepStatement(sqlite3* db, std::string sql, sqlite3_stmt* st) {
    sqlite3_stmt* dropped = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_keptLock);
        auto it = g_kept.find(db);
        if (it == g_kept.end()) return false;
        // Reset now, so a statement waiting here holds no read of the file open.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        auto& kept = it->second;
        kept.emplace_front(std::move(sql), st);
        if (kept.size() > KeptPerConnection) {
            dropped = kept.back().second;
            kept.pop_back();
        }
    }
    if (dropped) sqlite3_finalize(dropped);
    return true;
}

} // namespace vendrix::db
