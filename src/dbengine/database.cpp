#include "dbengine/database.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "base/nomes.h"
#include "dbengine/file_header.h"
#include "dbengine/name_collation.h"
#include "dbengine/private_copy.h"
#include "dbengine/record_fields.h"
#include "dbengine/recordset.h"
#include "dbengine/sqlite_util.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vendrix::db {

namespace fs = std::filesystem;

struct Database::ColumnCache {
    std::map<std::string, std::vector<std::string>> byTable;
};

namespace {

// Connections that met a damaged page: the file they leave is never marked as closed in good order.
std::mutex g_damagedLock;
std::set<sqlite3*> g_damaged;

void NoteDamaged(sqlite3* db) {
    if (!db) return;
    std::lock_guard<std::mutex> lock(g_damagedLock);
    g_damaged.insert(db);
}

bool MetDamage(sqlite3* db, bool forget) {
    std::lock_guard<std::mutex> lock(g_damagedLock);
    const bool met = g_damaged.count(db) > 0;
    if (forget) g_damaged.erase(db);
    return met;
}

// The change counter (offset 24) moves with every commit in rollback-journal mode; the clean mark
// is the user version (offset 60) set, by the commit that moves the counter, to the counter's new
// value. A commit by anyone afterwards leaves the two apart. Files in write-ahead-log mode (bytes
// 18 and 19 not 1) keep no counter and are never taken as clean; the open puts them back in the
// rollback journal, a commit that moves the counter.
constexpr std::size_t ChangeCounterAt = 24;
constexpr std::size_t UserVersionAt = 60;

bool RollbackJournalMode(const FileHeader& h) { return h[18] == 1 && h[19] == 1; }

bool MarkedClean(const FileHeader& h) {
    const auto counter = HeaderWord(h, ChangeCounterAt);
    return RollbackJournalMode(h) && counter != 0 && counter == HeaderWord(h, UserVersionAt);
}

// A journal or write-ahead log beside the file: a write was under way when its program stopped.
bool InterruptedWrite(const std::string& path) {
    for (const char* side : {"-journal", "-wal"})
        if (const auto st = ExaminaDestino(path + side); st && S_ISREG(st->st_mode) && st->st_size > 0) return true;
    return false;
}

long long PragmaNumber(sqlite3* db, const char* pragma) {
    Statement st(db, pragma);
    const int rc = st.Step();
    if (rc != SQLITE_ROW) ThrowSqlite(db, rc, pragma);
    return sqlite3_column_int64(st.get(), 0);
}

// Reads every row a probe yields. Every text and blob is read whole, so a row spilling onto overflow
// pages reads them too. Numbers are never spilled: asking their length would only convert them to text.
void ReadProbeRows(sqlite3* db, sqlite3_stmt* st, const std::string& sql) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
            const int type = sqlite3_column_type(st, i);
            if (type == SQLITE_TEXT || type == SQLITE_BLOB) sqlite3_column_bytes(st, i);
        }
    if (rc != SQLITE_DONE) ThrowSqlite(db, rc, sql);
}

using ProbeStatement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// A probe compiled; null when the engine cannot plan it (a table without row ids): it proves nothing
// and is skipped.
ProbeStatement PrepareProbe(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
    if (rc == SQLITE_OK) return ProbeStatement(raw, sqlite3_finalize);
    sqlite3_finalize(raw);
    const int base = rc & 0xFF;
    if (base == SQLITE_CORRUPT || base == SQLITE_NOTADB || base == SQLITE_IOERR) ThrowSqlite(db, rc, sql);
    return ProbeStatement(nullptr, sqlite3_finalize);
}

void Probe(sqlite3* db, const std::string& sql) {
    if (auto st = PrepareProbe(db, sql)) ReadProbeRows(db, st.get(), sql);
}

// A table read down its first and last branches, and its first and last rows read whole. The rows
// are read by the statement the recordsets read a row with, which a run compiles once for both.
void ProbeTableEnds(sqlite3* db, StatementCache* cache, const std::string& table) {
    const auto t = QuoteName(table);
    const std::string ends = "SELECT (SELECT min(rowid) FROM " + t + "), (SELECT max(rowid) FROM " + t + ")";
    auto st = PrepareProbe(db, ends);
    if (!st) return;
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) ThrowSqlite(db, rc, ends);
    if (sqlite3_column_type(st.get(), 0) == SQLITE_NULL) return; // an empty table: its root was read
    const sqlite3_int64 first = sqlite3_column_int64(st.get(), 0);
    const sqlite3_int64 last = sqlite3_column_int64(st.get(), 1);
    st.reset();
    const std::string rowSql = RowByIdSql(table);
    Statement row(db, rowSql, cache);
    auto read = [&](sqlite3_int64 id) {
        sqlite3_reset(row.get());
        sqlite3_bind_int64(row.get(), 1, id);
        ReadProbeRows(db, row.get(), rowSql);
    };
    read(first);
    if (last != first) read(last);
}

// The number of fields the record of a table's first (or last) row holds, read from the file as
// it lies on the disk (see EdgeRecordFields), which the open left out of write-ahead-log mode.
// Nullopt also for a file in that mode.
std::optional<std::uint64_t> EdgeFieldsOnDisk(const std::string& path, const FileHeader& h, long long root, bool last) {
    const auto layout = LayoutOf(h.data());
    if (!layout || root < 1) return std::nullopt;
    const RawFile file(path);
    const PageReader read = [&](std::uint32_t number, std::vector<unsigned char>& page) {
        return file.Read(page.data(), layout->size, static_cast<off_t>(number - 1) * layout->size);
    };
    return EdgeRecordFields(*layout, read, static_cast<std::uint32_t>(root), last);
}

} // namespace

sqlite3* OpenHandle(const std::string& path, int flags, int* rc) {
    sqlite3* h = nullptr;
    *rc = sqlite3_open_v2(path.c_str(), &h, flags, DiskVfs());
    if (*rc == SQLITE_OK && !DistrustStoredSql(h)) *rc = SQLITE_ERROR;
    if (*rc == SQLITE_OK) {
        sqlite3_busy_timeout(h, 250);
        // Every commit waits for the disk, whatever the library was built to do by default: a commit
        // that a power cut could take back would let the file vouch for result files it no longer matches.
        *rc = sqlite3_exec(h, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    }
    if (*rc == SQLITE_OK) return h;
    sqlite3_close_v2(h);
    return nullptr;
}

void ThrowReadOnly(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    const int cause = fd < 0 ? errno : 0;
    if (fd >= 0) ::close(fd);
    if (cause == 0) LancaErro(ErrFileReadOnly);
    if (!ReadOnlyCause(cause)) throw ErroDoDisco(cause);
    throw ErroExecucao(ErrFileReadOnly, DescricaoErro(ErrFileReadOnly) + " " + ErroDoDisco(cause).Descricao);
}

int DiskCause(sqlite3* db, int rc) {
    switch (rc & 0xFF) {
    // What a read the disk refused left unread is not damage.
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: TakeRefusedOperation(); return TakeRefusedRead(db);
    case SQLITE_FULL: return ENOSPC;
    // The database file the system refused to open, with the cause the file system layer kept.
    case SQLITE_CANTOPEN: return TakeRefusedOperation();
    case SQLITE_IOERR: {
        // The cause the file system layer saw comes first: the engine's own may be an older one.
        const int refused = TakeRefusedRead(db);
        const int operation = TakeRefusedOperation();
        const int sistema = db ? sqlite3_system_errno(db) : 0;
        return operation ? operation : sistema ? sistema : refused ? refused : EIO;
    }
    default: return 0;
    }
}

void ThrowSqlite(sqlite3* db, int rc, const std::string& context) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (!context.empty()) msg = context + ": " + msg;
    // The file at the path was replaced (or removed) since this connection opened it: another
    // program's doing, not the disk's, and nothing of this connection's reaches the new file.
    if ((db ? sqlite3_extended_errcode(db) : rc) == SQLITE_READONLY_DBMOVED) LancaErro(NumeroErro::ArquivoSubstituido);
    if (const int cause = DiskCause(db, rc)) throw ErroDoDisco(cause);
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        NoteDamaged(db); throw ErroExecucao(NumeroErro::ArquivoDanificado, DescricaoErro(NumeroErro::ArquivoDanificado));
    case SQLITE_BUSY:
    case SQLITE_LOCKED: LancaErro(ErrFileInUse);
    case SQLITE_READONLY: LancaErro(ErrFileReadOnly);
    case SQLITE_CANTOPEN: throw ErroExecucao(NumeroErro::ErroDisco, DescricaoErro(NumeroErro::ErroDisco));
    default: throw ErroExecucao(NumeroErro::ErroBancoGenerico, msg);
    }
}

Database::Database(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)), columns_(std::make_unique<ColumnCache>()),
      statements_(std::make_unique<StatementCache>()) {
    RegisterNameCollation(db_);
}

Database::~Database() { Close(); }

std::unique_ptr<Database> Database::Create(const std::string& path) {
    // An empty file is no database yet: a place reserved for a new one.
    if (const auto st = ExaminaDestino(path); st && !(S_ISREG(st->st_mode) && st->st_size == 0))
        throw ErroExecucao(NumeroErro::ErroBancoGenerico, "O banco de dados já existe.");
    int rc = SQLITE_OK;
    sqlite3* h = OpenHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &rc);
    if (!h) ThrowSqlite(nullptr, rc, "create");
    std::unique_ptr<Database> d(new Database(h, path));
    // A file made here holds nothing this connection did not write.
    d->checked_ = true;
    return d;
}

std::unique_ptr<Database> Database::Open(const std::string& path) {
    // A file the disk could not look at is the disk's, not a missing one.
    const auto st = ExaminaDestino(path);
    if (!st) LancaErro(NumeroErro::ArquivoNaoEncontrado);
    if (!S_ISREG(st->st_mode)) LancaErro(NumeroErro::ErroDisco);
    // A side file in the way is the folder's state, not a fault of the disk: the file cannot be
    // opened as it stands.
    if (const auto companion = UnsafeCompanion(path))
        throw ErroExecucao(NumeroErro::ArquivoDanificado, UnsafeCompanionText(*companion));
    // Nothing at the path keeps a log, so no log beside it is its own.
    if (auto foreign = ForeignLog(path); !foreign.empty()) throw ForeignLogFound(std::move(foreign));
    if (KeepsWriteAheadLog(path)) return OpenThroughCopy(path);
    int rc = SQLITE_OK;
    sqlite3* h = OpenHandle(path, SQLITE_OPEN_READWRITE, &rc);
    if (!h) {
        if (!ExaminaDestino(path)) LancaErro(NumeroErro::ArquivoNaoEncontrado);
        ThrowSqlite(nullptr, rc, "open");
    }
    std::unique_ptr<Database> d(new Database(h, path));
    // Looked at before the engine's first read, which rolls an interrupted write back.
    const bool interrupted = InterruptedWrite(path);
    // SQLite opens lazily: read the schema now so a damaged or foreign file is reported at once.
    rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) ThrowSqlite(h, rc, "open");
    // A read the disk refused that the engine made again, whole, is behind it.
    TakeRefusedRead(h);
    TakeRefusedOperation();
    if (sqlite3_db_readonly(h, "main") == 1) ThrowReadOnly(path);
    const auto header = ReadHeader(path);
    d->openedClean_ = !interrupted && header && MarkedClean(*header);
    return d;
}

std::optional<std::string> Database::UnsafeCompanion(const std::string& path) {
    std::error_code ec;
    // The engine keeps its side files beside the file the name leads to; a path the disk would not
    // resolve is the disk's error, one that leads nowhere has its side files beside the name.
    auto real = fs::canonical(path, ec);
    if (ec && !NadaNoCaminho(ec.value())) throw ErroDoDisco(ec.value());
    if (ec) real = path;
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        const std::string companion = real.string() + side;
        if (const auto st = Examina(companion); st && !S_ISREG(st->st_mode)) return companion;
    }
    return std::nullopt;
}

std::string UnsafeCompanionText(const std::string& companion) {
    return "O arquivo " + companion +
           ", ao lado do banco de dados, não é um arquivo comum (é um link simbólico, uma pasta ou outro "
           "objeto): o banco de dados não é aberto enquanto ele estiver lá.";
}

namespace {

// One row of a file's schema, as stored.
struct SchemaRow {
    std::string type, name, table, sql;
    bool named = true; // its type, name and table are all given
    bool hasSql = false;
    long long root = 0;
};

// Every row of the connection's main schema, in the order they were made; returns the engine's
// result, SQLITE_DONE when all were read.
int ReadSchemaRows(sqlite3* db, std::vector<SchemaRow>& rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql, rootpage FROM sqlite_master ORDER BY rowid", -1,
                                &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        SchemaRow r;
        for (auto [i, text] : {std::pair{0, &r.type}, std::pair{1, &r.name}, std::pair{2, &r.table}, std::pair{3, &r.sql}}) {
            if (const auto* t = sqlite3_column_text(raw, i)) *text = reinterpret_cast<const char*>(t);
            else if (i < 3) r.named = false;
        }
        r.hasSql = sqlite3_column_type(raw, 3) != SQLITE_NULL;
        r.root = sqlite3_column_int64(raw, 4);
        rows.push_back(std::move(r));
    }
    return rc;
}

// The engine takes a row's type in any case ("Index" makes an index): what it is, in the words the
// program uses.
std::string Kind(const std::string& type) {
    return MinusculasAscii(type);
}

const Database::RepairSchema::Table* SchemaTable(const Database::RepairSchema& schema, const std::string& name) {
    for (const auto& t : schema.tables)
        if (MesmoNome(t.name, name)) return &t;
    return nullptr;
}

// A row that is a table or an index of the schema stored word for word as the schema states it:
// any other text, or any other spelling of its type, may define anything. An index the engine made
// for a constraint has no text: the schema's tables have none.
bool ExactSchemaRow(const Database::RepairSchema& schema, const SchemaRow& r) {
    if (!r.hasSql) return false;
    if (r.type == "table") {
        const auto* t = SchemaTable(schema, r.name);
        return t && r.sql == t->create;
    }
    return r.type == "index" && SchemaTable(schema, r.table) &&
           std::find(schema.indexes.begin(), schema.indexes.end(), r.sql) != schema.indexes.end();
}

// The engine's own table of counters, as the engine makes it.
constexpr const char* SequenceTableSql = "CREATE TABLE sqlite_sequence(name,seq)";

// The tables the checks read (see Database::CheckIntegrity).
struct CheckedTables {
    bool whole = true;               // every tree of the file, its free pages too
    std::vector<std::string> tables; // otherwise these, with their indexes
    bool Holds(const std::string& table) const {
        return whole || std::any_of(tables.begin(), tables.end(), [&](const std::string& t) { return MesmoNome(t, table); });
    }
};

CheckedTables TablesToCheck(const std::vector<SchemaRow>& rows, const Database::RepairSchema* own) {
    CheckedTables c;
    if (!own) return c;
    for (const auto& r : rows) {
        if (Kind(r.type) != "table") continue;
        if (ExactSchemaRow(*own, r) || (r.name == "sqlite_sequence" && r.hasSql && r.sql == SequenceTableSql))
            c.tables.push_back(r.name);
        else
            c.whole = false;
    }
    return c;
}

} // namespace

int ReadStoredCode(sqlite3* db, std::vector<SchemaObject>& found) {
    std::vector<SchemaRow> rows;
    const int rc = ReadSchemaRows(db, rows);
    for (const auto& r : rows)
        if (const auto kind = Kind(r.type); kind == "trigger" || kind == "view") found.push_back({kind, r.name});
    return rc;
}

std::vector<SchemaObject> Database::StoredCode() {
    std::vector<SchemaObject> found;
    if (const int rc = ReadStoredCode(db_, found); rc != SQLITE_DONE) ThrowSqlite(db_, rc, "schema");
    return found;
}

int ReadForeignDefinitions(sqlite3* db, const Database::RepairSchema& schema, std::vector<SchemaObject>& found) {
    std::vector<SchemaRow> rows;
    const int rc = ReadSchemaRows(db, rows);
    for (const auto& r : rows) {
        const auto kind = Kind(r.type);
        if (kind == "trigger" || kind == "view") continue; // stored code, named by ReadStoredCode
        // Fail closed: any row on a table of the schema that is not exactly one of the schema's.
        if ((SchemaTable(schema, r.name) || SchemaTable(schema, r.table)) && !ExactSchemaRow(schema, r))
            found.push_back({kind == "table" ? "table" : "index", r.name});
    }
    return rc;
}

std::vector<SchemaObject> Database::ForeignDefinitions(const RepairSchema& schema) {
    std::vector<SchemaObject> found;
    if (const int rc = ReadForeignDefinitions(db_, schema, found); rc != SQLITE_DONE) ThrowSqlite(db_, rc, "schema");
    return found;
}

void Database::CheckIntegrity(const RepairSchema* own) {
    std::vector<SchemaRow> rows;
    if (const int rc = ReadSchemaRows(db_, rows); rc != SQLITE_DONE) ThrowSqlite(db_, rc, "check");
    const auto checked = TablesToCheck(rows, own);
    std::vector<std::string> checks;
    // The full check compares each index with its table: an index short of its rows is damage.
    if (checked.whole) checks.push_back("PRAGMA integrity_check");
    for (const auto& t : checked.whole ? std::vector<std::string>{} : checked.tables)
        checks.push_back("PRAGMA integrity_check(" + QuoteName(t) + ")");
    for (const auto& check : checks) {
        Statement st(db_, check);
        const int rc = st.Step();
        if (rc != SQLITE_ROW) ThrowSqlite(db_, rc, "check");
        const auto* r = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        if (!r || std::string(r) != "ok") {
            if (const int refused = TakeRefusedRead(db_)) throw ErroDoDisco(refused);
            NoteDamaged(db_);
            LancaErro(NumeroErro::ArquivoDanificado);
        }
    }
}

void Database::CheckStructure(const RepairSchema* schema) {
    if (!db_) LancaErro(NumeroErro::ErroBancoGenerico);
    // One read transaction holds the file still: no other program commits, so its length cannot
    // change, between the page count and the length read here.
    const bool own = !transaction_;
    if (own) Execute("BEGIN");
    try {
        CheckStructureRead(schema);
    } catch (...) {
        if (own) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (own) Execute("COMMIT");
}

void Database::CheckStructureRead(const RepairSchema* own) {
    auto damaged = [this] {
        NoteDamaged(db_);
        LancaErro(NumeroErro::ArquivoDanificado);
    };
    // A file cut short or grown past its last page.
    const long long pages = PragmaNumber(db_, "PRAGMA page_count");
    const long long pageSize = PragmaNumber(db_, "PRAGMA page_size");
    const long long freePages = PragmaNumber(db_, "PRAGMA freelist_count");
    std::error_code ec;
    const auto length = fs::file_size(path_, ec);
    if (ec) throw ErroDoDisco(ec.value());
    if (pages < 1 || freePages >= pages || static_cast<unsigned long long>(pages * pageSize) != length) damaged();
    // Each tree read down its first and last branches: a damaged root or edge page shows at once.
    std::vector<SchemaRow> rows;
    if (const int rc = ReadSchemaRows(db_, rows); rc != SQLITE_DONE) ThrowSqlite(db_, rc, "check");
    const auto checked = TablesToCheck(rows, own);
    const auto header = ReadHeader(path_);
    if (!header) ThrowSqlite(db_, SQLITE_IOERR, "check");
    for (const auto& r : rows) {
        const auto kind = Kind(r.type);
        if ((kind != "table" && kind != "index") || r.root <= 0) continue;
        if (!r.named) damaged();
        if (!checked.Holds(r.table)) continue;
        if (kind == "table") {
            ProbeTableEnds(db_, statements_.get(), r.name);
            // A row with more fields than the table has columns is another table's: two roots
            // exchanged, or a tree that is not this table's. So is one with fewer in a table the
            // program defined, whose every row the engine writes whole.
            Statement count(db_, StoredFieldCountSql, statements_.get());
            count.Bind({Value(r.name)});
            if (const int rc = count.Step(); rc != SQLITE_ROW) ThrowSqlite(db_, rc, "check");
            const auto columns = static_cast<std::uint64_t>(sqlite3_column_int64(count.get(), 0));
            const bool whole = own && ExactSchemaRow(*own, r);
            for (const bool last : {false, true})
                if (const auto fields = EdgeFieldsOnDisk(path_, *header, r.root, last);
                    fields && (*fields > columns || (whole && *fields < columns)))
                    damaged();
        } else {
            Probe(db_, "SELECT 1 FROM " + QuoteName(r.table) + " INDEXED BY " + QuoteName(r.name) + " LIMIT 1");
        }
    }
}

void Database::CheckOnOpen(const RepairSchema* own) {
    CheckStructure(own);
    if (!openedClean_) CheckIntegrity(own);
    checked_ = true;
}

// Inside a write transaction: the mark the commit about to be made leaves in the header.
void Database::SetMarkForCommit() {
    // Written first, this takes the reserved lock: no one else commits before this transaction, so
    // the header read now is the last one and the commit moves its counter by one.
    Execute("PRAGMA user_version = 0");
    // A file whose damage showed loses its mark; one this connection never checked gets none.
    if (MetDamage(db_, false) || !checked_) return;
    const auto h = ReadHeader(path_);
    if (!h) throw ErroDoDisco(errno);
    const auto mark = HeaderWord(*h, ChangeCounterAt) + 1;
    Execute("PRAGMA user_version = " + std::to_string(static_cast<std::int32_t>(mark)));
}

void Database::MarkClosedCleanly() {
    if (!db_ || transaction_ || copy_) return;
    const bool damaged = MetDamage(db_, false);
    // A connection whose open was not checked vouches for nothing: the file stays as it found it.
    if (!damaged && !checked_) return;
    auto done = [damaged](const FileHeader& h) {
        return !RollbackJournalMode(h) || (damaged ? HeaderWord(h, UserVersionAt) == 0 : MarkedClean(h));
    };
    if (auto h = ReadHeader(path_); !h || done(*h)) return;
    Execute("BEGIN IMMEDIATE");
    try {
        SetMarkForCommit();
        Execute("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Database::Execute(const std::string& sql, const std::vector<Value>& params) {
    if (!db_) LancaErro(NumeroErro::ErroBancoGenerico);
    Statement st(db_, sql, statements_.get());
    st.Bind(params);
    int rc = st.Step();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) ThrowSqlite(db_, rc, sql);
    if (sql.find("CREATE") != std::string::npos || sql.find("ALTER") != std::string::npos ||
        sql.find("DROP") != std::string::npos)
        columns_->byTable.clear();
}

long long Database::RowsAffected() const { return db_ ? sqlite3_changes64(db_) : 0; }

long long Database::Count(const std::string& table, const Criteria& where) {
    std::string sql = "SELECT count(*) FROM [" + CheckIdentifier(table) + "]";
    if (!where.Empty()) sql += " WHERE " + where.Sql();
    Statement st(db_, sql, statements_.get());
    st.Bind(where.Params());
    int rc = st.Step();
    if (rc != SQLITE_ROW) ThrowSqlite(db_, rc, sql);
    return sqlite3_column_int64(st.get(), 0);
}

const std::vector<std::string>& Database::Columns(const std::string& table) {
    const auto key = MaiusculasAscii(table);
    auto it = columns_->byTable.find(key);
    if (it != columns_->byTable.end()) return it->second;
    std::vector<std::string> cols;
    const std::string sql = "PRAGMA table_info([" + CheckIdentifier(table) + "])";
    Statement st(db_, sql);
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) cols.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)));
    // A list cut short by a read the disk refused, or a file held by another program, is no missing table.
    if (rc != SQLITE_DONE) ThrowSqlite(db_, rc, sql);
    if (cols.empty()) throw ErroExecucao(NumeroErro::ErroBancoGenerico, "Tabela não encontrada: " + table);
    return columns_->byTable[key] = std::move(cols);
}

namespace {
// Whether the schema holds an object of that type and name. A schema that cannot be read (a file
// another program is writing) raises: it is not a missing object.
bool SchemaHolds(sqlite3* db, StatementCache* cache, const char* type, const std::string& name) {
    Statement st(db, "SELECT 1 FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE", cache);
    st.Bind({Value(std::string(type)), Value(name)});
    const int rc = st.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) ThrowSqlite(db, rc, "schema");
    return rc == SQLITE_ROW;
}
} // namespace

bool Database::TableExists(const std::string& table) { return SchemaHolds(db_, statements_.get(), "table", table); }

bool Database::IndexExists(const std::string& index) { return SchemaHolds(db_, statements_.get(), "index", index); }

void Database::BeginTransaction() {
    // The write lock is asked for at once: a transaction that first reads and then writes would
    // otherwise meet another writer only when it writes, where the engine gives up without waiting
    // (waiting there could deadlock two such transactions).
    Execute("BEGIN IMMEDIATE");
    transaction_ = true;
}

void Database::Commit() {
    // A transaction that wrote nothing is not made to write the mark.
    if (markEachCommit_ && sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE) SetMarkForCommit();
    Execute("COMMIT");
    transaction_ = false;
}

long long Database::ChangeStamp() const {
    return db_ ? sqlite3_total_changes64(db_) + (rollbacks_ << 40) : 0;
}

void Database::Rollback() {
    if (!transaction_) return;
    transaction_ = false;
    ++rollbacks_;
    Execute("ROLLBACK");
    // Rows added through the recordsets since the transaction began are gone again.
    for (auto* rs : open_) rs->DropVanishedRows();
}

void Database::Register(Recordset* rs) { open_.push_back(rs); }
void Database::Unregister(Recordset* rs) { open_.erase(std::remove(open_.begin(), open_.end(), rs), open_.end()); }
namespace {

// The call into SQLite this thread is making through RunWaiting. SQLite does not let its callbacks
// use the connection: the busy handler and the commit hook only note here what happened, and the
// wait and the notices run once SQLite has returned.
struct RunningCall {
    sqlite3* db;
    bool restartable;
    Database* waitAsked = nullptr; // the connection's busy handler left the wait to the caller
    Database* committed = nullptr; // a commit of the connection went through
};
thread_local RunningCall* t_running = nullptr;

// A step that cannot start over sleeps inside SQLite as a connection without a wait does.
constexpr int SleepingTries = 25;
constexpr int SleepMs = 10;

bool EndsTransaction(sqlite3_stmt* st) {
    const char* sql = sqlite3_sql(st);
    if (!sql) return false;
    while (EspacoAscii(*sql)) ++sql;
    return sqlite3_strnicmp(sql, "COMMIT", 6) == 0 || sqlite3_strnicmp(sql, "END", 3) == 0;
}

} // namespace

int RunWaiting(sqlite3* db, bool restartable, const std::function<int()>& attempt, const std::function<void()>& restart) {
    RunningCall call{db, restartable};
    RunningCall* const outer = t_running;
    Database* waiting = nullptr;
    int tries = 0;
    int rc;
    int refused = 0; // a read of the file the disk refused during an attempt
    for (;;) {
        // SQLite calls the commit hook before the commit, which may still meet the file busy.
        call.committed = nullptr;
        TakeRefusedRead(db); // only this attempt's reads count
        t_running = &call;
        rc = attempt();
        t_running = outer;
        if ((refused = TakeRefusedRead(db))) break;
        if ((rc & 0xFF) != SQLITE_BUSY || !call.waitAsked) break;
        waiting = std::exchange(call.waitAsked, nullptr);
        // What the wait lets run meanwhile (a timer's statement) does not begin a second wait.
        if (waiting->waiting_ || !waiting->busyWait_) break;
        // SQLite keeps a step that met the file busy suspended, to be resumed: it starts over
        // instead, so nothing of it is under way while the wait runs.
        restart();
        bool again = false;
        waiting->waiting_ = true;
        try {
            again = waiting->busyWait_(tries++);
        } catch (...) {
        }
        waiting->waiting_ = false;
        if (!again) break;
    }
    if (waiting && tries > 0 && waiting->waited_) {
        try {
            waiting->waited_();
        } catch (...) {
        }
    }
    const bool through = rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (through && call.committed && call.committed->committed_) {
        try {
            call.committed->committed_();
        } catch (...) {
        }
    }
    // Whatever the engine made of a read the disk refused (rows left out, a table not found, a
    // schema not reloaded), the result is the disk's error; the attempt is undone first.
    if (refused) {
        restart();
        RaiseRefusedRead(refused);
    }
    return rc;
}

int StepWaiting(sqlite3* db, sqlite3_stmt* st) {
    const bool restartable = !sqlite3_stmt_busy(st) && (sqlite3_get_autocommit(db) != 0 ||
                                                        sqlite3_txn_state(db, nullptr) == SQLITE_TXN_NONE ||
                                                        EndsTransaction(st));
    return RunWaiting(db, restartable, [st] { return sqlite3_step(st); }, [st] { sqlite3_reset(st); });
}

void Database::SetBusyWait(std::function<bool(int)> wait, std::function<void()> committed,
                           std::function<void()> waited) {
    busyWait_ = std::move(wait);
    committed_ = std::move(committed);
    waited_ = std::move(waited);
    if (!busyWait_) {
        sqlite3_busy_timeout(db_, 250);
    } else {
        sqlite3_busy_handler(
            db_,
            [](void* self, int count) -> int {
                auto* d = static_cast<Database*>(self);
                if (t_running && t_running->db == d->db_ && t_running->restartable) {
                    t_running->waitAsked = d;
                    return 0;
                }
                if (count >= SleepingTries) return 0;
                sqlite3_sleep(SleepMs);
                return 1;
            },
            this);
    }
    if (!committed_) {
        sqlite3_commit_hook(db_, nullptr, nullptr);
    } else {
        sqlite3_commit_hook(
            db_,
            [](void* self) -> int {
                auto* d = static_cast<Database*>(self);
                if (t_running && t_running->db == d->db_) t_running->committed = d;
                return 0;
            },
            this);
    }
}

std::size_t Database::OpenRecordsetCount() const { return open_.size(); }

void Database::CloseAllRecordsets() {
    while (!open_.empty()) open_.front()->Close();
}

void Database::Close() {
    if (!db_) return;
    CloseAllRecordsets();
    if (transaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    MetDamage(db_, true);
    statements_->Clear(); // kept statements go before the connection
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

} // namespace vendrix::db
