// How many fields the records of a table's tree hold, read from the file's own pages. The engine
// reads any record as the columns of the table whose root it was reached from, a longer or a
// shorter one too: two roots exchanged, or a table pointed at another's tree, read without a fault.
// The record itself still says how many columns the table that wrote it had.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>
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
// holds no such page. A page the file's end cuts is read as far as it goes, `page` cut to its bytes.
// A reader may raise instead, for a read the disk refused.
using PageReader = std::function<bool(std::uint32_t number, std::vector<unsigned char>& page)>;

// The number of fields of the record of the first (or last) row of the tree whose root is `root`,
// read down that branch alone. Nullopt where the walk cannot tell: an empty table, a record header
// past the cell's first part, anything out of place.
std::optional<std::uint64_t> EdgeRecordFields(const PageLayout& layout, const PageReader& read, std::uint32_t root,
                                              bool last);

// The records of the tree whose root is `root`, in the order of the tree, the order the engine
// reads a table's rows in: the row id of each and its number of fields, when its header could be
// read, whether the record lies whole in its cell (none of it on overflow pages), and whether it was
// read whole. A page out of place ends the walk of its branch only: the walk goes on with the
// others, and says it met one.
// The walk is bounded by the file: each page is read once, and belongs to one cell or one chain of
// overflow pages at most. A cell whose bytes overlap another's on its page (a pointer at a cell
// another pointer points at), or that lies over the page's header or pointers or past its usable
// part, is no record at all: it is left out and counts as a fault. A chain that comes to a page
// already claimed (a chain that loops, two chains that share pages, a chain into the tree's own
// pages) is a second claim: that record is not whole, and its chain is not followed.
struct TreeRecord {
    std::int64_t rowid = 0;
    std::optional<std::uint64_t> fields;
    bool inCell = false;
    // Every byte read, from its cell and its own chain, and those bytes one whole record (RecordValues).
    bool whole = false;
    // Read whole, yet no record of the table the tree is walked for (RecordJudge).
    bool misfit = false;
    // A digest of its bytes, for a record read whole: the same record met in two trees.
    std::uint64_t digest = 0;
};
// The records the walks of one repair may hold together: their count is bounded, so a file whose
// trees share pages, or whose leaves hold as many cells as fit, costs no more than a few times its
// own size. Shared by every walk of the repair.
struct WalkBudget {
    std::uint64_t records = 0;
    std::uint64_t most = ~std::uint64_t{0};
};
struct TreeWalk {
    std::vector<TreeRecord> records;
    // The walk met a page out of place, a cell that is no record, or a record not read whole.
    bool faulted = false;
    // The budget ran out: the records past it were not kept.
    bool overBudget = false;
    // Every page the walk claimed: the tree's and its records' chains.
    std::vector<std::uint32_t> pages;
};
// Called, in the walk's order, for each record read whole, with its bytes.
using RecordVisitor = std::function<void(const TreeRecord&, const std::vector<unsigned char>&)>;
// Whether the bytes of a record read whole are no record of the table a tree is walked for.
using RecordJudge = std::function<bool(const std::vector<unsigned char>&)>;
// With `visit`, the records are handed to it and none is kept; otherwise they are kept within
// `budget`, when given, each read whole judged by `judge`, when given.
TreeWalk TreeRecords(const PageLayout& layout, const PageReader& read, std::uint32_t root, WalkBudget* budget = nullptr,
                     const RecordVisitor& visit = {}, const RecordJudge& judge = {});

// Walks the tree at `root` as TreeRecords does, handing `visit` its records read whole, but claims
// its pages in `claimed`, shared by several walks: a page another walk claimed ends the branch.
TreeWalk ClaimTree(const PageLayout& layout, const PageReader& read, std::uint32_t root,
                   std::unordered_set<std::uint32_t>& claimed, const RecordVisitor& visit);

struct RecordValue;
// The entries of the index tree whose root is `root`, each `fields` wide (its key columns and the
// row's id last), every page read once: how many were read whole, and whether the walk met a page
// out of place or an entry it could not read (or of another width: another index's). Each entry
// read whole is handed to `visit`, with the number of the page that holds its cell.
struct IndexWalk {
    std::uint64_t entries = 0;
    bool faulted = false;
};
using EntryVisitor = std::function<void(const std::vector<RecordValue>&, std::uint32_t page)>;
IndexWalk IndexEntries(const PageLayout& layout, const PageReader& read, std::uint32_t root, std::size_t fields,
                       const EntryVisitor& visit);

// The pages of the file's free list (`header` its first 100 bytes), as far as its trunks can be
// read; each page at most once.
std::vector<std::uint32_t> FreeListPages(const PageLayout& layout, const PageReader& read, const unsigned char* header,
                                         std::uint32_t pageCount);

// Hands `visit` each record read whole on the table leaves among pages 2 to `pageCount` that no page
// of `claimed` is: leaves no tree reaches any more. Their chains claim pages too, in `claimed`.
void StrayLeafRecords(const PageLayout& layout, const PageReader& read, std::uint32_t pageCount,
                      std::unordered_set<std::uint32_t>& claimed, const RecordVisitor& visit);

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
// Whether the bytes are one whole record, as RecordValues reads them, without reading their values;
// `fields`, when given, is set to its number of fields.
bool WholeRecord(const std::vector<unsigned char>& payload, std::uint64_t* fields = nullptr);

} // namespace vendrix::db
