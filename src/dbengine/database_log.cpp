// The open of a file read through a write-ahead log, on a private copy until its checks are through;
// the logs beside a file that keeps none; the report a repair leaves in the file it rebuilt.
#include "dbengine/database.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "dbengine/name_collation.h"
#include "dbengine/private_copy.h"
#include "dbengine/recordset.h"
#include "dbengine/sqlite_util.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <charconv>
#include <string>
#include <string_view>
#include <filesystem>

#include <fcntl.h>

namespace vendrix::db {

namespace fs = std::filesystem;

std::unique_ptr<Database> Database::OpenThroughCopy(const std::string& path) {
    auto copy = std::make_unique<PrivateCopy>(path);
    // What the engine could not make plain cannot be read from its pages alone, as the checks read it.
    if (!copy->Plain()) LancaErro(NumeroErro::ArquivoDanificado);
    int rc = SQLITE_OK;
    sqlite3* h = OpenHandle(copy->Path(), SQLITE_OPEN_READWRITE, &rc);
    if (!h) ThrowSqlite(nullptr, rc, "open");
    std::unique_ptr<Database> d(new Database(h, copy->Path()));
    rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) ThrowSqlite(h, rc, "open");
    TakeRefusedRead(h);
    TakeRefusedOperation();
    // Nothing written to the copy would reach the original.
    if (rc = sqlite3_exec(h, "PRAGMA query_only = 1", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        ThrowSqlite(h, rc, "open");
    d->original_ = path;
    d->copy_ = std::move(copy);
    // A file read through a log was never marked as closed in good order: every page is checked.
    d->openedClean_ = false;
    return d;
}

void Database::AdoptOriginal() {
    if (!copy_) return;
    int rc = SQLITE_OK;
    sqlite3* h = OpenHandle(original_, SQLITE_OPEN_READWRITE, &rc);
    if (!h) {
        if (!ExaminaDestino(original_)) LancaErro(NumeroErro::ArquivoNaoEncontrado);
        ThrowSqlite(nullptr, rc, "open");
    }
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> original(h, sqlite3_close_v2);
    rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) ThrowSqlite(h, rc, "open");
    TakeRefusedRead(h);
    TakeRefusedOperation();
    if (sqlite3_db_readonly(h, "main") == 1) ThrowReadOnly(original_);
    if (rc = LeaveWriteAheadLog(h); rc != SQLITE_OK) ThrowSqlite(h, rc, "open");
    CloseAllRecordsets();
    // The copy's schema is the original's: what the connection knows of its columns holds.
    statements_->Clear();
    sqlite3_close_v2(db_);
    db_ = original.release();
    RegisterNameCollation(db_);
    if (busyWait_) SetBusyWait(busyWait_, committed_, waited_);
    path_ = original_;
    copy_.reset();
}

namespace {

std::string ForeignLogText(const std::vector<std::string>& files) {
    std::string names;
    for (const auto& f : files) names += (names.empty() ? "" : " e ") + f;
    return "Ao lado do banco de dados há um log que não é dele (" + names +
           "): o banco de dados não é aberto com ele, para que nada desse log entre no banco de dados.";
}

} // namespace

Database::ForeignLogFound::ForeignLogFound(std::vector<std::string> files)
    : ErroExecucao(NumeroErro::ArquivoDanificado, ForeignLogText(files)), files(std::move(files)) {}

std::vector<std::string> Database::SetAsideForeignLog(const std::vector<std::string>& files) {
    auto named = [&](const std::string& file, int n) { return file + ".alheio" + (n == 1 ? "" : std::to_string(n)); };
    int n = 1;
    for (;; ++n) {
        bool free = true;
        for (const auto& f : files) free = free && !Examina(named(f, n));
        if (free) break;
    }
    std::vector<std::string> moved;
    for (const auto& f : files) {
        std::error_code ec;
        fs::rename(f, named(f, n), ec);
        if (ec) throw ErroDoDisco(ec.value());
        moved.push_back(named(f, n));
    }
    return moved;
}

namespace {

// The kinds of the rows of a report, and what each names.
constexpr const char* KeptKind = "original";
constexpr const char* IncompleteKind = "incompleta";
constexpr const char* UnknownKind = "desconhecida";
constexpr const char* StrayKind = "avulsos"; // its name: how many records of no tree stayed in the original
// Of the short table named, in the rows that follow its own: an entry of its index with no row (the
// id), each key column of that entry in its order, and the id of a row another version of which
// stayed in the original.
constexpr const char* MissingKind = "faltante";
constexpr const char* KeyKind = "chave";
constexpr const char* DifferingKind = "diferente";

// A short table's figures, carried beside its name: "rows/had", "rows", or nothing (an earlier
// version's report, or a figure the repair did not know).
std::string Figures(const Database::ShortTable& t) {
    if (!t.rows) return "";
    return std::to_string(*t.rows) + (t.had ? "/" + std::to_string(*t.had) : "");
}

std::optional<std::uint64_t> Number(std::string_view text) {
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return n;
}

Database::ShortTable ReadFigures(const std::string& name, const std::string& figures) {
    Database::ShortTable t{name, {}, {}, {}, {}};
    const std::string_view f(figures);
    const auto slash = f.find('/');
    t.rows = Number(f.substr(0, slash));
    if (t.rows && slash != std::string_view::npos) {
        t.had = Number(f.substr(slash + 1));
        if (!t.had) t.rows.reset(); // figures that do not read as the repair writes them say nothing
    }
    return t;
}

// A row of a short table's detail, laid on the table it follows; one that follows no table of its
// name, or whose id does not read as the repair writes it, says nothing.
void ReadDetail(Database::RepairReport& r, const std::string& kind, const std::string& name, const std::string& object) {
    if (r.incompleteTables.empty() || r.incompleteTables.back().name != name) return;
    auto& t = r.incompleteTables.back();
    if (kind == KeyKind) {
        if (!t.missing.empty()) t.missing.back().key.push_back(object);
        return;
    }
    std::int64_t id = 0;
    const auto [end, ec] = std::from_chars(object.data(), object.data() + object.size(), id);
    if (ec != std::errc{} || end != object.data() + object.size() || object.empty()) return;
    if (kind == MissingKind) t.missing.push_back({id, {}});
    else t.differing.push_back(id);
}

} // namespace

std::vector<std::string> Database::RepairReport::IncompleteNames() const {
    std::vector<std::string> names;
    for (const auto& t : incompleteTables) names.push_back(t.name);
    return names;
}

std::optional<Database::RepairReport> Database::PendingRepairReport(const RepairSchema& schema) {
    if (schema.reportTable.empty() || !TableExists(schema.reportTable)) return std::nullopt;
    auto rows = OpenSnapshot("SELECT Tipo, Nome, Objeto FROM " + QuoteName(schema.reportTable) + " ORDER BY rowid");
    if (rows->Eof()) return std::nullopt;
    RepairReport r;
    for (; !rows->Eof(); rows->MoveNext()) {
        const std::string kind = rows->Text("Tipo");
        const std::string name = rows->Text("Nome");
        if (kind == KeptKind) r.keptOriginal = name;
        else if (kind == IncompleteKind) r.incompleteTables.push_back(ReadFigures(name, rows->Text("Objeto")));
        else if (kind == MissingKind || kind == KeyKind || kind == DifferingKind)
            ReadDetail(r, kind, name, rows->Text("Objeto"));
        else if (kind == UnknownKind) r.unknownTables.push_back(name);
        else if (kind == StrayKind) std::from_chars(name.data(), name.data() + name.size(), r.strayRecords);
        else if (kind == "codigo") r.storedCode.push_back({rows->Text("Objeto"), name});
        else if (kind == "definicao") r.foreignDefinitions.push_back({rows->Text("Objeto"), name});
    }
    return r;
}

void Database::ForgetRepairReport(const RepairSchema& schema) {
    if (schema.reportTable.empty() || !TableExists(schema.reportTable)) return;
    Execute("DELETE FROM " + QuoteName(schema.reportTable));
}

int WriteRepairReport(sqlite3* dst, const std::string& table, const Database::RepairReport& r) {
    int rc = sqlite3_exec(dst, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* raw = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(dst, ("INSERT INTO " + QuoteName(table) + " (Tipo, Nome, Objeto) VALUES (?, ?, ?)").c_str(),
                                -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> add(raw, sqlite3_finalize);
    auto row = [&](const char* kind, const std::string& name, const std::string& object) {
        if (rc != SQLITE_OK) return;
        sqlite3_bind_text(raw, 1, kind, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(raw, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(raw, 3, object.c_str(), static_cast<int>(object.size()), SQLITE_TRANSIENT);
        if (const int done = sqlite3_step(raw); done != SQLITE_DONE) rc = done;
        sqlite3_reset(raw);
    };
    row(KeptKind, r.keptOriginal, "");
    for (const auto& t : r.incompleteTables) {
        row(IncompleteKind, t.name, Figures(t));
        for (const auto& m : t.missing) {
            row(MissingKind, t.name, std::to_string(m.id));
            for (const auto& k : m.key) row(KeyKind, t.name, k);
        }
        for (const auto id : t.differing) row(DifferingKind, t.name, std::to_string(id));
    }
    for (const auto& t : r.unknownTables) row(UnknownKind, t, "");
    if (r.strayRecords) row(StrayKind, std::to_string(r.strayRecords), "");
    for (const auto& o : r.storedCode) row("codigo", o.name, o.type);
    for (const auto& o : r.foreignDefinitions) row("definicao", o.name, o.type);
    if (rc == SQLITE_OK) rc = sqlite3_exec(dst, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite3_exec(dst, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

} // namespace vendrix::db
