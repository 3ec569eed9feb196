// A file's records read from its own pages, whatever tree reaches them. The engine reads any record
// as the columns of the table whose root it was reached from, a longer or a shorter one too: two
// roots exchanged, or a table pointed at another's tree, read without a fault. The record itself
// still says how many columns the table that wrote it had, and of what kinds its values are.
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
// holds no such page. A page the file's end cuts is read as far as it goes, `page` cut to its bytes.
// A reader may raise instead, for a read the disk refused.
using PageReader = std::function<bool(std::uint32_t number, std::vector<unsigned char>& page)>;

// The number of fields of the record of the first (or last) row of the tree whose root is `root`,
// read down that branch alone. Nullopt where the walk cannot tell: an empty table, a record header
// past the cell's first part, anything out of place.
std::optional<std::uint64_t> EdgeRecordFields(const PageLayout& layout, const PageReader& read, std::uint32_t root,
                                              bool last);

// The records the reading of one repair may hold: their count is bounded, so a file whose leaves
// hold as many cells as fit costs no more than a few times its own size.
struct WalkBudget {
    std::uint64_t records = 0;
    std::uint64_t most = ~std::uint64_t{0};
};

// One cell of a table leaf, as the reading found it: the row's id, where its cell lies, its number of
// fields where its header could be read, and, for a record read whole (every byte read, from its cell
// and its own chain of overflow pages, and those bytes one whole record: WholeRecord), a digest of its
// bytes and what the reading's tagger said of them.
struct FoundRecord {
    std::int64_t rowid = 0;
    std::uint64_t digest = 0;
    std::uint64_t tag = 0;
    std::uint32_t page = 0;
    std::uint32_t fields = 0;
    std::uint16_t cell = 0;
    bool fieldsKnown = false;
    bool whole = false;
};

// A tree as the reading descended it from its root: its leaves in the tree's order, and whether it met
// a page that is not what the tree says it is (or one another tree reached first), or a leaf not read
// whole (a cell that is no record of its own, a record not whole, a raised cell count).
struct ReachedTree {
    std::uint32_t root = 0;
    bool faulted = false;
    std::vector<std::uint32_t> leaves;
};

// The one reading of a file's pages. Every page is read once and classed by its own bytes; every cell of
// every table leaf is decoded from its own bytes, whatever tree reaches the leaf, or none. A cell whose
// bytes overlap another's (a pointer at a cell another pointer points at), or that lies over the page's
// header or pointers or past its usable part, is no record at all: it is left out, and where a false
// length runs over whole cells, those keep their bytes. A chain that comes to a page already claimed (a
// loop, two chains that share pages, a chain into a tree's pages) is a second claim: that record is not
// whole. A page the file's end cuts is read as far as its bytes go.
// Then the trees whose roots are given, in their order: each descends through table pages only, and
// each page is reached by one tree at most.
struct FileReading {
    std::vector<FoundRecord> records; // of each page, those of its cells that are records of their own
    std::vector<std::uint32_t> firstOf, endOf; // of each page (by number): the span of its records
    std::vector<std::uint32_t> reachedBy; // of each page: 1 + the index of the tree that reached it, 0 none
    std::vector<bool> free;              // of each page: whether the free list names it
    std::vector<ReachedTree> trees;      // of each root given
    bool overBudget = false;             // records past the budget were not kept
};
// What the caller keeps of a record read whole, from its bytes.
using RecordTagger = std::function<std::uint64_t(const std::vector<unsigned char>&)>;
FileReading ReadFile(const PageLayout& layout, const PageReader& read, std::uint32_t pageCount,
                     const std::vector<std::uint32_t>& roots, WalkBudget& budget, const RecordTagger& tag);

// Hands `visit` the bytes of each record of `wanted` (indexes into the reading's records, in the order of
// their pages), read again, each page once; a record whose bytes no longer read as they did is left out.
using FoundVisitor = std::function<void(const FoundRecord&, const std::vector<unsigned char>&)>;
void RereadRecords(const PageLayout& layout, const PageReader& read, const FileReading& reading,
                   const std::vector<std::size_t>& wanted, const FoundVisitor& visit);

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
