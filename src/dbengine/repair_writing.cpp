// Writing what the reading of a damaged file found into the rebuilt copy: a program table's rows
// from its own tree, and the records found anywhere else into the one table each fits, by its id.
// Each record is read again from the file's pages as it is written, each page once.
#include "dbengine/repair_records.h"

#include <algorithm>
#include <map>

namespace vendrix::db::repair_detail {

namespace {

// The insert of a record into a program table: every column of the program's, and the row's id
// where no column holds it.
class RecordInsert {
public:
    RecordInsert(sqlite3* dst, const std::string& table, const ProgramTable& own, std::uint32_t textEncoding)
        : dst_(dst), own_(own), textEncoding_(textEncoding), write_(nullptr, sqlite3_finalize) {
        std::string columns, marks;
        for (const auto& c : own.columns) {
            columns += (columns.empty() ? "" : ", ") + Bracketed(c);
            marks += marks.empty() ? "?" : ", ?";
        }
        if (!own.rowidColumn && own.rowids) columns += ", rowid", marks += ", ?";
        write_ = Prepare(dst, "INSERT INTO " + Bracketed(table) + " (" + columns + ") VALUES (" + marks + ")");
    }
    // Inserts `values` as the row `rowid`, value k into column `into[k]` (none: left out); the other
    // columns empty. False when the table refuses the row.
    bool Insert(std::int64_t rowid, const std::vector<RecordValue>& values, const std::vector<std::optional<std::size_t>>& into) {
        sqlite3_clear_bindings(write_.get());
        for (std::size_t k = 0; k < values.size() && k < into.size(); ++k) {
            if (!into[k]) continue;
            const int n = static_cast<int>(*into[k]) + 1;
            // The engine leaves the column that holds the id empty in the record.
            if (own_.rowidColumn == *into[k] && values[k].kind == RecordValue::Kind::Null) sqlite3_bind_int64(write_.get(), n, rowid);
            else BindRecordValue(write_.get(), n, values[k], textEncoding_);
        }
        if (!own_.rowidColumn && own_.rowids) sqlite3_bind_int64(write_.get(), static_cast<int>(own_.columns.size()) + 1, rowid);
        if (own_.rowidColumn && values.size() <= *own_.rowidColumn) sqlite3_bind_int64(write_.get(), static_cast<int>(*own_.rowidColumn) + 1, rowid);
        const int written = sqlite3_step(write_.get());
        sqlite3_reset(write_.get());
        if (written == SQLITE_DONE) return true;
        RaiseDiskError(dst_, written);
        return false;
    }

private:
    sqlite3* dst_;
    const ProgramTable& own_;
    std::uint32_t textEncoding_;
    Query write_;
};

// Field k of a record goes into the program's column of its place, or, where the file's definition
// says its columns, into the program's column of that name.
std::vector<std::optional<std::size_t>> Placement(const ProgramTable& own, const std::vector<std::string>& fileColumns) {
    std::vector<std::optional<std::size_t>> into;
    if (fileColumns.empty()) {
        for (std::size_t k = 0; k < own.columns.size(); ++k) into.emplace_back(k);
        return into;
    }
    for (const auto& f : fileColumns) {
        const auto c = std::find_if(own.columns.begin(), own.columns.end(), [&](const std::string& n) { return MesmoNome(n, f); });
        into.push_back(c == own.columns.end() ? std::nullopt : std::optional<std::size_t>(c - own.columns.begin()));
    }
    return into;
}

} // namespace


bool WriteTableRecords(sqlite3* dst, const std::string& table, const ProgramTable& own, const Reading& r, std::size_t k) {
    return WithinMemory([&] {
        const auto* tree = r.Tree(k);
        if (!r.pages || !tree) return false;
        RecordInsert insert(dst, table, own, r.pages->layout.textEncoding);
        const auto into = Placement(own, tree->fileColumns);
        // A column of the program's the file's definition lacks is not wholly recovered either.
        bool whole = true;
        for (std::size_t c = 0; c < own.columns.size(); ++c)
            whole = whole && std::find(into.begin(), into.end(), std::optional<std::size_t>(c)) != into.end();
        std::size_t written = 0;
        RereadRecords(r.pages->layout, r.pages->read, r.file, tree->own, [&](const FoundRecord& rec, const auto& bytes) {
            const auto values = RecordValues(bytes);
            if (values && insert.Insert(rec.rowid, *values, into)) ++written;
        });
        return whole && written == tree->own.size();
    });
}

bool AgreesWithReading(sqlite3* dst, const std::string& table, const TableTree& tree) {
    const auto st = Prepare(dst, "SELECT rowid FROM " + Bracketed(table));
    std::size_t rows = 0;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto id = sqlite3_column_int64(st.get(), 0);
        const auto at = std::lower_bound(tree.ids.begin(), tree.ids.end(), std::make_pair(static_cast<std::int64_t>(id), std::uint64_t{0}));
        if (at == tree.ids.end() || at->first != id) return false;
        ++rows;
    }
    if (rc != SQLITE_DONE) Fail(dst, rc);
    return rows == tree.ids.size();
}

namespace {

// Puts each stray record into the one program table it fits, by its id, never over a row the table
// holds from its own tree: the same record met again is no new row, and a record of that id that
// differs makes the table short.
class StrayPlacer {
public:
    StrayPlacer(sqlite3* dst, const Database::RepairSchema& schema, const std::vector<ProgramTable>& program,
                const Reading& r)
        : dst_(dst), schema_(schema), program_(program), r_(r), placedIds_(schema.tables.size()),
          inserts_(schema.tables.size()),
          placed_{0, std::vector<bool>(schema.tables.size(), false), std::vector<std::vector<std::int64_t>>(schema.tables.size())} {}
    void Place(const FoundRecord& rec, std::size_t home, const std::vector<RecordValue>& values) {
        if (Held(rec, home)) return;
        auto& insert = inserts_[home];
        if (!insert)
            insert = std::make_unique<RecordInsert>(dst_, schema_.tables[home].name, program_[home], r_.pages->layout.textEncoding);
        if (insert->Insert(rec.rowid, values, Placement(program_[home], {}))) placedIds_[home].emplace(rec.rowid, rec.digest);
        else ++placed_.unplaced;
    }
    // A record that stays where it lies: the table it fits is short when it lacks the record.
    void Compare(const FoundRecord& rec, std::size_t home) {
        if (!Held(rec, home)) placed_.differs[home] = true;
    }
    Placed Result() {
        for (auto& ids : placed_.differing) {
            std::sort(ids.begin(), ids.end());
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        }
        return std::move(placed_);
    }

private:
    // Whether table `k` holds a row of the record's id; one that differs from it makes the table short.
    bool Held(const FoundRecord& rec, std::size_t k) {
        std::optional<std::uint64_t> digest;
        if (const auto placed = placedIds_[k].find(rec.rowid); placed != placedIds_[k].end()) digest = placed->second;
        if (const auto* tree = r_.Tree(k); !digest && tree) {
            const auto from = std::lower_bound(tree->ids.begin(), tree->ids.end(), std::make_pair(rec.rowid, std::uint64_t{0}));
            if (from != tree->ids.end() && from->first == rec.rowid) digest = from->second;
        }
        if (!digest) return false;
        if (*digest != rec.digest) {
            placed_.differs[k] = true;
            placed_.differing[k].push_back(rec.rowid);
        }
        return true;
    }

    sqlite3* dst_;
    const Database::RepairSchema& schema_;
    const std::vector<ProgramTable>& program_;
    const Reading& r_;
    std::vector<std::map<std::int64_t, std::uint64_t>> placedIds_; // of each table: the records placed in it
    std::vector<std::unique_ptr<RecordInsert>> inserts_;
    Placed placed_;
};

} // namespace

Placed PlaceStrays(sqlite3* dst, const Database::RepairSchema& schema, const std::vector<ProgramTable>& program,
                   const Reading& r, bool place) {
    return WithinMemory([&] {
        StrayPlacer placer(dst, schema, program, r);
        if (!r.pages) return placer.Result();
        RereadRecords(r.pages->layout, r.pages->read, r.file, r.strays, [&](const FoundRecord& rec, const auto& bytes) {
            const auto home = StrayHome(rec, schema, program);
            const auto values = RecordValues(bytes);
            if (!home || !values) return;
            if (place) placer.Place(rec, *home, *values);
            else placer.Compare(rec, *home);
        });
        auto placed = placer.Result();
        placed.unplaced += r.unplaced;
        return placed;
    });
}

} // namespace vendrix::db::repair_detail
