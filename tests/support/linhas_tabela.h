// Every row of a table of a database file, each value with its type, in stored order: what the tests
// of a repair compare before and after it.
#pragma once

#include "dbengine/database.h"

#include <sqlite3.h>

#include <string>

namespace vendrix::teste {

// "not read" when the table cannot be read.
inline std::string Linhas(const std::string& arquivo, const std::string& tabela) {
    auto banco = db::Database::Open(arquivo);
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT * FROM [" + tabela + "] ORDER BY rowid";
    if (sqlite3_prepare_v2(banco->Handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return "not read";
    std::string linhas;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            linhas += std::to_string(sqlite3_column_type(st, i)) + ":";
            if (const auto* texto = sqlite3_column_text(st, i)) linhas += reinterpret_cast<const char*>(texto);
            linhas += "|";
        }
        linhas += "\n";
    }
    sqlite3_finalize(st);
    return linhas;
}

} // namespace vendrix::teste
