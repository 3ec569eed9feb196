#include "dbengine/recordset.h"

#include "base/erro.h"
#include "dbengine/database.h"
#include "dbengine/sqlite_util.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace vendrix::db {

namespace {
constexpr int ErrRecordDeleted = 3167;
constexpr int ErrFieldNotUpdatable = 3164;
constexpr int ErrNotUpdatable = 3027;

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

struct ColumnInfo {
    std::vector<std::string> names;
    std::vector<bool> isBit;
    std::string counter;
};

ColumnInfo ReadColumns(sqlite3* db, const std::string& table) {
    ColumnInfo info;
    Statement st(db, "PRAGMA table_info([" + CheckIdentifier(table) + "])");
    while (st.Step() == SQLITE_ROW) {
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
        auto t = sqlite3_column_text(st.get(), 2);
        std::string type = t ? reinterpret_cast<const char*>(t) : "";
        std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
        if (sqlite3_column_int(st.get(), 5) != 0 && type.rfind("INTEGER", 0) == 0) info.counter = name;
        info.isBit.push_back(type.rfind("BIT", 0) == 0);
        info.names.push_back(std::move(name));
    }
    if (info.names.empty()) throw ErroExecucao(NumeroErro::ErroBancoGenerico, "Table not found: " + table);
    return info;
}
} // namespace

// ---- opening -------------------------------------------------------------------------------

std::unique_ptr<Recordset> Database::OpenTable(const std::string& table) { return OpenDynaset(table); }

std::unique_ptr<Recordset> Database::OpenDynaset(const std::string& table, const Criteria& where,
                                                 const std::vector<Order>& order) {
    if (!db_) LancaErro(NumeroErro::ErroBancoGenerico);
    ColumnInfo info = ReadColumns(db_, table);
    std::string sql = "SELECT rowid FROM [" + CheckIdentifier(table) + "]";
    if (!where.Empty()) sql += " WHERE " + where.Sql();
    sql += " ORDER BY ";
    for (const auto& o : order) sql += "[" + CheckIdentifier(o.column) + "]" + (o.descending ? " DESC, " : ", ");
    sql += "rowid";
    Statement st(db_, sql);
    st.Bind(where.Params());
    auto rows = std::make_shared<Recordset::Rows>();
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) rows->Add({sqlite3_column_int64(st.get(), 0), {}, false});
    if (rc != SQLITE_DONE) ThrowSqlite(db_, rc, sql);

    std::unique_ptr<Recordset> rs(new Recordset());
    rs->db_ = this;
    rs->table_ = table;
    rs->columns_ = std::move(info.names);
    rs->counterColumn_ = info.counter;
    rs->bitColumns_ = std::move(info.isBit);
    rs->rows_ = std::move(rows);
    rs->pos_ = rs->rows_->empty() ? -1 : 0;
    Register(rs.get());
    return rs;
}

std::unique_ptr<Recordset> Database::OpenSnapshot(const std::string& sql, const std::vector<Value>& params) {
    if (!db_) LancaErro(NumeroErro::ErroBancoGenerico);
    Statement st(db_, sql);
    st.Bind(params);
    auto rows = std::make_shared<Recordset::Rows>();
    std::vector<std::string> cols;
    int n = sqlite3_column_count(st.get());
    for (int i = 0; i < n; ++i) cols.emplace_back(sqlite3_column_name(st.get(), i));
    int rc;
    std::int64_t k = 0;
    while ((rc = st.Step()) == SQLITE_ROW) {
        Recordset::Row r{++k, {}};
        for (int i = 0; i < n; ++i) r.values.push_back(st.Column(i));
        rows->Add(std::move(r));
    }
    if (rc != SQLITE_DONE) ThrowSqlite(db_, rc, sql);
    std::unique_ptr<Recordset> rs(new Recordset());
    rs->db_ = this;
    rs->columns_ = std::move(cols);
    rs->rows_ = std::move(rows);
    rs->pos_ = rs->rows_->empty() ? -1 : 0;
    Register(rs.get());
    return rs;
}

// ---- life ----------------------------------------------------------------------------------

Recordset::~Recordset() { Close(); }

void Recordset::Close() {
    if (!db_) return;
    db_->Unregister(this);
    db_ = nullptr;
}

std::unique_ptr<Recordset> Recordset::Clone() const {
    if (!db_) LancaErro(NumeroErro::ErroBancoGenerico);
    std::unique_ptr<Recordset> rs(new Recordset());
    rs->db_ = db_;
    rs->table_ = table_;
    rs->columns_ = columns_;
    rs->counterColumn_ = counterColumn_;
    rs->bitColumns_ = bitColumns_;
    rs->rows_ = rows_;
    rs->pos_ = -1;
    for (std::size_t i = 0; i < rows_->size(); ++i)
        if (!(*rows_)[i].deleted) { rs->pos_ = static_cast<long long>(i); break; }
    db_->Register(rs.get());
    return rs;
}

// ---- navigation ----------------------------------------------------------------------------

long long Recordset::RecordCount() const {
    return rows_->live;
}

bool Recordset::Bof() const { return RecordCount() == 0 || pos_ < 0; }
bool Recordset::Eof() const { return RecordCount() == 0 || pos_ >= static_cast<long long>(rows_->size()); }

long long Recordset::AbsolutePosition() const {
    if (Bof() || Eof()) return -1;
    long long n = 0;
    for (long long i = 0; i < pos_; ++i)
        if (!(*rows_)[static_cast<std::size_t>(i)].deleted) ++n;
    return n;
}

void Recordset::SetAbsolutePosition(long long index) {
    DropEdit();
    long long n = 0;
    for (std::size_t i = 0; i < rows_->size(); ++i) {
        if ((*rows_)[i].deleted) continue;
        if (n++ == index) { pos_ = static_cast<long long>(i); return; }
    }
    LancaErro(NumeroErro::SemRegistroAtual);
}

void Recordset::MoveFirst() {
    DropEdit();
    for (std::size_t i = 0; i < rows_->size(); ++i)
        if (!(*rows_)[i].deleted) { pos_ = static_cast<long long>(i); return; }
    LancaErro(NumeroErro::SemRegistroAtual);
}

void Recordset::MoveLast() {
    DropEdit();
    for (std::size_t i = rows_->size(); i-- > 0;)
        if (!(*rows_)[i].deleted) { pos_ = static_cast<long long>(i); return; }
    LancaErro(NumeroErro::SemRegistroAtual);
}

// Standing on a row just deleted, a move is allowed even when no row is left.
void Recordset::MoveNext() {
    if (pos_ >= static_cast<long long>(rows_->size()) || (pos_ < 0 && RecordCount() == 0))
        LancaErro(NumeroErro::SemRegistroAtual);
    DropEdit();
    long long i = pos_ + 1;
    while (i < static_cast<long long>(rows_->size()) && (*rows_)[static_cast<std::size_t>(i)].deleted) ++i;
    pos_ = i;
}

void Recordset::MovePrevious() {
    if (pos_ < 0 || (pos_ >= static_cast<long long>(rows_->size()) && RecordCount() == 0))
        LancaErro(NumeroErro::SemRegistroAtual);
    DropEdit();
    long long i = pos_ - 1;
    while (i >= 0 && (*rows_)[static_cast<std::size_t>(i)].deleted) --i;
    pos_ = i;
}

// ---- find ----------------------------------------------------------------------------------

std::vector<std::int64_t> Recordset::Matching(const Criteria& c) const {
    if (!db_) LancaErro(NumeroErro::ErroBancoGenerico);
    if (table_.empty()) throw ErroExecucao(NumeroErro::ErroBancoGenerico, "Find is not available on a snapshot.");
    std::string sql = "SELECT rowid FROM [" + table_ + "]";
    if (!c.Empty()) sql += " WHERE " + c.Sql();
    Statement st(db_->Handle(), sql);
    st.Bind(c.Params());
    std::vector<std::int64_t> ids;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(st.get(), 0));
    if (rc != SQLITE_DONE) ThrowSqlite(db_->Handle(), rc, sql);
    std::sort(ids.begin(), ids.end());
    return ids;
}

void Recordset::FindFirst(const Criteria& c) {
    DropEdit();
    auto ids = Matching(c);
    for (std::size_t i = 0; i < rows_->size(); ++i) {
        const Row& r = (*rows_)[i];
        if (!r.deleted && std::binary_search(ids.begin(), ids.end(), r.rowid)) {
            pos_ = static_cast<long long>(i);
            noMatch_ = false;
            return;
        }
    }
    noMatch_ = true;
}

void Recordset::FindNext(const Criteria& c) {
    DropEdit();
    auto ids = Matching(c);
    for (long long i = std::max<long long>(pos_ + 1, 0); i < static_cast<long long>(rows_->size()); ++i) {
        const Row& r = (*rows_)[static_cast<std::size_t>(i)];
        if (!r.deleted && std::binary_search(ids.begin(), ids.end(), r.rowid)) {
            pos_ = i;
            noMatch_ = false;
            return;
        }
    }
    noMatch_ = true;
}

void Recordset::FindLast(const Criteria& c) {
    DropEdit();
    auto ids = Matching(c);
    for (long long i = static_cast<long long>(rows_->size()) - 1; i >= 0; --i) {
        const Row& r = (*rows_)[static_cast<std::size_t>(i)];
        if (!r.deleted && std::binary_search(ids.begin(), ids.end(), r.rowid)) {
            pos_ = i;
            noMatch_ = false;
            return;
        }
    }
    noMatch_ = true;
}

void Recordset::FindPrevious(const Criteria& c) {
    DropEdit();
    auto ids = Matching(c);
    for (long long i = std::min<long long>(pos_, static_cast<long long>(rows_->size())) - 1; i >= 0; --i) {
        const Row& r = (*rows_)[static_cast<std::size_t>(i)];
        if (!r.deleted && std::binary_search(ids.begin(), ids.end(), r.rowid)) {
            pos_ = i;
            noMatch_ = false;
            return;
        }
    }
    noMatch_ = true;
}

// ---- bookmarks -----------------------------------------------------------------------------

Bookmark Recordset::GetBookmark() const {
    RequireCurrent();
    return (*rows_)[static_cast<std::size_t>(pos_)].rowid;
}

void Recordset::SetBookmark(Bookmark b) {
    DropEdit();
    auto i = IndexOf(b);
    if (!i) throw ErroExecucao(3159, "Not a valid bookmark.");
    pos_ = *i;
}

std::optional<long long> Recordset::IndexOf(std::int64_t rowid) const {
    for (std::size_t i = 0; i < rows_->size(); ++i)
        if ((*rows_)[i].rowid == rowid && !(*rows_)[i].deleted) return static_cast<long long>(i);
    return std::nullopt;
}

// ---- fields --------------------------------------------------------------------------------

std::size_t Recordset::ColumnIndex(const std::string& name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (SameName(columns_[i], name)) return i;
    throw ErroExecucao(NumeroErro::CampoInexistente, DescricaoErro(NumeroErro::CampoInexistente) + " (" + name + ")");
}

void Recordset::RequireCurrent() const {
    if (!db_) LancaErro(NumeroErro::ErroBancoGenerico);
    if (Bof() || Eof()) LancaErro(NumeroErro::SemRegistroAtual);
    if ((*rows_)[static_cast<std::size_t>(pos_)].deleted) throw ErroExecucao(ErrRecordDeleted, "Record is deleted.");
}

void Recordset::Load() const {
    RequireCurrent();
    const Row& r = (*rows_)[static_cast<std::size_t>(pos_)];
    if (table_.empty()) {
        current_ = r.values;
        return;
    }
    const long long changes = db_->ChangeStamp();
    if (loadedPos_ == pos_ && loadedChanges_ == changes) return;
    Statement st(db_->Handle(), "SELECT * FROM [" + table_ + "] WHERE rowid = ?");
    st.BindOne(1, Value(static_cast<long long>(r.rowid)));
    int rc = st.Step();
    if (rc == SQLITE_DONE) throw ErroExecucao(ErrRecordDeleted, "Record is deleted.");
    if (rc != SQLITE_ROW) ThrowSqlite(db_->Handle(), rc, "read");
    current_.clear();
    for (std::size_t i = 0; i < columns_.size(); ++i) current_.push_back(st.Column(static_cast<int>(i)));
    loadedPos_ = pos_;
    loadedChanges_ = changes;
}

Value Recordset::Field(const std::string& name) const {
    std::size_t i = ColumnIndex(name);
    if (mode_ != EditMode::None) return buffer_[i];
    Load();
    Value v = current_[i];
    if (v.IsNull() && i < bitColumns_.size() && bitColumns_[i]) return Value(false);
    return v;
}

std::vector<Value> Recordset::Values() const {
    if (mode_ != EditMode::None) return buffer_;
    Load();
    return current_;
}

void Recordset::SetField(const std::string& name, Value v) {
    std::size_t i = ColumnIndex(name);
    if (mode_ == EditMode::None) LancaErro(NumeroErro::UpdateSemEdicao);
    if (!counterColumn_.empty() && SameName(columns_[i], counterColumn_))
        throw ErroExecucao(ErrFieldNotUpdatable, "Field cannot be updated.");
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
    if (table_.empty()) throw ErroExecucao(ErrNotUpdatable, "The recordset is not updatable.");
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
            Statement st(db_->Handle(), "SELECT seq FROM sqlite_sequence WHERE name = ?");
            st.BindOne(1, Value(table_));
            if (st.Step() == SQLITE_ROW) next = sqlite3_column_int64(st.get(), 0);
        }
        {
            Statement st(db_->Handle(), "SELECT max(rowid) FROM [" + table_ + "]");
            if (st.Step() == SQLITE_ROW) next = std::max<std::int64_t>(next, sqlite3_column_int64(st.get(), 0));
        }
        std::size_t c = ColumnIndex(counterColumn_);
        buffer_[c] = Value(static_cast<long long>(next + 1));
        dirty_[c] = true;
    }
    mode_ = EditMode::Add;
}

void Recordset::Edit() {
    if (table_.empty()) throw ErroExecucao(ErrNotUpdatable, "The recordset is not updatable.");
    DropEdit();
    Load();
    buffer_ = current_;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (bitColumns_[i] && buffer_[i].IsNull()) buffer_[i] = Value(false);
    dirty_.assign(columns_.size(), false);
    mode_ = EditMode::InProgress;
}

void Recordset::CancelUpdate() {
    if (mode_ == EditMode::None) LancaErro(NumeroErro::UpdateSemEdicao);
    DropEdit();
}

void Recordset::Update() {
    if (mode_ == EditMode::None) LancaErro(NumeroErro::UpdateSemEdicao);
    if (!db_) LancaErro(NumeroErro::ErroBancoGenerico);
    std::vector<Value> params;
    std::string sql;
    if (mode_ == EditMode::Add) {
        std::string cols, marks;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (!dirty_[i]) continue;
            cols += (cols.empty() ? "[" : ", [") + columns_[i] + "]";
            marks += marks.empty() ? "?" : ", ?";
            params.push_back(buffer_[i]);
        }
        sql = cols.empty() ? "INSERT INTO [" + table_ + "] DEFAULT VALUES"
                           : "INSERT INTO [" + table_ + "] (" + cols + ") VALUES (" + marks + ")";
        Statement st(db_->Handle(), sql);
        st.Bind(params);
        int rc = st.Step();
        if (rc != SQLITE_DONE) ThrowSqlite(db_->Handle(), rc, "update");
        std::int64_t id = sqlite3_last_insert_rowid(db_->Handle());
        // A table without a counter may give the new row the number of a row deleted before: what
        // any recordset still holds under that number was the deleted row.
        for (Recordset* rs : db_->open_)
            if (SameName(rs->table_, table_))
                for (auto& r : *rs->rows_)
                    if (r.rowid == id) rs->rows_->MarkDeleted(r);
        rows_->Add({id, {}, false});
        lastModified_ = id;
        // The row that was current before AddNew stays current.
    } else {
        const Row& r = (*rows_)[static_cast<std::size_t>(pos_)];
        std::string sets;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (!dirty_[i]) continue;
            sets += (sets.empty() ? "[" : ", [") + columns_[i] + "] = ?";
            params.push_back(buffer_[i]);
        }
        if (!sets.empty()) {
            params.push_back(Value(static_cast<long long>(r.rowid)));
            sql = "UPDATE [" + table_ + "] SET " + sets + " WHERE rowid = ?";
            Statement st(db_->Handle(), sql);
            st.Bind(params);
            int rc = st.Step();
            if (rc != SQLITE_DONE) ThrowSqlite(db_->Handle(), rc, "update");
        }
        lastModified_ = r.rowid;
    }
    DropEdit();
}

void Recordset::DropVanishedRows() {
    if (!db_ || table_.empty()) return;
    Statement st(db_->Handle(), "SELECT rowid FROM [" + table_ + "]");
    std::vector<std::int64_t> ids;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(st.get(), 0));
    if (rc != SQLITE_DONE) ThrowSqlite(db_->Handle(), rc, "read");
    std::sort(ids.begin(), ids.end());
    for (auto& r : *rows_)
        if (!r.deleted && !std::binary_search(ids.begin(), ids.end(), r.rowid)) rows_->MarkDeleted(r);
}

void Recordset::Delete() {
    if (table_.empty()) throw ErroExecucao(ErrNotUpdatable, "The recordset is not updatable.");
    RequireCurrent();
    DropEdit();
    Row& r = (*rows_)[static_cast<std::size_t>(pos_)];
    Statement st(db_->Handle(), "DELETE FROM [" + table_ + "] WHERE rowid = ?");
    st.BindOne(1, Value(static_cast<long long>(r.rowid)));
    int rc = st.Step();
    if (rc != SQLITE_DONE) ThrowSqlite(db_->Handle(), rc, "delete");
    // The row stays in place, marked, so the cursor and clones keep their positions; moving on
    // leaves it behind.
    rows_->MarkDeleted(r);
}

} // namespace vendrix::db
