// Whether a table of the rebuilt copy is short, and its figures (repair_tally.cpp). Internal to
// the repair.
#pragma once

#include "dbengine/repair_records.h"

namespace vendrix::db::repair_detail {

// What the rebuild of one table met.
struct TableEvidence {
    bool stored = false;         // the original holds the table
    bool copyShort = false;      // a record the copy could not take, or a column the original's table lacks
    bool differs = false;        // a record that fits it found elsewhere differs from its row or could not be placed
    std::vector<std::int64_t> differing; // the ids of its rows another version of which stayed in the original, sorted
    const TableTree* tree = nullptr; // its tree as the reading found it, where the original's pages could be read
};

// The table with its figures when any evidence says it is short; nullopt when it is whole: an index
// of the original's agrees with the rows the copy holds, or, with none to count them, nothing was
// found wrong with the table.
std::optional<Database::ShortTable> ShortTableOf(sqlite3* src, sqlite3* dst, const std::string& table,
                                                 const ProgramTable& own, const TableEvidence& e);

} // namespace vendrix::db::repair_detail
