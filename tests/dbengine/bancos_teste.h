// The files the tests of opening and repairing a database start from.
#pragma once

#include "base/erro.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "support/outro_programa_sql.h"
#include "support/pasta_teste.h"

#include <memory>
#include <string>
#include <vector>

namespace vendrix::teste {

// The error number an open and a check of the file raise; 0 for none.
inline int NumeroAoAbrir(const std::string& p) {
    try {
        auto d = db::Database::Open(p);
        d->CheckIntegrity();
    } catch (const ErroExecucao& e) {
        return e.Numero;
    }
    return 0;
}

inline const char* const kCriaT = "CREATE TABLE T (a INTEGER, b TEXT)";

// A file with table T holding `linhas` rows of 200 characters each.
inline void CriaComLinhas(const std::string& caminho, int linhas) {
    auto d = db::Database::Create(caminho);
    d->Execute(kCriaT);
    d->BeginTransaction();
    for (int i = 0; i < linhas; ++i) d->Execute("INSERT INTO T VALUES (?, ?)", {db::Value(i), db::Value(std::string(200, 'x'))});
    d->Commit();
}

// The name column of every row of a query.
inline std::vector<std::string> Nomes(db::Database& d, const std::string& sql) {
    std::vector<std::string> v;
    for (auto rs = d.OpenSnapshot(sql); !rs->Eof(); rs->MoveNext()) v.push_back(rs->Text("name"));
    return v;
}

// Whether the file opens as closed in good order.
inline bool AbreLimpo(const std::string& p) { return db::Database::Open(p)->OpenedClean(); }

// The file opened, checked and closed in good order, as a session of the program leaves it.
inline void Marca(const std::string& p) {
    auto d = db::Database::Open(p);
    d->CheckOnOpen();
    d->MarkClosedCleanly();
}

// A file as another program could leave it: two tables, two triggers that would change what the
// program writes, and a view.
inline void CriaComCodigoGuardado(const std::string& caminho) {
    {
        auto d = db::Database::Create(caminho);
        d->Execute("CREATE TABLE Padrao (CalculoEfetuado INTEGER)");
        d->Execute("INSERT INTO Padrao VALUES (-1)");
        d->Execute("CREATE TABLE Calculos (Vao REAL)");
        d->Execute("INSERT INTO Calculos VALUES (20)");
    }
    teste::ExecutaComoOutroPrograma(
        caminho, "CREATE TRIGGER tv AFTER UPDATE OF CalculoEfetuado ON Padrao WHEN new.CalculoEfetuado = 0 "
                 "BEGIN UPDATE Padrao SET CalculoEfetuado = -1; END;"
                 "CREATE TRIGGER vao AFTER UPDATE ON Padrao BEGIN UPDATE Calculos SET Vao = Vao + 1; END;"
                 "CREATE VIEW Resumo AS SELECT 1 AS x");
}

// A new file holding the repair schema's tables and indexes, with pages of `tamanhoPagina` bytes
// (the engine's own size when 0), open for the rows a test writes.
inline std::unique_ptr<db::Database> CriaComEsquema(const std::string& caminho, const db::Database::RepairSchema& esquema,
                                                    int tamanhoPagina = 0) {
    auto d = db::Database::Create(caminho);
    if (tamanhoPagina > 0) d->Execute("PRAGMA page_size = " + std::to_string(tamanhoPagina));
    for (const auto& t : esquema.tables) d->Execute(t.create);
    for (const auto& i : esquema.indexes) d->Execute(i);
    return d;
}

} // namespace vendrix::teste

// The names the tests of opening and repairing use unqualified.
namespace {
using Pasta = vendrix::teste::PastaTeste;
using vendrix::teste::AbreLimpo;
using vendrix::teste::CriaComCodigoGuardado;
using vendrix::teste::CriaComLinhas;
using vendrix::teste::ErroDe;
using vendrix::teste::kCriaT;
using vendrix::teste::Marca;
using vendrix::teste::Nomes;
using vendrix::teste::NumeroAoAbrir;
} // namespace
