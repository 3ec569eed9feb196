// The parts of the repair shared by its two files: the engine's statements as the repair runs them
// (repair.cpp), and the reading of a table's records from the file's own pages (repair_records.cpp).
// Internal to the repair: no other part of the program includes it.
#pragma once

#include "base/erro.h"
#include "base/nomes.h"
#include "dbengine/database.h"
#include "dbengine/record_fields.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vendrix::db::repair_detail {

using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using Query = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// A step of the repair that did not succeed for what the file holds. The repair goes by the
// engine's result codes, not by the error path of the open database, which would count a
// connection it closes as damaged.
struct Failed {};

// Runs `step`; an allocation that fails there is said in words: nothing was written yet, the copy
// goes with the error.
template <class Step>
auto WithinMemory(Step&& step) {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        throw ErroExecucao(NumeroErro::MemoriaInsuficiente,
                           "Memória insuficiente para reparar o banco de dados; nada foi alterado.");
    }
}

// Raises the disk's error when the engine's result `rc` on `db` is the disk's.
void RaiseDiskError(sqlite3* db, int rc);
// The disk's error, or Failed.
[[noreturn]] void Fail(sqlite3* db, int rc);
Query Prepare(sqlite3* db, const std::string& sql);
void Run(sqlite3* db, const std::string& sql);
// Only names the program gave are ever written into a statement.
std::string Bracketed(const std::string& name);
// The first column of every row of a query with an optional bound text.
std::vector<std::string> Names(sqlite3* db, const std::string& sql, const std::string* param = nullptr);
// Binds one field of a record read from the file's pages, its texts in the file's encoding.
void BindRecordValue(sqlite3_stmt* st, int n, const RecordValue& v, std::uint32_t textEncoding);
// Whether the table's rows have ids (it is not defined without them).
bool HasRowids(sqlite3* db, const std::string& table);
// The columns of a table as the engine loaded its definition: none when it did not.
std::vector<std::string> ColumnsOf(sqlite3* db, const std::string& table);

// What a rebuild from `schema` finds in the original: its tables, and what stays in it alone (its
// tables the schema lacks, its triggers and views, its tables and indexes defined otherwise).
struct Survey {
    struct Table {
        std::string name, sql;
        long long root = 0;
    };
    std::vector<Table> stored;
    std::vector<std::string> unknown;
    std::vector<SchemaObject> code, foreign;
    const Table* Find(const std::string& name) const {
        const auto s = std::find_if(stored.begin(), stored.end(), [&](const Table& t) { return MesmoNome(t.name, name); });
        return s == stored.end() ? nullptr : &*s;
    }
    bool Stores(const std::string& name) const { return Find(name) != nullptr; }
};

// A table as the program defines it: its columns, in their order, the one that holds the row's
// id (an INTEGER PRIMARY KEY), if any, whether its rows have ids at all, and what each column takes
// (a record no other table's fits is placed by it).
struct ProgramTable {
    std::vector<std::string> columns;
    std::optional<std::size_t> rowidColumn;
    bool rowids = true;
    // Of each column: its affinity ('i' integer, 'r' real, 't' text, 'n' numeric, 'b' any value), and
    // whether it is never empty.
    std::string affinity;
    std::vector<bool> notNull;
};

// Whether a field fits column `k` of a program table: of a kind the column takes, not empty where
// the column never is, the id's column left to the id (empty in the record).
bool FitsColumn(const RecordValue& v, const ProgramTable& own, std::size_t k);

// The schema's tables, in its order, as a scratch database in memory made from the schema says them.
std::vector<ProgramTable> ProgramTables(const Database::RepairSchema& schema);

// The reading of a table's tree: each record, whether it is the table's own (as wide as the table,
// of the kinds its columns take) or another's laid there (two roots or two leaves exchanged, the
// table pointed at another's tree), which the engine would read as the table's rows all the same.
// And the verdict on the tree: a damaged one is copied from the walk's records alone, never through
// the engine's reading.
struct LeftOut {
    // The tree is empty and another table of the file names its root too: the table's own tree is
    // not there.
    bool sharedRoot = false;
    std::vector<TreeRecord> records; // the tree's, in its order, as many as the walk's budget kept
    std::vector<bool> foreign;       // of each record
    std::vector<sqlite3_int64> ids;  // of the foreign ones, sorted
    bool faulted = false;            // the walk met a page out of place or a record not whole
    std::size_t whole = 0;           // of the records, those the walk read whole
    // Of the table's own records, those read whole (overflow pages and all), anywhere in the tree:
    // as many rows as the copy must hold, or the table is named.
    std::size_t ownWhole = 0;
    // The table is not whole: the walk met a fault, or the engine's check of its tree and indexes
    // found one (asked of a table the file defines as the program does).
    bool damaged = false;
    // The file's definition of the table cannot say where its columns lie in a record (the engine
    // did not load it, or it names other columns than the program's, its records as wide as the
    // program's table): the records are read under the program's definition, field by field.
    bool byPosition = false;
    std::uint32_t root = 0;
    std::uint32_t textEncoding = 1; // of the file's texts, as PageLayout says it
    // How its records are read: as wide as `columns`, and no narrower when `exact`; the file's
    // columns in their order, where its definition says them.
    std::uint64_t columns = 0;
    bool exact = false;
    std::vector<std::string> fileColumns;
    // Whether a record read whole, of the table's width, is none the program's table takes (its
    // values of other kinds than the columns'): another table's laid in this one's tree. Empty where
    // the file's columns are not the program's in its order.
    RecordJudge misfits;
    bool Misfits(const std::vector<unsigned char>& bytes) const { return misfits && misfits(bytes); }
    bool Any() const { return sharedRoot || !ids.empty(); }
    // Whether the tree holds records and none of them, as far as their headers read, is the table's.
    bool NoOwnRecord() const {
        std::size_t known = 0, own = 0;
        for (std::size_t n = 0; n < records.size(); ++n) {
            known += records[n].fields.has_value();
            own += records[n].fields.has_value() && !foreign[n];
        }
        return known > 0 && own == 0;
    }
    // Whether a record of that many fields is another table's.
    bool Foreign(std::optional<std::uint64_t> fields) const {
        return fields && (*fields > columns || (exact && *fields < columns));
    }
    // Whether the row the engine reads at `position` of the tree, with that id, is left out: a row
    // of a page of another table's may bear the id of one of the table's own elsewhere.
    bool Skips(std::size_t position, sqlite3_int64 id) const {
        if (position < records.size() && records[position].rowid == id) return foreign[position];
        return std::binary_search(ids.begin(), ids.end(), id);
    }
};

using LeftOuts = std::vector<std::pair<std::string, LeftOut>>;

const LeftOut* LeftOutOf(const LeftOuts& left, const std::string& table);

// The walk of each program table's tree in the file (none for a file whose pages cannot be told from
// its main file alone). An allocation that fails is said in words, nothing written yet.
LeftOuts RowsLeftOut(sqlite3* src, const Database::RepairSchema& schema, const std::vector<ProgramTable>& program,
                     const Survey& v);

// Copies the records of a table its tree holds whole, read again from the file's pages in the
// tree's order, into the table as the program defines it, each field into the program's column of
// its place (the file's column of that place, where the file's definition says them); the row's id
// with it. For a table the check found damaged, or whose definition in the file cannot say where
// its columns lie (LeftOut::byPosition). A record the program's table refuses costs that row alone.
// Returns whether every record of the tree came over, the tree not damaged.
bool CopyRecords(sqlite3* src, sqlite3* dst, const std::string& table, const ProgramTable& own, const LeftOut& left);

// What became of the records found outside their own table's tree.
struct Placed {
    // Those that stayed in the original alone: they fit no program table, or more than one, or the
    // table refused them.
    std::uint64_t unplaced = 0;
    // Of each table of the schema: a record that fits it, found elsewhere, differs from its row of
    // that id, or, lying in another table's tree, is one the table lacks.
    std::vector<bool> differs;
    // Of each table: the ids of its rows another version of which stayed in the original, sorted.
    std::vector<std::vector<std::int64_t>> differing;
};

// Every record of the table leaves no tree of the file reaches any more (below a damaged interior page, or cut off by a
// damaged pointer; the free list's pages are no such leaves), each put back into the one program
// table whose columns and types it fits, by its id, never over a row the table holds; so is a record
// of another program table's lying whole in a program table's tree. Without `place`, those are only
// compared with the rows the tables hold, nothing written.
Placed PlaceStrayRecords(sqlite3* src, sqlite3* dst, const Database::RepairSchema& schema,
                         const std::vector<ProgramTable>& program, const LeftOuts& left, bool place = true);

// The pages of the connection's main file, read through the connection's own file as the engine
// reads them: a read the disk refuses is the disk's error. Nullopt when the file's pages cannot be
// told from its main file alone (write-ahead-log mode).
struct FilePages {
    PageLayout layout;
    PageReader read;
    std::uint64_t bytes = 0; // the file's length
    // The pages the file holds, the last maybe cut short, whatever its header says of its length.
    std::uint32_t Count() const {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>((bytes + layout.size - 1) / layout.size, UINT32_MAX));
    }
};
std::optional<FilePages> PagesOf(sqlite3* db);

} // namespace vendrix::db::repair_detail
