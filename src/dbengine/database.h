// The program's database: one SQLite file behind DAO-style operations (create, open, repair,
// execute, recordsets). Engine failures come out as ErroExecucao with the numbers the program tests:
// 3024 file not found, 3043 disk error, 3049 damaged or not a database, 3020 write outside an edit,
// 3021 no current row.
#pragma once

#include "base/erro.h"
#include "dbengine/criteria.h"
#include "dbengine/value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace vendrix::db {

class StatementCache;
class Recordset;
class PrivateCopy;
struct RecordsetShared;

inline constexpr int ErrFileReadOnly = NumeroErro::ArquivoSomenteLeitura; // opened, but the file cannot be written
inline constexpr int ErrFileInUse = NumeroErro::ArquivoEmUso;            // locked by another program

enum class RecordsetKind {
    Table = 1,   // the whole table in stored order, updatable
    Dynaset = 2, // ordered, filtered rows of one table, updatable
    Snapshot = 4 // read-only copy of any query
};

// A trigger, a view, a table or an index stored in a file.
struct SchemaObject {
    std::string type; // "trigger", "view", "table" or "index"
    std::string name;
    bool operator==(const SchemaObject&) const = default;
};

class Database {
public:
    // Creates a new, empty database file; raises when a file other than an empty one already exists there.
    static std::unique_ptr<Database> Create(const std::string& path);
    // Opens an existing file for reading and writing; never creates one. A file that may not be
    // written (no permission, a disk that only reads) raises 3051 with that cause; a file the disk
    // refuses to open for any other reason raises the disk's error (3043) with its cause, never
    // opened for reading alone. Raises a disk error (3043)
    // when a side file of the engine's stands there as something other than a plain file (see
    // UnsafeCompanion). Like every connection of the program, it runs no SQL stored in the file: the
    // file's triggers never fire and its views cannot be read.
    // A file whose header says it is read through a write-ahead log (KeepsWriteAheadLog) is opened on
    // a private copy of the file and its log, made plain (PrivateCopy): nothing of the folder is read
    // through the engine, merged or rewritten, and the connection writes nothing, until AdoptOriginal.
    // A copy that cannot be made plain is a damaged file (3049). A log beside a file that keeps none
    // (ForeignLog) is never read into it: raised as ForeignLogFound, the file not opened.
    static std::unique_ptr<Database> Open(const std::string& path);
    // A write-ahead log and its index beside a file that keeps no log: another copy's (ForeignLog).
    struct ForeignLogFound : ErroExecucao {
        explicit ForeignLogFound(std::vector<std::string> files);
        std::vector<std::string> files;
    };
    // Gives each of `files` (ForeignLog's) the first name "<file>.alheio", "<file>.alheio2", ... that
    // none of them has taken, so no engine ever reads them again; returns their new names, in order.
    // A rename the disk refuses is its error (the logs moved so far stay moved).
    static std::vector<std::string> SetAsideForeignLog(const std::vector<std::string>& files);
    // For a connection Open made on a private copy: once the checks judged the copy (CheckOnOpen and
    // whatever the program checks), the original's log is brought into the original, which the
    // connection then reads and writes in the copy's place. Does nothing for any other connection.
    // Raises as Open raises for the original (3051 for a file that may not be written, 3045 for a log
    // another connection keeps, the disk's error).
    void AdoptOriginal();
    // Whether the connection reads a private copy (Open), not yet the original.
    bool ReadsCopy() const { return copy_ != nullptr; }
    // The engine's journal, log or shared-memory file beside `path` that stands there as something
    // other than a plain file (a symbolic link, dangling or not, a folder, ...), if any: the engine
    // would refuse to follow it at the first write, so the file is not opened for work at all.
    static std::optional<std::string> UnsafeCompanion(const std::string& path);
    // The triggers and views the file holds, in the order they were made.
    std::vector<SchemaObject> StoredCode();
    struct RepairSchema;
    // The checks below read the trees of every table and index of the file, or, given the schema of
    // the program that owns the file, only those of its tables the file defines word for word as the
    // schema does, with their indexes: a definition someone else wrote (a check, a generated column,
    // a table of its own) is then never evaluated, and what such a table holds costs nothing. The
    // free pages and the pages no tree uses are checked only when the file holds no other table.
    // Checks every page of those trees (integrity check); raises 3049 when damaged. Its cost grows
    // with the file.
    void CheckIntegrity(const RepairSchema* own = nullptr);
    // Checks the file's frame at a cost that does not grow with it: its length agrees with its page
    // count, and the first and last entries of those tables and indexes can be read, a table's
    // with no more fields than the table has columns. Raises 3049.
    void CheckStructure(const RepairSchema* own = nullptr);
    // The check for a file being opened for work: the frame always, every page only when the file
    // was not closed cleanly (see OpenedClean). Raises 3049 when damaged. Only a connection that
    // passed it (or made its file, Create) ever marks the file as closed in good order.
    void CheckOnOpen(const RepairSchema* own = nullptr);
    // Whether the file, when this connection opened it, stood as MarkClosedCleanly left it: nothing
    // committed to it since and no interrupted write to roll back.
    bool OpenedClean() const { return openedClean_; }
    // Records in the file that it is left in good order, so the next open need not check every page;
    // after this connection met a damaged page it removes the mark instead. Does nothing inside a
    // transaction, nor on a connection that did not pass CheckOnOpen (it vouches for nothing), and
    // writes nothing when the file already says so.
    void MarkClosedCleanly();
    // The tables and indexes of the program that owns the file, as the program itself creates them:
    // a repair rebuilds the file from these, never from the SQL stored in the damaged file.
    struct RepairSchema {
        struct Table {
            std::string name;
            std::string create; // its CREATE TABLE statement
            // False for a table of records the program makes again by itself: it is rebuilt empty,
            // and neither its rows nor its absence count as a loss.
            bool keepRows = true;
        };
        std::vector<Table> tables;
        std::vector<std::string> indexes; // CREATE INDEX statements
        // A table of `tables` (rebuilt empty: keepRows false) a repair writes its report into, in
        // the rebuilt copy before it takes the original's place, so that the report is never lost
        // between the renames and the program telling it (PendingRepairReport); none when empty.
        std::string reportTable;
    };
    // What a repair kept and what it could not bring over.
    // A table of the schema some evidence says came back short: how many rows the rebuilt file
    // holds, and how many the original says it had (its index's entries), where it says. A report a
    // repair of an earlier version carried gives neither.
    struct ShortTable {
        std::string name;
        std::optional<std::uint64_t> rows;
        std::optional<std::uint64_t> had;
        // An entry of the table's own index that names no row the copy holds: the row's id, and the
        // index's key columns in the index's order as text (a number in its decimal digits, a text as
        // it reads), empty where the entry itself could not be read whole.
        struct Entry {
            std::int64_t id = 0;
            std::vector<std::string> key;
            bool operator==(const Entry&) const = default;
        };
        std::vector<Entry> missing;           // sorted by id
        // Ids of rows the copy holds another version of which stayed in the original only (a record of
        // that id found elsewhere in the file that differs from the row), sorted.
        std::vector<std::int64_t> differing;
        bool operator==(const ShortTable&) const = default;
    };
    struct RepairReport {
        std::string keptOriginal;                 // where the damaged original now lies
        std::vector<ShortTable> incompleteTables; // tables not every row of which could be copied,
                                                  // and tables the file lacked, rebuilt empty
        std::vector<std::string> unknownTables;    // tables of the file the schema does not hold,
                                                   // left in the original only
        std::vector<SchemaObject> storedCode;      // the file's triggers and views, never made in
                                                   // the rebuilt file: left in the original only
        std::vector<SchemaObject> foreignDefinitions; // tables and indexes of the schema's tables
                                                      // defined otherwise in the file (ForeignDefinitions):
                                                      // made anew, their definitions left in the original
        std::uint64_t strayRecords = 0;               // records found outside their table's tree that
                                                      // fit no program table, or more than one: left
                                                      // in the original only (the engine's own rows,
                                                      // its counters and statistics, never count)

        std::vector<std::string> IncompleteNames() const; // of incompleteTables, in order
    };
    // The tables of `schema` the file holds under any definition other than the one the schema
    // gives (a column, type, default, check or collation of its own, a generated column, a virtual
    // table), and the indexes on those tables other than the schema's own, in the order they were
    // made. A table of the schema the file lacks is not named. Reads the file's schema only: none of
    // its SQL is run. Raises when the schema cannot be read.
    std::vector<SchemaObject> ForeignDefinitions(const RepairSchema& schema);
    // The report a repair left in the file (RepairSchema::reportTable) while no one has told it;
    // nullopt when none is there. ForgetRepairReport removes it once told.
    std::optional<RepairReport> PendingRepairReport(const RepairSchema& schema);
    void ForgetRepairReport(const RepairSchema& schema);
    // One attempt to rebuild a damaged file, or one that holds what the program's schema does not,
    // from what can still be read: every table and index of `schema` is made anew, and of the old
    // file only the rows of those tables, in the columns the schema gives them, are copied; its
    // triggers and views are not brought over. The original is kept beside it as "<path>.bak", or,
    // when an earlier original already lies there, under the next free name "<path>.bak2",
    // "<path>.bak3", ...: no original is ever overwritten; the rebuilt copy names in its header the
    // original it goes with (RepairLeftBehind). When nothing usable can be read (no
    // table of the schema) the file is left as it was. A file whose schema's own pages cannot be read
    // (damaged, cut, lost) is rebuilt from the schema's definitions, every record placed by what it
    // fits, as a record no tree reaches is. Each record is judged by itself: a record
    // whole in its own table's tree (see record_fields.h), as wide as its table and of the kinds its
    // columns take, is that table's row, with its id, whatever another tree holds; any other record
    // goes to the one table it fits (below), never over a row a table holds from its own tree.
    // A file in write-ahead-log mode is read with its log, through a private copy; one another
    // connection keeps in that mode is left as it was.
    // Returns whether a rebuilt file took the original's place; `report`, when given, then says
    // what was kept and what was lost. A read or a write the disk refuses, or a rename it refuses,
    // raises the disk's error (3043): the file is left as it was, and no rebuilt copy beside it;
    // so does a read the engine let pass (one while it loads the file's schema), and a refused
    // make of the copy or its journal. Except when the disk refuses once a file was moved and it
    // cannot be moved back, or refuses to confirm the rebuilt file in place or the original put
    // back: RepairUnconfirmed then says what stands where. A table whose tree's walk met no fault
    // goes through the engine's copy, which gives way to the walk's records when it is short of
    // them; one whose walk met a fault, or whose definition in the file the engine cannot load, or
    // that names other columns than the schema's while its records are as wide as the schema's
    // table, is rebuilt from the records its tree holds whole, read from the file's pages: each
    // once, with its id, past every damaged page or record; a record the schema's table
    // refuses costs its own row, and the table is counted with the incomplete ones. The records of
    // table leaves no tree reaches any more (one pass over the file: every tree the file names, then
    // its free list, each page claimed once), and of those a tree of an index or of the engine's own
    // tables reaches, go back to the one table of the schema whose columns
    // and types they fit, by their id, never over a row it holds; the others stay in the original
    // alone (RepairReport::strayRecords). A table is counted with the incomplete ones, with the rows
    // the copy holds and, where an index of the original still counts them, the rows it had
    // (ShortTable), whenever any evidence says it is short: an index whose entries name rows the
    // copy lacks (ShortTable::missing; a page of another index's laid in its tree counts nothing);
    // with no such index to count them, any fault the walk met in its tree (a tree read whole is not
    // named); and, always, a record that fits it found elsewhere that
    // differs from its row of that id, or that it lacks. One whose every row is back and whose
    // index agrees is not. The pages the file holds are read whatever its header says of
    // its length. Nothing is made of a file with a table whose definition cannot be loaded and whose
    // records are not the schema's table's either: RepairRefused names the table, the file left as
    // it was. The records the reading keeps are bounded by the file's size (a table past the bound
    // is read again record by record, and counted with the incomplete ones unless an index says
    // every row is back); an allocation that fails while it reads raises
    // "Memória insuficiente para reparar o banco de dados; nada foi alterado." (7,
    // NumeroErro::MemoriaInsuficiente), nothing written.
    // The original and the rebuilt file each reach the disk, with the folder, after each rename. A
    // side file of the rebuilt copy's ("<path>.reparo-journal", ...) that stands as a link or any but
    // a plain file stops the repair before anything is written: raised as 3049 with
    // UnsafeCompanionText.
    static bool Repair(const std::string& path, const RepairSchema& schema, RepairReport* report = nullptr);
    // A repair that stopped before anything was written, for it could not read the rows of `table`
    // at all (3049, the words naming the table and that nothing was changed): the file's definition
    // of the table could not be read and its records are not those of the schema's table either
    // (Definition). Damage to a table's pages never refuses the repair: the table is named.
    // Nor is anything made of a file whose schema's pages cannot be read and no page of which holds a
    // record of any table of the schema (NoRecords, `table` empty).
    struct RepairRefused : ErroExecucao {
        enum class Cause { Definition, NoRecords };
        RepairRefused(const std::string& table, Cause cause);
        std::string table;
        Cause cause;
    };
    // The first table of `schema` the file at `path` holds under a definition the engine cannot
    // load, read as a repair reads the file; nullopt when there is none or the file's list of tables
    // cannot be read. A read the disk refuses is the disk's error.
    static std::optional<std::string> UnloadableTable(const std::string& path, const RepairSchema& schema);
    // The disk's error (3043, the cause's words) met after a repair, or the finishing of one, moved a
    // file and could not undo it: what now stands where. The next start finds the files as they say.
    struct RepairUnconfirmed : ErroExecucao {
        enum class Outcome {
            Rebuilt,      // the rebuilt copy stands at the path, the disk did not confirm it; `report`
                          // says where the original lies and what the copy lacks
            OriginalBack, // the original was put back at the path, the disk did not confirm it; the
                          // copy, not whole or not put in place, stays at `copy`
            Interrupted,  // nothing at the path: the original lies at report.keptOriginal and the
                          // whole copy at `copy`, as a repair stopped between its renames leaves them
        };
        RepairUnconfirmed(const ErroExecucao& cause, Outcome outcome, std::string copy, RepairReport report)
            : ErroExecucao(cause), outcome(outcome), copy(std::move(copy)), report(std::move(report)) {}
        Outcome outcome;
        std::string copy; // where the rebuilt copy lies: the path itself when Rebuilt
        RepairReport report;
    };
    // How a start found a repair that a stop between its two renames left half done: the original
    // already under its kept name, the rebuilt copy ("<path>.reparo") beside it, nothing at `path`.
    struct InterruptedRepair {
        bool finished = false;    // the rebuilt copy was whole and now stands at `path`; otherwise the
                                  // original was put back there and the copy removed
        std::string keptOriginal; // where the original lies (when put back, where it lay)
        RepairReport report;      // when finished: the report the repair carried in the copy, or,
                                  // for a copy made before reports were carried, what stayed in
                                  // the original alone as read again from the two files
    };
    // Finishes such a repair: the rebuilt copy takes its place when it is whole (every page sound,
    // the tables and indexes of `schema` as the schema defines them, no trigger or view), and the
    // original goes back otherwise; the folder reaches the disk after the rename. The kept original
    // is the one RepairLeftBehind pairs with the copy. Nothing is done (nullopt) when `path` exists,
    // no copy lies beside it, or its original cannot be told. Raises the disk's error, nothing moved, when the disk
    // refuses a look for the files (RepairLeftBehind) or a read of either; and when it refuses a
    // rename. Once the rename is made, a disk that does not confirm it raises RepairUnconfirmed.
    static std::optional<InterruptedRepair> FinishInterruptedRepair(const std::string& path, const RepairSchema& schema);
    // What a repair stopped between its two renames left while nothing stands at `path`: its
    // rebuilt copy, and the original it kept: the one the copy names, when that lies there; for a
    // copy that names none (made by an earlier version), the only kept original beside it. Nullopt
    // when `path` exists or no rebuilt copy lies beside it. The one place that looks for a repair's
    // files: a look the disk refuses (at `path`, at the copy, at the folder's list or at a kept
    // original), or a read of the copy's header, raises the disk's error, for such files may stand
    // there.
    struct RepairLeftOver {
        std::string copy;
        std::string keptOriginal; // empty when the copy's original cannot be told:
        std::vector<std::string> unpaired; // then the kept originals that lie beside it (none: no
                                           // original at all), of which none is taken for its own
    };
    static std::optional<RepairLeftOver> RepairLeftBehind(const std::string& path);
    // The originals repairs kept beside `path`: "<path>.bak", "<path>.bak2", ..., the plain files
    // among them, in the order of their numbers; none when the folder is not there. A list of the
    // folder the disk refuses, or a look at one of them, is the disk's error.
    static std::vector<std::string> KeptOriginals(const std::string& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& Path() const { return path_; }

    // Runs a statement with bound parameters ("?").
    void Execute(const std::string& sql, const std::vector<Value>& params = {});
    // Rows changed by the last Execute.
    long long RowsAffected() const;

    // Whole table (kind Table) or ordered and filtered rows of one table (kind Dynaset).
    std::unique_ptr<Recordset> OpenTable(const std::string& table);
    std::unique_ptr<Recordset> OpenDynaset(const std::string& table, const Criteria& where = {},
                                           const std::vector<Order>& order = {});
    // Read-only snapshot of any SELECT with bound parameters.
    std::unique_ptr<Recordset> OpenSnapshot(const std::string& sql, const std::vector<Value>& params = {});
    // Number of rows of a table matching a criterion.
    long long Count(const std::string& table, const Criteria& where = {});

    // A transaction that may write: it takes the write lock at once, waiting for another writer as
    // any statement does (SetBusyWait).
    void BeginTransaction();
    void Commit();
    // For a program whose last write is its last act (vendrix-calc): every commit of this connection
    // that writes also leaves the mark MarkClosedCleanly would (none before CheckOnOpen has passed),
    // in the same write, so the close has nothing left to write. A program killed after such a
    // commit leaves a file in good order.
    void MarkEachCommit(bool on) { markEachCommit_ = on; }
    void Rollback();
    bool InTransaction() const { return transaction_; }
    // Changes whenever anything written through this connection may read differently: a row
    // changed, added or deleted, or a transaction rolled back.
    long long ChangeStamp() const;

    // The recordsets open on this database; Close closes every one of them, then the file.
    std::size_t OpenRecordsetCount() const;
    void CloseAllRecordsets();
    void Close();

    // Column names of a table in declared order.
    const std::vector<std::string>& Columns(const std::string& table);
    bool TableExists(const std::string& table);
    bool IndexExists(const std::string& index);

    // While another connection holds the file, a statement of this one calls `wait` with the number
    // of times it already waited for this statement (0 the first) and tries again while `wait` returns
    // true; `waited` is told when a statement that waited is through, run or given up; `committed` is
    // told of every commit of this connection. All three run after SQLite has returned, never inside
    // its callbacks, so they may let the window paint. A statement that cannot start over (one inside
    // a transaction that already holds the file, other than its COMMIT) sleeps instead, for a quarter
    // of a second at most, and a statement met while the wait runs gives up at once. Without a wait a
    // statement gives up after a quarter of a second.
    void SetBusyWait(std::function<bool(int)> wait, std::function<void()> committed = {},
                     std::function<void()> waited = {});

    sqlite3* Handle() const { return db_; }

private:
    friend class Recordset;
    friend int RunWaiting(sqlite3* db, bool restartable, const std::function<int()>& attempt,
                          const std::function<void()>& restart);
    explicit Database(sqlite3* db, std::string path);
    static std::unique_ptr<Database> OpenThroughCopy(const std::string& path);
    void CheckStructureRead(const RepairSchema* own);
    void SetMarkForCommit();
    void Register(Recordset* rs);
    void Unregister(Recordset* rs);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::unique_ptr<PrivateCopy> copy_; // what the connection reads until AdoptOriginal
    std::string original_;              // the file the copy was made of
    bool transaction_ = false;
    bool openedClean_ = false;
    bool checked_ = false; // CheckOnOpen passed, or the file was made here: the only ones that mark it
    bool markEachCommit_ = false;
    long long rollbacks_ = 0;
    std::vector<Recordset*> open_;
    struct ColumnCache;
    std::unique_ptr<ColumnCache> columns_;
    std::unique_ptr<StatementCache> statements_; // the connection's finished statements, for reuse
    std::function<bool(int)> busyWait_;
    std::function<void()> committed_;
    std::function<void()> waited_;
    bool waiting_ = false; // busyWait_ is running
};

// What the user is told of a side file UnsafeCompanion named.
std::string UnsafeCompanionText(const std::string& companion);

// Raises the program's error for an SQLite result code.
[[noreturn]] void ThrowSqlite(sqlite3* db, int rc, const std::string& context = {});

} // namespace vendrix::db
