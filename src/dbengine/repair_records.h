// The parts of the repair shared by its files: the engine's statements as the repair runs them
// (repair.cpp), the reading of the file's own pages (repair_records.cpp) and the writing of what it
// found (repair_writing.cpp).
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

// A program table's tree as the reading found it, and how its records are read: as wide as `columns`,
// and no narrower when `exact`; the file's columns in their order, where its definition says them.
struct TableTree {
    std::uint32_t root = 0;
    // The tree met a page that is not what it says, a leaf not read whole, or its root was another
    // tree's: its rows are written from the reading, never through the engine's.
    bool faulted = false;
    // The file's definition of the table cannot say where its columns lie in a record (the engine
    // did not load it, or it names other columns than the program's, its records as wide as the
    // program's table): the records are read under the program's definition, field by field.
    bool byPosition = false;
    std::uint64_t columns = 0;
    bool exact = false;
    std::vector<std::string> fileColumns;
    // The file's columns are the program's, in its order: a record as wide as the table whose values
    // the program's table does not take is another table's, laid in this one's tree.
    bool programs = false;
    std::vector<std::size_t> own;     // its rows: the records of its tree read whole that are its own
    std::size_t foreign = 0;          // the records of its tree read whole that are another's
    std::size_t known = 0, knownOwn = 0; // of its records whose headers read, all and its own
    // Of its rows: each id with the digest of its record, sorted.
    std::vector<std::pair<std::int64_t, std::uint64_t>> ids;
    // Whether a record of that many fields is another table's.
    bool Foreign(std::uint64_t fields) const { return fields > columns || (exact && fields < columns); }
    // Whether the tree holds records and none of them, as far as their headers read, is the table's.
    bool NoOwnRecord() const { return known > 0 && knownOwn == 0; }
};

// The one reading of the original (none for a file whose pages cannot be told from its main file
// alone): every page read once, every program table's tree descended, and where each record read whole
// goes (PlaceOf).
struct Reading {
    std::optional<FilePages> pages;
    FileReading file;
    std::vector<std::optional<TableTree>> tables; // of each table of the schema the file stores
    // Of each tree the reading descended: the tables of the schema whose root it is (several where the
    // file gives them one root), none for another's.
    std::vector<std::vector<std::size_t>> treeTables;
    // Of each tree: whether its records are a table's the program does not know, which stay in the
    // original.
    std::vector<bool> othersOwn;
    // The records read whole that go to the table they fit (the tag's table), and those that fit none
    // or more than one, in the order of their pages.
    std::vector<std::size_t> strays;
    std::uint64_t unplaced = 0;
    const TableTree* Tree(std::size_t k) const { return k < tables.size() && tables[k] ? &*tables[k] : nullptr; }
};

// The one program table (that keeps its rows, by their ids) a record read whole fits, by its width,
// the kinds of its values and the columns never empty; none when it fits none or more than one.
std::optional<std::size_t> StrayHome(const FoundRecord& rec, const Database::RepairSchema& schema,
                                     const std::vector<ProgramTable>& program);

// Reads the original's pages once (Reading). An allocation that fails is said in words, nothing
// written yet.
Reading ReadOriginal(sqlite3* src, const Database::RepairSchema& schema, const std::vector<ProgramTable>& program,
                     const Survey& v);

// Writes the rows of table `k` from the reading: its records read again from the file's pages, into
// the table as the program defines it, each field into the program's column of its place (the file's
// column of that place, where the file's definition says them); the row's id with it. A record the
// program's table refuses costs that row alone. Returns whether every record came over, every column
// of the program's in the file's.
bool WriteTableRecords(sqlite3* dst, const std::string& table, const ProgramTable& own, const Reading& r, std::size_t k);

// Whether the rows the copy's table holds are those of the reading: as many, each id one of its rows'.
bool AgreesWithReading(sqlite3* dst, const std::string& table, const TableTree& tree);

// What became of the records found outside their own table's tree.
struct Placed {
    // Those that stayed in the original alone: they fit no program table, or more than one, or the
    // table refused them.
    std::uint64_t unplaced = 0;
    // Of each table of the schema: a record that fits it, found elsewhere, differs from its row of
    // that id, or is one the table lacks.
    std::vector<bool> differs;
    // Of each table: the ids of its rows another version of which stayed in the original, sorted.
    std::vector<std::vector<std::int64_t>> differing;
};

// Puts each stray record of the reading into the one program table it fits, by its id, never over a
// row the table holds from its own tree. Without `place`, they are only compared with the rows the
// tables' own trees hold, nothing written.
Placed PlaceStrays(sqlite3* dst, const Database::RepairSchema& schema, const std::vector<ProgramTable>& program,
                   const Reading& r, bool place = true);

} // namespace vendrix::db::repair_detail
