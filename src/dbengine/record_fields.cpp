#include "dbengine/record_fields.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace vendrix::db {

namespace {

// A varint of a page's or a record's bytes, read from `i` on, within `end`.
std::optional<std::uint64_t> ReadVarint(const std::vector<unsigned char>& b, std::size_t& i, std::size_t end) {
    std::uint64_t v = 0;
    for (int n = 0; n < 9; ++n, ++i) {
        if (i >= end) return std::nullopt;
        if (n == 8) return (v << 8) | b[i++];
        v = (v << 7) | (b[i] & 0x7F);
        if (!(b[i] & 0x80)) return ++i, v;
    }
    return std::nullopt;
}

constexpr unsigned char InnerTablePage = 0x05;
constexpr unsigned char LeafTablePage = 0x0D;
constexpr unsigned char InnerIndexPage = 0x02;
constexpr unsigned char LeafIndexPage = 0x0A;

// One page as read, its numbers read only within its usable part.
struct Page {
    std::vector<unsigned char> bytes;
    std::uint32_t usable = 0;
    // The usable part of every page of the file: how a record is split between its cell and its
    // chain, whatever the file's end cut of this page.
    std::uint32_t layoutUsable = 0;

    std::uint32_t At16(std::size_t i) const {
        return i + 2 <= usable ? (std::uint32_t{bytes[i]} << 8) | bytes[i + 1] : 0u;
    }
    std::uint32_t At32(std::size_t i) const {
        return i + 4 <= usable ? (std::uint32_t{bytes[i]} << 24) | (std::uint32_t{bytes[i + 1]} << 16) |
                                     (std::uint32_t{bytes[i + 2]} << 8) | bytes[i + 3]
                               : 0u;
    }
    std::optional<std::uint64_t> Varint(std::size_t& i) const { return ReadVarint(bytes, i, usable); }
    // Where the page's own header starts: the first page holds the file's before it.
    static std::size_t Head(std::uint32_t number) { return number == 1 ? 100 : 0; }

    // Where the record of the leaf cell at `cell` lies: its length, the row's id, where it starts
    // and how much of it the cell itself holds (the rest on overflow pages).
    struct CellPlace {
        std::uint64_t payload = 0;
        std::int64_t rowid = 0;
        std::size_t start = 0;
        std::uint64_t local = 0;
        bool InCell() const { return local == payload; }
    };
    std::optional<CellPlace> Place(std::size_t cell) const {
        std::size_t i = cell;
        const auto payload = Varint(i);
        const auto id = payload ? Varint(i) : std::nullopt;
        if (!id) return std::nullopt;
        const std::uint64_t most = layoutUsable - 35, least = (layoutUsable - 12) * 32 / 255 - 23;
        const std::uint64_t kept = least + (*payload - least) % (layoutUsable - 4);
        const std::uint64_t local = *payload <= most ? *payload : kept <= most ? kept : least;
        return CellPlace{*payload, static_cast<std::int64_t>(*id), i, local};
    }

    // The number of fields of the record of the leaf cell at `cell`, when its header lies whole in
    // the part of the record the cell itself holds; and the row's id.
    std::optional<std::uint64_t> CellFields(std::size_t cell, std::int64_t* rowid = nullptr) const {
        const auto place = Place(cell);
        if (!place) return std::nullopt;
        if (rowid) *rowid = place->rowid;
        std::size_t i = place->start;
        const auto headerSize = Varint(i);
        if (!headerSize || *headerSize > place->local || place->start + *headerSize > usable) return std::nullopt;
        std::uint64_t fields = 0;
        while (i < place->start + *headerSize) {
            if (!Varint(i)) return std::nullopt;
            ++fields;
        }
        return fields;
    }
};

// A page the file's end cuts has no bytes past it: nothing of a cell may lie there.
bool ReadPage(const PageLayout& layout, const PageReader& read, std::uint32_t number, Page& page) {
    page.bytes.assign(layout.size, 0);
    const bool held = read(number, page.bytes);
    page.usable = static_cast<std::uint32_t>(std::min<std::size_t>(layout.usable, page.bytes.size()));
    page.layoutUsable = layout.usable;
    page.bytes.resize(layout.size, 0);
    return held;
}

// The pages a walk has claimed: its own, or those of several walks together.
class TreeClaims {
public:
    explicit TreeClaims(std::unordered_set<std::uint32_t>& claimed) : claimed_(claimed) {}
    // Claims page `number` for the tree or for one chain: false when it was claimed already.
    bool Claim(std::uint32_t number) {
        if (!claimed_.insert(number).second) return false;
        order_.push_back(number);
        return true;
    }
    bool Claimed(std::uint32_t number) const { return claimed_.count(number) != 0; }
    std::size_t Mark() const { return order_.size(); }
    // Gives back the pages claimed since `mark`, those of a chain that is no record's: a chain a
    // damaged pointer or length sent through pages of other chains, or of a leaf, takes none of
    // them from what they really are. While the pages given back stay fewer than those kept (and a
    // few more), so that a file of broken chains is still read a bounded number of times.
    void Release(std::size_t mark) {
        const std::size_t n = order_.size() - mark;
        if (released_ + n > mark + 1024) return;
        released_ += n;
        for (std::size_t k = mark; k < order_.size(); ++k) claimed_.erase(order_[k]);
        order_.resize(mark);
    }

private:
    std::unordered_set<std::uint32_t>& claimed_;
    std::vector<std::uint32_t> order_;
    std::size_t released_ = 0;
};

// The largest record the engine holds.
constexpr std::uint64_t LargestPayload = std::uint64_t{1} << 31;

// Reads into `bytes` the record of the leaf cell at `place` of `page`: the part in the cell, then
// those of its chain of overflow pages, each of which begins with the number of the next, each page
// claimed for it. False where a byte lies out of the page's usable part, on a page the file does not
// hold or on one claimed already, and for a length past the largest record (a damaged length).
bool ReadCellPayload(const PageLayout& layout, const PageReader& read, const Page& page, const Page::CellPlace& place,
                     TreeClaims& claims, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (place.start + place.local > page.usable || place.payload > LargestPayload) return false;
    const auto* first = page.bytes.data() + place.start;
    bytes.assign(first, first + place.local);
    if (place.InCell()) return true;
    if (place.start + place.local + 4 > page.usable) return false;
    std::uint32_t next = page.At32(place.start + place.local);
    Page overflow;
    while (bytes.size() < place.payload) {
        // An overflow page the file's end cuts is no page of a whole record's chain.
        if (next == 0 || !claims.Claim(next) || !ReadPage(layout, read, next, overflow) || overflow.usable < layout.usable)
            return false;
        const std::size_t part = std::min<std::uint64_t>(place.payload - bytes.size(), overflow.usable - 4);
        bytes.insert(bytes.end(), overflow.bytes.begin() + 4, overflow.bytes.begin() + 4 + static_cast<std::ptrdiff_t>(part));
        next = overflow.At32(0);
    }
    // The chain ends where the record does: its last page names no next one.
    return next == 0;
}

// Whether the cell at `place` is one whole record, its chain of overflow pages read (each page
// once) but claimed by nothing.
bool WholeCell(const PageLayout& layout, const PageReader& read, const Page& page, const Page::CellPlace& place) {
    std::unordered_set<std::uint32_t> scratch;
    TreeClaims claims(scratch);
    std::vector<unsigned char> bytes;
    return ReadCellPayload(layout, read, page, place, claims, bytes) && WholeRecord(bytes);
}

// What each pointer of a leaf points at: a cell of its own, a cell whose bytes another cell of the
// page, or its header or pointers, claimed before it, or bytes past the page's usable part, which
// the engine does not read either. Where extents overlap, the cells that read as one whole record
// keep their bytes first, in the order of their places on the page: a broken cell (a length or a
// header its bytes do not bear out) costs itself alone, whatever whole cells its extent runs over.
// But a whole cell that lies inside a broken cell's extent with nothing of the page's layout
// around it (no cell, free block or page end where it ends, no whole cell ending where it starts)
// comes after it: a pointer moved into a cell points at bytes of that cell's record.
enum class CellClaim : unsigned char { Own, Second, Outside };

std::vector<CellClaim> CellClaims(const PageLayout& layout, const PageReader& read, const Page& page, std::size_t head,
                                  std::uint32_t cells) {
    const std::size_t pointers = head + 8, content = pointers + 2 * std::size_t{cells};
    struct Extent {
        std::size_t start, end, k;
        int tier; // 0 a whole cell, 1 a broken one, 2 a whole one lying loose inside a broken one
    };
    std::vector<Extent> extents;
    extents.reserve(cells); // a leaf of tens of thousands of pointers is never copied as it grows
    std::vector<CellClaim> claims(cells, CellClaim::Own);
    for (std::uint32_t k = 0; k < cells; ++k) {
        const std::size_t cell = page.At16(pointers + 2 * k);
        const auto place = page.Place(cell);
        const std::size_t end = place ? place->start + place->local + (place->InCell() ? 0 : 4) : 0;
        if (!place || end > page.usable) claims[k] = CellClaim::Outside;
        else if (cell < content) claims[k] = CellClaim::Second; // over the page's header or pointers
        else extents.push_back({cell, end, k, 0});
    }
    // A leaf whose cells do not overlap, as the engine writes every one, is read as it stands.
    std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) { return a.start < b.start; });
    bool overlap = false;
    for (std::size_t n = 1; n < extents.size() && !overlap; ++n) overlap = extents[n].start < extents[n - 1].end;
    if (!overlap) return claims;
    // Where the page's layout puts a boundary: a cell's start, a free block's, the usable part's end;
    // and where a whole cell ends.
    std::set<std::size_t> starts{page.usable}, wholeEnds;
    for (std::size_t block = page.At16(head + 1), n = 0; block >= content && block < page.usable && n < page.usable / 4; ++n) {
        starts.insert(block);
        const std::size_t next = page.At16(block);
        if (next <= block) break;
        block = next;
    }
    std::vector<std::pair<std::size_t, std::size_t>> broken; // the extents of broken cells of a length the engine holds
    for (std::size_t n = 0; n < extents.size(); ++n) {
        auto& e = extents[n];
        starts.insert(e.start);
        // Pointers at one cell read it once.
        const bool same = n > 0 && extents[n - 1].start == e.start;
        e.tier = same ? extents[n - 1].tier : WholeCell(layout, read, page, *page.Place(e.start)) ? 0 : 1;
        if (e.tier == 0) wholeEnds.insert(e.end);
        if (e.tier == 1 && page.Place(e.start)->payload <= LargestPayload) broken.emplace_back(e.start, e.end);
    }
    // The furthest end of the broken extents that start before each one's start.
    for (std::size_t n = 1; n < broken.size(); ++n) broken[n].second = std::max(broken[n].second, broken[n - 1].second);
    for (auto& e : extents) {
        const auto after = std::lower_bound(broken.begin(), broken.end(), std::make_pair(e.start, std::size_t{0}));
        const bool inside = after != broken.begin() && std::prev(after)->second >= e.end;
        const bool anchored = starts.count(e.end) || wholeEnds.count(e.start);
        if (e.tier == 0 && inside && !anchored) e.tier = 2;
    }
    std::stable_sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) { return a.tier < b.tier; });
    std::map<std::size_t, std::size_t> taken; // the extents kept, by their start
    for (const auto& e : extents) {
        const auto after = taken.lower_bound(e.start);
        const bool overlaps = (after != taken.end() && after->first < e.end) ||
                              (after != taken.begin() && std::prev(after)->second > e.start);
        if (overlaps) claims[e.k] = CellClaim::Second;
        else taken.emplace(e.start, e.end);
    }
    return claims;
}

// The cells of a table leaf whose header begins at `head`: its cell count, but where its pointers
// would run over a cell they point at, no more than lie before the cell content the header names
// (a raised count reads on into the gap).
std::uint32_t LeafCells(const Page& page, std::size_t head) {
    const std::size_t pointers = head + 8;
    if (pointers >= page.usable) return 0;
    auto cells = static_cast<std::uint32_t>(std::min<std::size_t>(page.At16(head + 3), (page.usable - pointers) / 2));
    std::size_t lowest = page.usable;
    for (std::uint32_t k = 0; k < cells; ++k) {
        const std::size_t cell = page.At16(pointers + 2 * k);
        if (cell >= pointers + 2 * std::size_t{k} + 2 && cell < lowest) lowest = cell;
    }
    if (pointers + 2 * std::size_t{cells} <= lowest) return cells;
    const std::size_t named = page.At16(head + 5);
    const std::size_t content = named == 0 ? 65536 : named;
    if (content < pointers) return cells;
    return static_cast<std::uint32_t>(std::min<std::size_t>(cells, (content - pointers) / 2));
}

// FNV-1a of the bytes.
std::uint64_t Digest(const std::vector<unsigned char>& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

// The cells of one table leaf, each kept in `reading` as the record it is, read whole or not, within
// `budget`. False when the leaf is not read whole: a cell that is no record of its own, a record not
// whole, a raised count, or the budget run out.
bool LeafRecords(const PageLayout& layout, const PageReader& read, const Page& page, std::uint32_t number,
                 TreeClaims& claims, WalkBudget& budget, const RecordTagger& tag, FileReading& reading) {
    const std::size_t head = Page::Head(number);
    const std::uint32_t cells = LeafCells(page, head);
    bool whole = cells == page.At16(head + 3);
    const auto cellClaims = CellClaims(layout, read, page, head, cells);
    std::vector<unsigned char> bytes;
    for (std::uint32_t k = 0; k < cells; ++k) {
        if (cellClaims[k] != CellClaim::Own) { // bytes that are no record of their own
            whole = false;
            continue;
        }
        if (budget.records >= budget.most) return reading.overBudget = true, false;
        ++budget.records;
        FoundRecord r;
        const std::size_t cell = page.At16(head + 8 + 2 * k);
        r.page = number;
        r.cell = static_cast<std::uint16_t>(cell);
        const auto fields = page.CellFields(cell, &r.rowid);
        const std::size_t mark = claims.Mark();
        if (ReadCellPayload(layout, read, page, *page.Place(cell), claims, bytes)) {
            std::uint64_t n = 0;
            r.whole = WholeRecord(bytes, &n);
            if (r.whole) r.fields = n, r.fieldsKnown = true; // a header that runs on past the cell too
            if (r.whole) r.digest = Digest(bytes), r.tag = tag ? tag(bytes) : 0;
        }
        if (!r.whole && fields) r.fields = *fields, r.fieldsKnown = true;
        if (!r.whole) claims.Release(mark);
        whole = whole && r.whole;
        reading.records.push_back(r);
    }
    return whole;
}

} // namespace

std::optional<PageLayout> LayoutOf(const unsigned char* h) {
    if (h[18] != 1 || h[19] != 1) return std::nullopt;
    const std::uint32_t word = (std::uint32_t{h[16]} << 8) | h[17];
    const std::uint32_t size = word == 1 ? 65536 : word;
    if (size < 512 || h[20] >= size) return std::nullopt;
    const std::uint32_t encoding = (std::uint32_t{h[56]} << 24) | (std::uint32_t{h[57]} << 16) | (std::uint32_t{h[58]} << 8) | h[59];
    return PageLayout{size, size - h[20], encoding >= 1 && encoding <= 3 ? encoding : 1};
}

std::optional<std::uint64_t> EdgeRecordFields(const PageLayout& layout, const PageReader& read, std::uint32_t root,
                                              bool last) {
    Page page;
    std::uint32_t number = root;
    for (int depth = 0; depth < 64 && number > 0; ++depth) {
        if (!ReadPage(layout, read, number, page)) return std::nullopt;
        const std::size_t head = Page::Head(number);
        const std::uint32_t cells = page.At16(head + 3);
        if (page.bytes[head] == InnerTablePage) { // down its first or its last child
            number = last ? page.At32(head + 8) : cells ? page.At32(page.At16(head + 12)) : 0;
            continue;
        }
        if (page.bytes[head] != LeafTablePage || cells == 0) return std::nullopt;
        return page.CellFields(page.At16(head + 8 + 2 * (last ? cells - 1 : 0)));
    }
    return std::nullopt;
}

namespace {
// Takes the next page of a walk, claimed for it: false when it is none the walk may read. A page of
// neither kind `inner` nor `leaf` (an overflow page a damaged pointer names) is left unclaimed: the
// chain it belongs to still reads it.
bool TakePage(std::vector<std::uint32_t>& pending, TreeClaims& claims, const PageLayout& layout, const PageReader& read,
              std::uint32_t& number, Page& page, unsigned char inner, unsigned char leaf) {
    number = pending.back();
    pending.pop_back();
    if (number == 0 || claims.Claimed(number) || !ReadPage(layout, read, number, page)) return false;
    const unsigned char kind = page.bytes[Page::Head(number)];
    return (kind == inner || kind == leaf) && claims.Claim(number);
}

// What each page of the file is, by its own bytes.
enum class PageKind : unsigned char { Other, TableInner, TableLeaf, Overflow };

// The first pass: every page read once, in the file's order, the free list's last (a page freed
// holds records deleted: their chains take no page from a live record's), each classed by its own
// bytes; the cells of every table leaf decoded, the children of every table interior page kept.
struct PagePass {
    std::vector<PageKind> kinds;
    std::vector<bool> leafFaulted;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> children;
};

void ReadOnePage(const PageLayout& layout, const PageReader& read, std::uint32_t number, TreeClaims& claims,
                 WalkBudget& budget, const RecordTagger& tag, FileReading& reading, PagePass& pass, Page& page) {
    reading.firstOf[number] = static_cast<std::uint32_t>(reading.records.size());
    // A page a chain of an earlier page's record claimed is that record's.
    if (claims.Claimed(number)) return void(pass.kinds[number] = PageKind::Overflow);
    if (!ReadPage(layout, read, number, page)) return;
    const std::size_t head = Page::Head(number);
    const unsigned char kind = page.bytes[head];
    if (kind == InnerTablePage) {
        const std::uint32_t cells = page.At16(head + 3);
        // Pointers past the page's usable part: the page is out of place.
        if (head + 12 + 2 * std::size_t{cells} > page.usable) return;
        claims.Claim(number);
        pass.kinds[number] = PageKind::TableInner;
        auto& c = pass.children[number];
        for (std::uint32_t k = 0; k < cells; ++k) c.push_back(page.At32(page.At16(head + 12 + 2 * k)));
        c.push_back(page.At32(head + 8)); // the rightmost child last
    } else if (kind == LeafTablePage) {
        claims.Claim(number);
        pass.kinds[number] = PageKind::TableLeaf;
        if (!reading.overBudget && !LeafRecords(layout, read, page, number, claims, budget, tag, reading))
            pass.leafFaulted[number] = true;
        if (reading.overBudget) pass.leafFaulted[number] = true;
    }
}

// The second: each tree from its root, through pages that are what the tree says they are, each page
// reached by one tree at most. The root of each tree is its own: another tree that comes to it has
// met a page out of place.
void Descend(const PagePass& pass, std::uint32_t root, const std::unordered_map<std::uint32_t, std::uint32_t>& rootOf,
             FileReading& reading) {
    ReachedTree tree{root, false, {}};
    const auto index = static_cast<std::uint32_t>(reading.trees.size() + 1);
    std::vector<std::uint32_t> pending{root};
    while (!pending.empty()) {
        const std::uint32_t number = pending.back();
        pending.pop_back();
        const bool inFile = number >= 1 && number < pass.kinds.size();
        const auto kind = inFile ? pass.kinds[number] : PageKind::Other;
        const auto owner = rootOf.find(number);
        const bool others = owner != rootOf.end() && owner->second != index;
        if ((kind != PageKind::TableInner && kind != PageKind::TableLeaf) || reading.reachedBy[number] || others) {
            tree.faulted = true;
            continue;
        }
        reading.reachedBy[number] = index;
        if (kind == PageKind::TableLeaf) {
            tree.leaves.push_back(number);
            tree.faulted = tree.faulted || pass.leafFaulted[number];
            continue;
        }
        const auto& c = pass.children.at(number);
        pending.insert(pending.end(), c.rbegin(), c.rend()); // the first child taken first
    }
    reading.trees.push_back(std::move(tree));
}
} // namespace

FileReading ReadFile(const PageLayout& layout, const PageReader& read, std::uint32_t pageCount,
                     const std::vector<std::uint32_t>& roots, WalkBudget& budget, const RecordTagger& tag) {
    FileReading reading;
    PagePass pass;
    pass.kinds.assign(std::size_t{pageCount} + 1, PageKind::Other);
    pass.leafFaulted.assign(std::size_t{pageCount} + 1, false);
    reading.firstOf.assign(std::size_t{pageCount} + 1, 0);
    reading.endOf.assign(std::size_t{pageCount} + 1, 0);
    reading.reachedBy.assign(std::size_t{pageCount} + 1, 0);
    reading.free.assign(std::size_t{pageCount} + 1, false);
    Page page;
    if (pageCount >= 1 && ReadPage(layout, read, 1, page) && page.usable >= 100)
        for (const auto p : FreeListPages(layout, read, page.bytes.data(), pageCount)) reading.free[p] = true;
    std::unordered_set<std::uint32_t> claimed;
    TreeClaims claims(claimed);
    // The records are kept in the order of their pages: a page of the free list read last keeps its
    // records after the others'.
    std::vector<std::uint32_t> order;
    order.reserve(pageCount);
    for (std::uint32_t n = 1; n <= pageCount && n != 0; ++n)
        if (!reading.free[n]) order.push_back(n);
    for (std::uint32_t n = 1; n <= pageCount && n != 0; ++n)
        if (reading.free[n]) order.push_back(n);
    for (const auto n : order) {
        ReadOnePage(layout, read, n, claims, budget, tag, reading, pass, page);
        reading.endOf[n] = static_cast<std::uint32_t>(reading.records.size());
    }
    std::unordered_map<std::uint32_t, std::uint32_t> rootOf; // of each root: the first tree it is
    for (std::size_t n = 0; n < roots.size(); ++n) rootOf.emplace(roots[n], static_cast<std::uint32_t>(n + 1));
    for (const auto root : roots) Descend(pass, root, rootOf, reading);
    return reading;
}

void RereadRecords(const PageLayout& layout, const PageReader& read, const FileReading& reading,
                   const std::vector<std::size_t>& wanted, const FoundVisitor& visit) {
    Page page;
    std::uint32_t held = 0;
    std::vector<unsigned char> bytes;
    for (const auto k : wanted) {
        const auto& r = reading.records[k];
        if (r.page != held) {
            held = ReadPage(layout, read, r.page, page) ? r.page : 0;
            if (!held) continue;
        }
        const auto place = page.Place(r.cell);
        // Its chain read again, claimed by nothing: the reading already gave each page one record.
        std::unordered_set<std::uint32_t> scratch;
        TreeClaims claims(scratch);
        if (!place || !ReadCellPayload(layout, read, page, *place, claims, bytes) || Digest(bytes) != r.digest) continue;
        visit(r, bytes);
    }
}

namespace {

// Where the entry of the index cell at `cell` lies (its row id left 0): an index keeps less of an
// entry in its cell than a table leaf keeps of a record.
std::optional<Page::CellPlace> IndexCellPlace(const Page& page, std::size_t cell) {
    std::size_t i = cell;
    const auto payload = page.Varint(i);
    if (!payload) return std::nullopt;
    const std::uint64_t usable = page.layoutUsable;
    const std::uint64_t most = (usable - 12) * 64 / 255 - 23, least = (usable - 12) * 32 / 255 - 23;
    const std::uint64_t kept = least + (*payload - least) % (usable - 4);
    const std::uint64_t local = *payload <= most ? *payload : kept <= most ? kept : least;
    return Page::CellPlace{*payload, 0, i, local};
}
} // namespace

IndexWalk IndexEntries(const PageLayout& layout, const PageReader& read, std::uint32_t root, std::size_t fields,
                       const EntryVisitor& visit) {
    IndexWalk walk;
    std::vector<std::uint32_t> pending{root};
    std::unordered_set<std::uint32_t> claimed;
    TreeClaims claims(claimed);
    Page page;
    std::vector<unsigned char> bytes;
    while (!pending.empty()) {
        std::uint32_t number = 0;
        if (!TakePage(pending, claims, layout, read, number, page, InnerIndexPage, LeafIndexPage)) {
            walk.faulted = true;
            continue;
        }
        const std::size_t head = Page::Head(number);
        const unsigned char kind = page.bytes[head];
        const bool inner = kind == InnerIndexPage;
        const std::uint32_t cells = page.At16(head + 3);
        if ((!inner && kind != LeafIndexPage) || head + (inner ? 12 : 8) + 2 * std::size_t{cells} > page.usable) {
            walk.faulted = true;
            continue;
        }
        if (inner) pending.push_back(page.At32(head + 8));
        for (std::uint32_t k = 0; k < cells; ++k) {
            const std::size_t cell = page.At16(head + (inner ? 12 : 8) + 2 * k);
            if (inner) pending.push_back(page.At32(cell));
            const auto place = IndexCellPlace(page, cell + (inner ? 4 : 0));
            const auto values = place && ReadCellPayload(layout, read, page, *place, claims, bytes)
                                    ? RecordValues(bytes) : std::nullopt;
            // An entry of another width is another index's.
            if (!values || values->size() != fields || values->back().kind != RecordValue::Kind::Integer) {
                walk.faulted = true;
                continue;
            }
            ++walk.entries;
            if (visit) visit(*values, number);
        }
    }
    return walk;
}

std::vector<std::uint32_t> FreeListPages(const PageLayout& layout, const PageReader& read, const unsigned char* header,
                                         std::uint32_t pageCount) {
    const auto word = [](const unsigned char* b) {
        return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    };
    std::unordered_set<std::uint32_t> seen;
    std::vector<std::uint32_t> pages;
    const auto take = [&](std::uint32_t n) {
        const bool fresh = n >= 2 && n <= pageCount && seen.insert(n).second;
        if (fresh) pages.push_back(n);
        return fresh;
    };
    Page trunk;
    for (std::uint32_t number = word(header + 32); take(number) && ReadPage(layout, read, number, trunk);) {
        const std::uint32_t leaves = trunk.At32(4);
        for (std::uint32_t k = 0; k < leaves && 8 + 4 * std::size_t{k} + 4 <= trunk.usable; ++k) take(trunk.At32(8 + 4 * k));
        number = trunk.At32(0);
    }
    return pages;
}

namespace {
// The length of the contents of a field of serial type `type`; nullopt for the types no record holds.
std::optional<std::uint64_t> ContentLength(std::uint64_t type) {
    static constexpr std::uint64_t integers[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 10) return integers[type];
    if (type < 12) return std::nullopt;
    return (type - 12) / 2;
}
} // namespace

namespace {
// Calls `field(type, at, length)` for each field of a record's bytes, in their order; false when the
// bytes are not one whole record (see RecordValues).
template <class Field>
bool ForEachField(const std::vector<unsigned char>& payload, Field&& field) {
    std::size_t i = 0;
    const auto headerSize = ReadVarint(payload, i, payload.size());
    if (!headerSize || *headerSize > payload.size() || *headerSize < i) return false;
    std::size_t at = *headerSize;
    while (i < *headerSize) {
        const auto type = ReadVarint(payload, i, *headerSize);
        const auto length = type ? ContentLength(*type) : std::nullopt;
        if (!length || *length > payload.size() - at) return false;
        field(*type, at, *length);
        at += *length;
    }
    return at == payload.size();
}
} // namespace

bool WholeRecord(const std::vector<unsigned char>& payload, std::uint64_t* fields) {
    std::uint64_t n = 0;
    const bool whole = ForEachField(payload, [&n](std::uint64_t, std::size_t, std::uint64_t) { ++n; });
    if (fields) *fields = n;
    return whole;
}

std::optional<std::vector<RecordValue>> RecordValues(const std::vector<unsigned char>& payload) {
    std::vector<RecordValue> values;
    const bool whole = ForEachField(payload, [&](std::uint64_t type, std::size_t at, std::uint64_t length) {
        RecordValue v;
        std::uint64_t word = 0;
        for (std::uint64_t k = 0; k < length && type < 10; ++k) word = (word << 8) | payload[at + k];
        if (type >= 1 && type <= 6) {
            v.kind = RecordValue::Kind::Integer;
            const unsigned shift = 64 - 8 * static_cast<unsigned>(length); // the sign carried from the first byte
            v.integer = static_cast<std::int64_t>(word << shift) >> shift;
        } else if (type == 7) {
            v.kind = RecordValue::Kind::Real;
            v.real = std::bit_cast<double>(word);
        } else if (type == 8 || type == 9) {
            v.kind = RecordValue::Kind::Integer;
            v.integer = type == 9;
        } else if (type >= 12) {
            v.kind = type % 2 ? RecordValue::Kind::Text : RecordValue::Kind::Blob;
            v.bytes.assign(payload.begin() + static_cast<std::ptrdiff_t>(at),
                           payload.begin() + static_cast<std::ptrdiff_t>(at + length));
        }
        values.push_back(std::move(v));
    });
    if (!whole) return std::nullopt;
    return values;
}

} // namespace vendrix::db
