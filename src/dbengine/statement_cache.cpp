#include "dbengine/sqlite_util.h"

#include "base/nomes.h"

#include <algorithm>
#include <utility>

namespace vendrix::db {

namespace {

// Kept few: a program reads the same handful of statements over and over, and one-off texts must not
// pile up.
constexpr std::size_t KeptPerConnection = 48;

} // namespace

StatementCache::~StatementCache() { Clear(); }

bool StatementCache::Keepable(const std::string& sql) {
    // A pragma's answer may be fixed when it is compiled (a table's columns), and SQLite does not
    // compile it anew when the schema changes: pragmas are never kept.
    const auto start = sql.find_first_not_of(" \t\r\n");
    return start == std::string::npos || !MesmoNome(std::string_view(sql).substr(start, 6), "PRAGMA");
}

sqlite3_stmt* StatementCache::Take(const std::string& sql) {
    auto found = std::find_if(kept_.begin(), kept_.end(), [&](const auto& e) { return e.first == sql; });
    if (found == kept_.end()) return nullptr;
    sqlite3_stmt* st = found->second;
    kept_.erase(found);
    return st;
}

void StatementCache::Keep(std::string sql, sqlite3_stmt* st) {
    // Reset now, so a statement waiting here holds no read of the file open.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    kept_.emplace_front(std::move(sql), st);
    if (kept_.size() > KeptPerConnection) {
        sqlite3_finalize(kept_.back().second);
        kept_.pop_back();
    }
}

void StatementCache::Clear() {
    for (auto& [sql, st] : kept_) sqlite3_finalize(st);
    kept_.clear();
}

} // namespace vendrix::db
