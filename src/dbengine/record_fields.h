// How many fields the records of a table's tree hold, read from the file's own pages. The engine
// reads any record as the columns of the table whose root it was reached from, a longer or a
// shorter one too: two roots exchanged, or a table pointed at another's tree, read without a fault.
// The record itself still says how many columns the table that wrote it had.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vendrix::db {

// The size of a file's pages and the part of each the engine uses, from its 100-byte header.
// Nullopt for a file in write-ahead-log mode (its newest pages may lie in the log) or a header out
// of range.
struct PageLayout {
    std::uint32_t size = 0;
    std::uint32_t usable = 0;
    std::uint32_t textEncoding = 1; // 1 UTF-8, 2 UTF-16 little-endian, 3 UTF-16 big-endian
};
std::optional<PageLayout> LayoutOf(const unsigned char* header);

// Reads page `number` (the first is 1) whole into `page` (already `size` long); false when the file
// holds no such page. A reader may raise instead, for a read the disk refused.
using PageReader = std::function<bool(std::uint32_t number, std::vector<unsigned char>& page)>;

// The number of fields of the record of the first (or last) row of the tree whose root is `root`,
// read down that branch alone. Nullopt where the walk cannot tell: an empty table, a record header
// past the cell's first part, anything out of place.
std::optional<std::uint64_t> EdgeRecordFields(const PageLayout& layout, const PageReader& read, std::uint32_t root,
                                              bool last);

// The records of the tree whose root is `root`, in the order of the tree, the order the engine
// reads a table's rows in: the row id of each and its number of fields, when its header could be
// read, whether the record lies whole in its cell (none of it on overflow pages), and its bytes,
// when every one of them could be read, from its cell and from its overflow pages. A page out of
// place ends the walk of its branch only; `beforeFault`, when given, is set to the number of records
// met before the first such page (all of them when there was none): the engine stops there; and
// `faulted` to whether the walk met one at all.
struct TreeRecord {
    std::int64_t rowid = 0;
    std::optional<std::uint64_t> fields;
    bool inCell = false;
    std::optional<std::vector<unsigned char>> payload;
};
std::vector<TreeRecord> TreeRecords(const PageLayout& layout, const PageReader& read, std::uint32_t root,
                                    std::size_t* beforeFault = nullptr, bool* faulted = nullptr);

// One field of a record, as the record stores it.
struct RecordValue {
    enum class Kind { Null, Integer, Real, Text, Blob } kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::vector<unsigned char> bytes; // of a text (in the file's encoding) or a blob
};
// The fields of a record's bytes, in their order; nullopt when the bytes are not one whole record:
// a header out of place, a type no record holds, or contents that do not end where the bytes end.
std::optional<std::vector<RecordValue>> RecordValues(const std::vector<unsigned char>& payload);

} // namespace vendrix::db
