// A database file written by another program, through a plain connection of the engine that knows
// the program's order of names: such a program may store triggers and views, or write a schema entry
// itself, which the program's own connections never do.
#pragma once

#include "dbengine/name_collation.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace vendrix::teste {

// The journal the other program writes through. In write-ahead-log mode, which the file's header
// keeps once set, its writes go into the log beside the file: its close copies them into the file,
// unless it stopped before (AindaNoLog: the log is left beside the file, holding them).
enum class Diario { Reversao, EscritaAntecipada, AindaNoLog };

// Runs `sql` (one or more statements) on the file, waiting up to `esperaMs` for a file another holds.
inline void ExecutaComoOutroPrograma(const std::string& arquivo, const std::string& sql, Diario diario = Diario::Reversao,
                                      int esperaMs = 10000) {
    sqlite3* h = nullptr;
    char* erro = nullptr;
    const std::string modo = diario == Diario::Reversao ? "" : "PRAGMA journal_mode = WAL; ";
    // Like any program, it waits a while for a file another holds.
    const bool ok = sqlite3_open_v2(arquivo.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                    sqlite3_busy_timeout(h, esperaMs) == SQLITE_OK && (db::RegisterNameCollation(h), true) &&
                    (diario != Diario::AindaNoLog ||
                     sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK) &&
                    sqlite3_exec(h, (modo + sql).c_str(), nullptr, nullptr, &erro) == SQLITE_OK;
    const std::string motivo = erro ? erro : h ? sqlite3_errmsg(h) : "";
    sqlite3_free(erro);
    sqlite3_close_v2(h);
    if (!ok) throw std::runtime_error(sql + ": " + motivo);
}

// Sets the SQL text the file keeps for its schema entry `nome`.
inline void ReescreveEsquema(const std::string& arquivo, const std::string& nome, const std::string& sql) {
    std::string texto;
    for (char c : sql) texto += c == '\'' ? std::string("''") : std::string(1, c);
    std::string chave;
    for (char c : nome) chave += c == '\'' ? std::string("''") : std::string(1, c);
    ExecutaComoOutroPrograma(arquivo, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = '" + texto +
                                          "' WHERE name = '" + chave + "'");
}

} // namespace vendrix::teste
