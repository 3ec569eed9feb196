// A DAO-style recordset: an ordered set of rows fixed when it is opened, a current row, an edit
// buffer for AddNew/Edit, Find with typed criteria, bookmarks and clones. Field values of a
// table-backed recordset are read from the database when a row becomes current, so changes made
// through other recordsets or statements are seen. A row no longer in the table (deleted through
// another recordset, a statement or another program) is found so by the read and left behind.
#pragma once

#include "dbengine/column_limits.h"
#include "dbengine/criteria.h"
#include "dbengine/value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vendrix::db {

class Database;

enum class EditMode { None = 0, InProgress = 1, Add = 2 };

using Bookmark = std::int64_t;

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Navigation. Moving drops a pending AddNew/Edit. A move of a table-backed recordset reads the row
    // it lands on and passes over, in its direction, the rows no longer stored, marking them deleted;
    // a read refused raises and leaves the cursor, the edit and every row as they were.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // How many rows no longer stored the last move passed over.
    long long PassedGone() const { return passedGone_; }
    // Whether the current row is still in the table, read now; a row gone is marked deleted and the
    // cursor stays on it, as after Delete. A snapshot's rows are always there.
    bool StillStored();
    bool Bof() const;
    bool Eof() const;
    long long RecordCount() const;
    // 0-based index of the current row, -1 when there is none.
    long long AbsolutePosition() const;
    void SetAbsolutePosition(long long index);

    // First / next row (in this recordset's order) matching the criterion; NoMatch tells whether one
    // was found. With no match the current row stays where it was. A snapshot is searched on the
    // values it holds, with the same criteria and the same rules for names as a table.
    void FindFirst(const Criteria& c);
    void FindNext(const Criteria& c);
    void FindLast(const Criteria& c);
    void FindPrevious(const Criteria& c);
    bool NoMatch() const { return noMatch_; }

    Bookmark GetBookmark() const;
    void SetBookmark(Bookmark b);
    // The bookmark of the row last added or changed through this recordset.
    Bookmark LastModified() const { return lastModified_; }
    // An independent cursor over the same rows.
    std::unique_ptr<Recordset> Clone() const;

    // Fields of the current row (or of the edit buffer during AddNew/Edit), by case-insensitive name.
    // A row no longer stored raises RegistroExcluido, as Values, Edit, Update and Delete do.
    Value Field(const std::string& name) const;
    double Double(const std::string& name) const { return Field(name).AsDouble(); }
    long long Long(const std::string& name) const { return Field(name).AsInteger(); }
    std::string Text(const std::string& name) const { return Field(name).AsText(); }
    bool Bool(const std::string& name) const { return Field(name).AsBool(); }
    void SetField(const std::string& name, Value v);
    const std::vector<std::string>& FieldNames() const { return columns_; }
    // Every field of the current row (or edit buffer), in column order.
    std::vector<Value> Values() const;

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    EditMode GetEditMode() const { return mode_; }
    void Delete();

    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    bool Updatable() const { return !table_.empty(); }

private:
    friend class Database;
    Recordset() = default;
    struct Row {
        std::int64_t rowid = 0;
        std::vector<Value> values; // snapshot rows hold their values here
        bool deleted = false;
    };
    // The rows with the number of those not deleted, kept as rows come and go so that counting them
    // (every BOF/EOF test) costs nothing.
    struct Rows : std::vector<Row> {
        long long live = 0;
        // Reads the keys when they are first needed; empty once they are read.
        std::function<void(Rows&)> pending;
        void Add(Row r) {
            push_back(std::move(r));
            ++live;
        }
        void MarkDeleted(Row& r) {
            if (!r.deleted) --live;
            r.deleted = true;
        }
        // Rows found gone inside a transaction, which a rollback may bring back; emptied outside one.
        std::vector<std::size_t> goneInTransaction;
    };

    // The rows, their keys read from the table on first use.
    Rows& Keys() const;
    std::size_t ColumnIndex(const std::string& name) const;
    void RequireCurrent() const;
    void Load() const;
    // The values of the row `rowid` of the table, or nothing when it is no longer stored.
    std::optional<std::vector<Value>> ReadRow(std::int64_t rowid) const;
    // Marks row `r` deleted because the table no longer holds it.
    void MarkGone(Row& r) const;
    [[noreturn]] static void RaiseGone();
    // From row `from` by `step` (+1 or -1), the first row still stored, or one past the end when none;
    // marks and counts the rows found gone on the way once every read has gone through.
    long long Land(long long from, int step);
    void DropEdit();
    // After a rollback: marks the rows that are no longer in the table (added by the transaction) and
    // brings back those the transaction had deleted.
    void DropVanishedRows();
    // Whether a row meets the criterion, for one search.
    std::function<bool(const Row&)> Matcher(const Criteria& c) const;
    void Find(const Criteria& c, long long from, int step);
    std::optional<long long> IndexOf(std::int64_t rowid) const;

    Database* db_ = nullptr;
    std::string table_; // empty for snapshots
    std::vector<std::string> columns_;
    std::string counterColumn_;
    std::vector<bool> bitColumns_;
    std::vector<ColumnLimit> limits_;
    std::vector<std::string> collations_; // snapshots: the collation of each column's origin, "" none
    std::shared_ptr<Rows> rows_;
    mutable long long pos_ = -1; // set to -1 on first use when the rows turn out to be none
    mutable bool firstUse_ = false;
    bool noMatch_ = false;
    EditMode mode_ = EditMode::None;
    std::vector<Value> buffer_;
    std::vector<bool> dirty_;
    std::int64_t pendingCounter_ = 0;
    Bookmark lastModified_ = 0;
    // The current row's values, read once per row and kept until this connection changes anything.
    mutable std::vector<Value> current_;
    mutable long long loadedPos_ = -1;
    mutable long long loadedChanges_ = -1;
    long long passedGone_ = 0;
};

} // namespace vendrix::db
