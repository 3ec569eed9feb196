/*
 * Opens and drives recordsets over a SQLite database. A dynaset holds its table's rowids, fetched
 * lazily by Keys() on first need, and re-reads each row by rowid whenever it moves or loads. A
 * snapshot runs its query at once, keeps every row's values, and has an empty table_, which makes
 * it read-only. Clones share one Rows object, so a key added or a row marked gone by one is seen
 * by all. Edits live in buffer_ and dirty_ from AddNew or Edit until Update writes them or
 * DropEdit discards them. MarkGone records marks made inside a transaction so that
 * DropVanishedRows can undo them after a rollback.
 */
#include "dbengine/recordset.h"

#include "base/erro.h"
#include "base/nomes.h"
#include "dbengine/database.h"
#include "dbengine/sqlite_util.h"

#include <algorithm>
#include <unordered_set>

namespace vendrix::db {

namespace {

// Parallel vectors, one entry per column in table order; counter names the integer primary-key
// column, or is empty when the table has none.
struct ColumnInfo {
    std::vector<std::string> names;
    std::vector<bool> isBit;
    std::vector<ColumnLimit> limits;
    std::string counter;
};

ColumnInfo ReadColumns(sqlite3* db, const std::string& table) {
    ColumnInfo info;
    const std::string sql = "PRAGMA table_info([" + CheckIdentifier(table) + "])";
    Statement st(db, sql);
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
        auto t = sqlite3_column_text(st.get(), 2);
        const std::string type = MaiusculasAscii(t ? reinterpret_cast<const char*>(t) : "");
        // Every primary-key column of INTEGER type qualifies, so with a composite key of two such
        // columns the last one read becomes the counter.
        const bool counter = sqlite3_column_int(st.get(), 5) != 0 && type.rfind("INTEGER", 0) == 0;
        if (counter) info.counter = name;
        info.isBit.push_back(type.rfind("BIT", 0) == 0);
        info.limits.push_back(LimitOfType(type, counter));
        info.names.push_back(std::move(name));
    }
    // A list cut short by a read the disk refused, or a file held by another program, is no missing table.
    if (rc != SQLITE_DONE) ThrowSqlite(db, rc, sql);
    if (info.names.empty()) throw ErroExecucao(NumeroErro::ErroBancoGenerico, "Tabela não encontrada: " + table);
    return info;
}
} // namespace

// ---- opening -------------------------------------------------------------------------------

std::unique_ptr<Recordset> Database::OpenTable(const std::string& table) { return OpenDynaset(table); }

// Builds "SELECT rowid ... ORDER BY" with each order column, then rowid. For example, order {Name,
// descending} gives "ORDER BY [Name] DESC, rowid", and no order gives "ORDER BY rowid". Ties
// therefore fall back to rowid, and the trailing separator always has a column after it.
std::unique_ptr<Recordset> Database::OpenDynaset(const std::string& table, const Criteria& where,
                                                 const std::vector<Order>& order) {
    if (!db_) LancaErro(NumeroErro::ErroBancoGenerico);
    ColumnInfo info = ReadColumns(db_, table);
    std::string sql = "SELECT rowid FROM [" + CheckIdentifier(table) + "]";
    if (!where.Empty()) sql += " WHERE " + where.Sql();
    sql += " ORDER BY ";
    for (const auto& o : order) sql += "[" + CheckIdentifier(o.column) + "]" + (o.descending ? " DESC, " : ", ");
    sql += "rowid";
    { Statement probe(db_, sql, statements_.get()); } // a criterion or order the table cannot take fails at the open
    auto rows = std::make_shared<Recordset::Rows>();
    // The query is captured by value and run later by Keys(); each rowid becomes a key with no
    // values, not deleted. Nothing is read at open.
    rows->pending = [h = db_, cache = statements_.get(), sql, params = where.Params()](Recordset::Rows& r) {
        Statement st(h, sql, cache);
        st.Bind(params);
        int rc;
        while ((rc = st.Step()) == SQLITE_ROW) r.Add({sqlite3_column_int64(st.get(), 0), {}, false});
        if (rc != SQLITE_DONE) ThrowSqlite(h, rc, sql);
    };

    std::unique_ptr<Recordset> rs(new Recordset());
    rs->db_ = this;
    rs->table_ = table;
    rs->columns_ = std::move(info.names);
    rs->counterColumn_ = info.counter;
    rs->bitColumns_ = std::move(info.isBit);
    rs->limits_ = std::move(info.limits);
    rs->rows_ = std::move(rows);
    // pos_ starts at 0 with firstUse_ set, so the first Keys() call moves it to -1 when the table
    // proves empty, without reading keys now.
    rs->pos_ = 0;
    rs->firstUse_ = true;
    // Close unregisters it; Update walks the database's open recordsets.
    Register(rs.get());
    return rs;
}

// Runs the statement and copies every value now, so later changes to the tables are not seen.
// table_ stays empty, so Edit, AddNew and Delete raise NaoAtualizavel, and Load serves each row's
// stored values.
std::unique_ptr<Recordset> Database::OpenSnapshot(const std::string& sql, const std::vector<Value>& params) {
    if (!db_) LancaErro(NumeroErro::ErroBancoGenerico);
    Statement st(db_, sql, statements_.get());
    st.Bind(params);
    auto rows = std::make_shared<Recordset::Rows>();
    // Stepped before its columns are read: a statement kept from before a change of the schema is
    // compiled anew by its first step.
    int rc = st.Step();
    std::vector<std::string> cols;
    int n = sqlite3_column_count(st.get());
    std::vector<std::string> collations;
    for (int i = 0; i < n; ++i) {
        cols.emplace_back(sqlite3_column_name(st.get(), i));
        // A column read from a table keeps that column's rule for comparing, so a search on the
        // snapshot finds what a search on the table finds.
        const char* coll = nullptr;
        const char* tab = sqlite3_column_table_name(st.get(), i);
        const char* origin = sqlite3_column_origin_name(st.get(), i);
        // When the column cannot be traced to a table column, or the metadata lookup fails, it
        // gets no collation.
        if (tab && origin &&
            sqlite3_table_column_metadata(db_, sqlite3_column_database_name(st.get(), i), tab, origin, nullptr, &coll,
                                          nullptr, nullptr, nullptr) != SQLITE_OK)
            coll = nullptr;
        // BINARY is the default, so it is stored as empty, and Matcher adds a COLLATE clause only
        // for other rules such as NOCASE.
        collations.emplace_back(coll && std::string(coll) != "BINARY" ? coll : "");
    }
    std::int64_t k = 0;
    for (; rc == SQLITE_ROW; rc = st.Step()) {
        // A snapshot row's rowid is its 1-based place in the result, so its bookmarks are
        // positions.
        Recordset::Row r{++k, {}};
        for (int i = 0; i < n; ++i) r.values.push_back(st.Column(i));
        rows->Add(std::move(r));
    }
    if (rc != SQLITE_DONE) ThrowSqlite(db_, rc, sql);
    std::unique_ptr<Recordset> rs(new Recordset());
    rs->db_ = this;
    rs->columns_ = std::move(cols);
    rs->collations_ = std::move(collations);
    rs->rows_ = std::move(rows);
    // Rows are already read, so there is no firstUse_ step; an empty result starts before the
    // first row.
    rs->pos_ = rs->rows_->empty() ? -1 : 0;
    Register(rs.get());
    return rs;
}

// ---- life ----------------------------------------------------------------------------------

Recordset::~Recordset() { Close(); }

// Can be called more than once; after it, db_ is null and most calls raise ErroBancoGenerico.
void Recordset::Close() {
    if (!db_) return;
    db_->Unregister(this);
    db_ = nullptr;
}

// The clone shares rows_ with this recordset, not a copy, and starts on the first row not marked
// deleted, or at -1 when none is left. Calling Keys() here runs the pending query if it has not
// run yet.
std::unique_ptr<Recordset> Recordset::Clone() const {
    if (!db_) LancaErro(NumeroErro::ErroBancoGenerico);
    std::unique_ptr<Recordset> rs(new Recordset());
    rs->db_ = db_;
    rs->table_ = table_;
    rs->columns_ = columns_;
    rs->counterColumn_ = counterColumn_;
    rs->bitColumns_ = bitColumns_;
    rs->limits_ = limits_;
    rs->collations_ = collations_;
    rs->rows_ = rows_;
    rs->pos_ = -1;
    const auto& rows = Keys();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].deleted) { rs->pos_ = static_cast<long long>(i); break; }
    db_->Register(rs.get());
    return rs;
}

// ---- navigation ----------------------------------------------------------------------------

// A recordset opened and never walked (most of the long-lived lists of the main window) never
// reads its table's keys.
Recordset::Rows& Recordset::Keys() const {
    // On failure, pending is not cleared, because the rethrow skips that line, so the next call
    // runs the query again on an emptied list.
    if (rows_->pending) {
        try {
            rows_->pending(*rows_);
        } catch (...) {
            rows_->clear();
            rows_->live = 0;
            throw;
        }
        rows_->pending = nullptr;
    }
    if (firstUse_) {
        firstUse_ = false;
        if (rows_->empty()) pos_ = -1;
    }
    return *rows_;
}

long long Recordset::RecordCount() const {
    return Keys().live;
}

// Rows marked deleted stay in Keys() but not in live, so positions range over all keys while
// counts cover live rows only.
bool Recordset::Bof() const { return RecordCount() == 0 || pos_ < 0; }
bool Recordset::Eof() const { return RecordCount() == 0 || pos_ >= static_cast<long long>(Keys().size()); }

// Returns the 0-based rank of the current row among live rows. With keys [a, b deleted, c] and
// pos_ 2, it returns 1.
long long Recordset::AbsolutePosition() const {
    if (Bof() || Eof()) return -1;
    long long n = 0;
    for (long long i = 0; i < pos_; ++i)
        if (!Keys()[static_cast<std::size_t>(i)].deleted) ++n;
    return n;
}

// The inverse of AbsolutePosition: in that example, index 1 sets pos_ to 2. Any pending edit is
// dropped even when the index is negative or too large and the call raises SemRegistroAtual.
void Recordset::SetAbsolutePosition(long long index) {
    DropEdit();
    long long n = 0;
    for (std::size_t i = 0; i < Keys().size(); ++i) {
        if (Keys()[i].deleted) continue;
        if (n++ == index) { pos_ = static_cast<long long>(i); return; }
    }
    LancaErro(NumeroErro::SemRegistroAtual);
}

// Land has already marked any rows it found gone before the check raises, and the edit is dropped
// either way.
void Recordset::MoveFirst() {
    passedGone_ = 0;
    const long long i = Land(0, 1);
    DropEdit();
    if (i >= static_cast<long long>(Keys().size())) LancaErro(NumeroErro::SemRegistroAtual);
    pos_ = i;
}

void Recordset::MoveLast() {
    passedGone_ = 0;
    // Land returns -1 when walking back finds no stored row.
    const long long i = Land(static_cast<long long>(Keys().size()) - 1, -1);
    DropEdit();
    if (i < 0) LancaErro(NumeroErro::SemRegistroAtual);
    pos_ = i;
}

// Standing on a row just deleted, a move is allowed even when no row is left.
void Recordset::MoveNext() {
    passedGone_ = 0;
    // Raises only when already past the end, or before the start with no live rows. A current row
    // just deleted is still in range, so the move proceeds and may land at size() (Eof) without
    // raising.
    if (pos_ >= static_cast<long long>(Keys().size()) || (pos_ < 0 && RecordCount() == 0))
        LancaErro(NumeroErro::SemRegistroAtual);
    const long long i = Land(pos_ + 1, 1);
    DropEdit();
    pos_ = i;
}

void Recordset::MovePrevious() {
    passedGone_ = 0;
    // Mirrors MoveNext; it may land at -1 (Bof).
    if (pos_ < 0 || (pos_ >= static_cast<long long>(Keys().size()) && RecordCount() == 0))
        LancaErro(NumeroErro::SemRegistroAtual);
    const long long i = Land(pos_ - 1, -1);
    DropEdit();
    pos_ = i;
}

// Walks from `from`, clamped to [-1, n], by `step`, skipping marked rows. It returns the first
// index whose row is still stored, or -1 or n when it runs off an end. For a table, each row is
// re-read by rowid; rows that return nothing are marked gone after the walk, and their count goes
// into passedGone_. Example: keys [1, 2, 3], row 1 gone from the table, from 0 step 1 marks index
// 0, caches row 2's values and returns 1.
long long Recordset::Land(long long from, int step) {
    Rows& rows = Keys();
    const long long n = static_cast<long long>(rows.size());
    std::vector<std::size_t> gone;
    long long i = std::clamp<long long>(from, -1, n);
    for (; i >= 0 && i < n; i += step) {
        const Row& r = rows[static_cast<std::size_t>(i)];
        if (r.deleted) continue;
        if (table_.empty()) break;
        auto values = ReadRow(r.rowid);
        if (!values) {
            gone.push_back(static_cast<std::size_t>(i));
            continue;
        }
        // The row read is the one the move shows: its values are kept as a read of it would keep them.
        current_ = std::move(*values);
        // Setting loadedPos_ and the change stamp lets the next Load at this position skip a
        // second read.
        loadedPos_ = i;
        loadedChanges_ = db_->ChangeStamp();
        break;
    }
    for (std::size_t g : gone) MarkGone(rows[g]);
    passedGone_ = static_cast<long long>(gone.size());
    return i;
}

// Raises when there is no current row; a snapshot row not marked deleted always counts as stored.
bool Recordset::StillStored() {
    if (!db_) LancaErro(NumeroErro::ErroBancoGenerico);
    if (Bof() || Eof()) LancaErro(NumeroErro::SemRegistroAtual);
    Row& r = Keys()[static_cast<std::size_t>(pos_)];
    if (r.deleted) return false;
    if (table_.empty()) return true;
    if (ReadRow(r.rowid)) return true;
    MarkGone(r);
    return false;
}

// ---- find ----------------------------------------------------------------------------------

std::function<bool(const Recordset::Row&)> Recordset::Matcher(const Criteria& c) const {
    if (!db_) LancaErro(NumeroErro::ErroBancoGenerico);
    if (!table_.empty()) {
        // For a table, the criterion runs once and yields a sorted list of rowids, and each row is
        // then tested by binary search. Changes made to the table after this call do not affect
        // the result.
        std::string sql = "SELECT rowid FROM [" + table_ + "]";
        if (!c.Empty()) sql += " WHERE " + c.Sql();
        Statement st(db_->Handle(), sql, db_->statements_.get());
        st.Bind(c.Params());
        auto ids = std::make_shared<std::vector<std::int64_t>>();
        int rc;
        while ((rc = st.Step()) == SQLITE_ROW) ids->push_back(sqlite3_column_int64(st.get(), 0));
        if (rc != SQLITE_DONE) ThrowSqlite(db_->Handle(), rc, sql);
        std::sort(ids->begin(), ids->end());
        return [ids](const Row& r) { return std::binary_search(ids->begin(), ids->end(), r.rowid); };
    }
    // With no criterion, every snapshot row matches.
    if (c.Empty()) return [](const Row&) { return true; };
    // A snapshot's row is put to the criterion as a one-row table of its own values.
    std::string cols;
    // Builds one placeholder per column, named after it with any double quotes doubled. For
    // example, Name with NOCASE and Qty give "?1 COLLATE NOCASE AS "Name", ?2 AS "Qty"".
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        std::string name;
        for (char ch : columns_[i]) name += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        cols += (i ? ", ?" : "?") + std::to_string(i + 1);
        if (!collations_[i].empty()) cols += " COLLATE " + collations_[i];
        cols += " AS \"" + name + "\"";
    }
    auto st = std::make_shared<Statement>(db_->Handle(), "SELECT 1 FROM (SELECT " + cols + ") WHERE " + c.Sql());
    // The row's n values take placeholders 1..n, so the criterion's parameters are bound from n+1
    // on.
    const int first = static_cast<int>(columns_.size()) + 1;
    const std::vector<Value> params = c.Params();
    // Copies of the matcher share one statement, which is reset and rebound for every row tested.
    return [st, first, params, db = db_->Handle()](const Row& r) {
        sqlite3_reset(st->get());
        st->Bind(r.values);
        st->Bind(params, first);
        const int rc = st->Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) ThrowSqlite(db, rc, "find");
        return rc == SQLITE_ROW;
    };
}

// Walks from row `from` by `step` (+1 or -1) to the first live row that matches.
void Recordset::Find(const Criteria& c, long long from, int step) {
    // When no row matches, pos_ is unchanged and only noMatch_ is set.
    DropEdit();
    const auto matches = Matcher(c);
    for (long long i = from; i >= 0 && i < static_cast<long long>(Keys().size()); i += step) {
        const Row& r = Keys()[static_cast<std::size_t>(i)];
        if (!r.deleted && matches(r)) {
            pos_ = i;
            noMatch_ = false;
            return;
        }
    }
    noMatch_ = true;
}

void Recordset::FindFirst(const Criteria& c) { Find(c, 0, 1); }
// From before the first row (pos_ -1), the search starts at 0.
void Recordset::FindNext(const Criteria& c) { Find(c, std::max<long long>(pos_ + 1, 0), 1); }
void Recordset::FindLast(const Criteria& c) { Find(c, static_cast<long long>(Keys().size()) - 1, -1); }
void Recordset::FindPrevious(const Criteria& c) {
    // From past the end, min() brings the start to the last key.
    Find(c, std::min<long long>(pos_, static_cast<long long>(Keys().size())) - 1, -1);
}

// ---- bookmarks -----------------------------------------------------------------------------

Bookmark Recordset::GetBookmark() const {
    // A table row's bookmark is its rowid; a snapshot row's is its 1-based position.
    RequireCurrent();
    return Keys()[static_cast<std::size_t>(pos_)].rowid;
}

// Rows marked deleted are not found, so a bookmark of a row since deleted raises
// IndicadorInvalido.
void Recordset::SetBookmark(Bookmark b) {
    DropEdit();
    auto i = IndexOf(b);
    if (!i) LancaErro(NumeroErro::IndicadorInvalido);
    pos_ = *i;
}

// A linear scan that skips marked rows, so a rowid held both by a deleted entry and by a newer
// live one finds the live one.
std::optional<long long> Recordset::IndexOf(std::int64_t rowid) const {
    for (std::size_t i = 0; i < Keys().size(); ++i)
        if (Keys()[i].rowid == rowid && !Keys()[i].deleted) return static_cast<long long>(i);
    return std::nullopt;
}

// ---- fields --------------------------------------------------------------------------------

std::size_t Recordset::ColumnIndex(const std::string& name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (MesmoNome(columns_[i], name)) return i;
    // Names are compared with MesmoNome; an unknown name raises CampoInexistente with the name
    // appended.
    throw ErroExecucao(NumeroErro::CampoInexistente, DescricaoErro(NumeroErro::CampoInexistente) + " (" + name + ")");
}

// Checked in this order: recordset closed, no current position, current row marked deleted.
void Recordset::RequireCurrent() const {
    if (!db_) LancaErro(NumeroErro::ErroBancoGenerico);
    if (Bof() || Eof()) LancaErro(NumeroErro::SemRegistroAtual);
    if (Keys()[static_cast<std::size_t>(pos_)].deleted) RaiseGone();
}

void Recordset::RaiseGone() {
    throw ErroExecucao(NumeroErro::RegistroExcluido, "O registro mostrado não está mais no banco de dados.");
}

// The index comes from the row's address within rows.data(), so r must be an element of this
// recordset's Rows. It is recorded only while a transaction is open (autocommit off), so
// DropVanishedRows can revive the row after a rollback.
void Recordset::MarkGone(Row& r) const {
    if (r.deleted) return;
    Rows& rows = Keys();
    rows.MarkDeleted(r);
    if (!sqlite3_get_autocommit(db_->Handle())) rows.goneInTransaction.push_back(static_cast<std::size_t>(&r - rows.data()));
}

std::optional<std::vector<Value>> Recordset::ReadRow(std::int64_t rowid) const {
    // Marks kept for a rollback are of no use once no transaction is open.
    if (sqlite3_get_autocommit(db_->Handle())) rows_->goneInTransaction.clear();
    Statement st(db_->Handle(), RowByIdSql(table_), db_->statements_.get());
    st.BindOne(1, Value(static_cast<long long>(rowid)));
    const int rc = st.Step();
    // No row for that rowid is the normal sign of a deleted row, not an error; any other failing
    // step raises.
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) ThrowSqlite(db_->Handle(), rc, "read");
    std::vector<Value> values;
    for (std::size_t i = 0; i < columns_.size(); ++i) values.push_back(st.Column(static_cast<int>(i)));
    return values;
}

// A snapshot copies the row's stored values. A table row reuses the cached values while both the
// position and the database's change stamp are unchanged, and otherwise re-reads the row, marking
// it gone and raising when it is no longer stored.
void Recordset::Load() const {
    RequireCurrent();
    Row& r = Keys()[static_cast<std::size_t>(pos_)];
    if (table_.empty()) {
        current_ = r.values;
        return;
    }
    const long long changes = db_->ChangeStamp();
    if (loadedPos_ == pos_ && loadedChanges_ == changes) return;
    auto values = ReadRow(r.rowid);
    if (!values) {
        MarkGone(r);
        RaiseGone();
    }
    current_ = std::move(*values);
    loadedPos_ = pos_;
    loadedChanges_ = changes;
}

Value Recordset::Field(const std::string& name) const {
    std::size_t i = ColumnIndex(name);
    // While editing, the buffer is returned, including values not yet written and bit columns
    // shown as false.
    if (mode_ != EditMode::None) return buffer_[i];
    Load();
    Value v = current_[i];
    // Outside an edit, a null in a BIT column reads as false.
    if (v.IsNull() && i < bitColumns_.size() && bitColumns_[i]) return Value(false);
    return v;
}

std::vector<Value> Recordset::Values() const {
    if (mode_ != EditMode::None) return buffer_;
    Load();
    return current_;
}

void Recordset::SetField(const std::string& name, Value v) {
    // The name is resolved first, so an unknown column raises CampoInexistente even when no edit
    // is open.
    std::size_t i = ColumnIndex(name);
    if (mode_ == EditMode::None) LancaErro(NumeroErro::UpdateSemEdicao);
    if (!counterColumn_.empty() && MesmoNome(columns_[i], counterColumn_))
        LancaErro(NumeroErro::CampoNaoAtualizavel);
    // Setting a field marks it dirty, so Update writes it even when the value is unchanged.
    if (i < bitColumns_.size() && bitColumns_[i]) v = Value(v.AsBool());
    buffer_[i] = std::move(v);
    dirty_[i] = true;
}

// ---- editing -------------------------------------------------------------------------------

void Recordset::DropEdit() {
    mode_ = EditMode::None;
    buffer_.clear();
    dirty_.clear();
}

void Recordset::AddNew() {
    if (table_.empty()) LancaErro(NumeroErro::NaoAtualizavel);
    DropEdit();
    buffer_.assign(columns_.size(), Value());
    dirty_.assign(columns_.size(), false);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (bitColumns_[i]) { buffer_[i] = Value(false); dirty_[i] = true; }
    if (!counterColumn_.empty()) {
        // The new row's number is known at once and never reused: the table's sequence, or the
        // largest number present, plus one.
        std::int64_t next = 0;
        {
            Statement st(db_->Handle(), "SELECT seq FROM sqlite_sequence WHERE name = ?", db_->statements_.get());
            st.BindOne(1, Value(table_));
            if (st.Step() == SQLITE_ROW) next = sqlite3_column_int64(st.get(), 0);
        }
        {
            Statement st(db_->Handle(), "SELECT max(rowid) FROM [" + table_ + "]", db_->statements_.get());
            // On an empty table, max(rowid) is NULL, which reads as 0; with no sequence row
            // either, the new number is 1. With seq 10 and max rowid 7, it is 11.
            if (st.Step() == SQLITE_ROW) next = std::max<std::int64_t>(next, sqlite3_column_int64(st.get(), 0));
        }
        std::size_t c = ColumnIndex(counterColumn_);
        buffer_[c] = Value(static_cast<long long>(next + 1));
        dirty_[c] = true;
    }
    mode_ = EditMode::Add;
}

void Recordset::Edit() {
    if (table_.empty()) LancaErro(NumeroErro::NaoAtualizavel);
    DropEdit();
    Load();
    // Edit starts from the current stored values; Load raises when the row is gone. Null bit
    // columns show as false but are not dirty, so they stay null unless set.
    buffer_ = current_;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (bitColumns_[i] && buffer_[i].IsNull()) buffer_[i] = Value(false);
    dirty_.assign(columns_.size(), false);
    mode_ = EditMode::InProgress;
}

void Recordset::CancelUpdate() {
    if (mode_ == EditMode::None) LancaErro(NumeroErro::UpdateSemEdicao);
    // Raises UpdateSemEdicao when no edit is open.
    DropEdit();
}

void Recordset::Update() {
    if (mode_ == EditMode::None) LancaErro(NumeroErro::UpdateSemEdicao);
    if (!db_) LancaErro(NumeroErro::ErroBancoGenerico);
    // Nothing is written when any value does not fit its column; the edit stays pending.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (dirty_[i] && i < limits_.size()) CheckColumnLimit(limits_[i], buffer_[i], columns_[i]);
    std::vector<Value> params;
    std::string sql;
    if (mode_ == EditMode::Add) {
        Keys(); // read before the new row is in the table, which then joins them once
        std::string cols, marks;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (!dirty_[i]) continue;
            cols += (cols.empty() ? "[" : ", [") + columns_[i] + "]";
            marks += marks.empty() ? "?" : ", ?";
            params.push_back(buffer_[i]);
        }
        // Only dirty columns are inserted; with none dirty, the row takes every default.
        sql = cols.empty() ? "INSERT INTO [" + table_ + "] DEFAULT VALUES"
                           : "INSERT INTO [" + table_ + "] (" + cols + ") VALUES (" + marks + ")";
        Statement st(db_->Handle(), sql, db_->statements_.get());
        st.Bind(params);
        int rc = st.Step();
        if (rc != SQLITE_DONE) ThrowSqlite(db_->Handle(), rc, "update");
        std::int64_t id = sqlite3_last_insert_rowid(db_->Handle());
        // A table without a counter may give the new row the number of a row deleted before: what
        // any recordset still holds under that number was the deleted row.
        for (Recordset* rs : db_->open_)
            if (MesmoNome(rs->table_, table_))
                if (!rs->rows_->pending)
                    for (auto& r : *rs->rows_)
                        if (r.rowid == id) rs->rows_->MarkDeleted(r);
        // Every open recordset on this table with keys already read, including this one, has
        // already marked any older key with this rowid, so the new key is the only live one.
        Keys().Add({id, {}, false});
        lastModified_ = id;
        // The row that was current before AddNew stays current.
    } else {
        Row& r = Keys()[static_cast<std::size_t>(pos_)];
        std::string sets;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (!dirty_[i]) continue;
            sets += (sets.empty() ? "[" : ", [") + columns_[i] + "] = ?";
            params.push_back(buffer_[i]);
        }
        bool stored = true;
        // With nothing changed, no UPDATE runs; the call only checks that the row still exists.
        if (sets.empty()) {
            stored = ReadRow(r.rowid).has_value();
        } else {
            params.push_back(Value(static_cast<long long>(r.rowid)));
            sql = "UPDATE [" + table_ + "] SET " + sets + " WHERE rowid = ?";
            Statement st(db_->Handle(), sql, db_->statements_.get());
            st.Bind(params);
            int rc = st.Step();
            if (rc != SQLITE_DONE) ThrowSqlite(db_->Handle(), rc, "update");
            // Zero changed rows means the rowid is no longer in the table.
            stored = sqlite3_changes64(db_->Handle()) > 0;
        }
        // A row gone since the edit began takes nothing; the edit stays, as for any write refused.
        if (!stored) {
            MarkGone(r);
            RaiseGone();
        }
        lastModified_ = r.rowid;
    }
    // The edit is dropped only after a successful write; every failure above leaves it open.
    DropEdit();
}

// Re-reads the table's rowids. Rows marked while a transaction was open, and now stored again, are
// revived and counted live again. Then any live key whose row is not stored, or that repeats a
// rowid already seen, is marked. The first live entry of each rowid in key order is kept, so after
// a rollback the revived original outranks a later key that reused its number.
void Recordset::DropVanishedRows() {
    if (!db_ || table_.empty() || rows_->pending) return; // keys not read yet: they will be as they are
    Statement st(db_->Handle(), "SELECT rowid FROM [" + table_ + "]", db_->statements_.get());
    std::vector<std::int64_t> ids;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(st.get(), 0));
    if (rc != SQLITE_DONE) ThrowSqlite(db_->Handle(), rc, "read");
    std::sort(ids.begin(), ids.end());
    const auto stored = [&](const Row& r) { return std::binary_search(ids.begin(), ids.end(), r.rowid); };
    Rows& rows = *rows_;
    for (std::size_t i : rows.goneInTransaction)
        if (Row& r = rows[i]; r.deleted && stored(r)) {
            r.deleted = false;
            ++rows.live;
        }
    rows.goneInTransaction.clear();
    // A row added in a deleted row's place by the transaction is gone again, and the row back is
    // the one its number stands for.
    std::unordered_set<std::int64_t> seen;
    for (auto& r : rows)
        if (!r.deleted && (!stored(r) || !seen.insert(r.rowid).second)) rows.MarkDeleted(r);
}

// Deletes the current row by rowid and leaves pos_ where it was. The row is marked gone even when
// the DELETE changed nothing, and only then is RegistroExcluido raised.
void Recordset::Delete() {
    if (table_.empty()) LancaErro(NumeroErro::NaoAtualizavel);
    RequireCurrent();
    DropEdit();
    Row& r = Keys()[static_cast<std::size_t>(pos_)];
    Statement st(db_->Handle(), "DELETE FROM [" + table_ + "] WHERE rowid = ?", db_->statements_.get());
    st.BindOne(1, Value(static_cast<long long>(r.rowid)));
    int rc = st.Step();
    if (rc != SQLITE_DONE) ThrowSqlite(db_->Handle(), rc, "delete");
    // The row stays in place, marked, so the cursor and clones keep their positions; moving on
    // leaves it behind.
    const bool wasStored = sqlite3_changes64(db_->Handle()) > 0;
    MarkGone(r);
    if (!wasStored) RaiseGone();
}

} // namespace vendrix::db
