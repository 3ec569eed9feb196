#include "dbengine/record_fields.h"

#include <algorithm>
#include <bit>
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

// One page as read, its numbers read only within its usable part.
struct Page {
    std::vector<unsigned char> bytes;
    std::uint32_t usable = 0;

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
        const std::uint64_t most = usable - 35, least = (usable - 12) * 32 / 255 - 23;
        const std::uint64_t kept = least + (*payload - least) % (usable - 4);
        const std::uint64_t local = *payload <= most ? *payload : kept <= most ? kept : least;
        return CellPlace{*payload, static_cast<std::int64_t>(*id), i, local};
    }

    // The number of fields of the record of the leaf cell at `cell`, when its header lies whole in
    // the part of the record the cell itself holds; and the row's id, and whether the cell holds the
    // whole record.
    std::optional<std::uint64_t> CellFields(std::size_t cell, std::int64_t* rowid = nullptr, bool* inCell = nullptr) const {
        const auto place = Place(cell);
        if (!place) return std::nullopt;
        if (rowid) *rowid = place->rowid;
        if (inCell) *inCell = place->InCell() && place->start + place->local <= usable;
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

bool ReadPage(const PageLayout& layout, const PageReader& read, std::uint32_t number, Page& page) {
    page.bytes.assign(layout.size, 0);
    page.usable = layout.usable;
    return read(number, page.bytes);
}

// What the engine may read of the records of one tree, and the pages a walk of it has claimed.
class TreeClaims {
public:
    // Claims page `number` for the tree or for one chain: false when it was claimed already.
    bool Claim(std::uint32_t number) { return claimed_.insert(number).second; }
    void Count(std::uint64_t bytes) { total_ = bytes > Most - total_ ? Most : total_ + bytes; }
    std::uint64_t Total() const { return total_; }

private:
    static constexpr std::uint64_t Most = ~std::uint64_t{0};
    std::unordered_set<std::uint32_t> claimed_;
    std::uint64_t total_ = 0;
};

// The largest record the engine holds.
constexpr std::uint64_t LargestPayload = std::uint64_t{1} << 31;

// Reads into `bytes` the record of the leaf cell at `place` of `page`: the part in the cell, then
// those of its chain of overflow pages, each of which begins with the number of the next, each page
// claimed for it. False where a byte lies out of the page's usable part, on a page the file does not
// hold or on one claimed already; the engine's reading is counted in `claims` as far as it would go.
bool ReadCellPayload(const PageLayout& layout, const PageReader& read, const Page& page, const Page::CellPlace& place,
                     TreeClaims& claims, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (place.start + place.local > page.usable) return false;
    const auto* first = page.bytes.data() + place.start;
    if (place.payload > LargestPayload) {
        claims.Count(place.payload);
        return false;
    }
    bytes.assign(first, first + place.local);
    if (place.InCell()) return claims.Count(place.payload), true;
    if (place.start + place.local + 4 > page.usable) return false;
    std::uint32_t next = page.At32(place.start + place.local);
    Page overflow;
    bool whole = true;
    while (bytes.size() < place.payload) {
        if (next == 0) {
            whole = false;
            break;
        }
        if (!claims.Claim(next)) { // the engine would read on through pages read already
            claims.Count(place.payload - bytes.size());
            return false;
        }
        if (!ReadPage(layout, read, next, overflow)) {
            whole = false;
            break;
        }
        const std::size_t part = std::min<std::uint64_t>(place.payload - bytes.size(), overflow.usable - 4);
        bytes.insert(bytes.end(), overflow.bytes.begin() + 4, overflow.bytes.begin() + 4 + static_cast<std::ptrdiff_t>(part));
        next = overflow.At32(0);
    }
    claims.Count(bytes.size());
    return whole;
}

// What each pointer of a leaf points at: a cell of its own, a cell whose bytes another cell of the
// page, or its header or pointers, claimed before it (in the order of their places on the page), or
// bytes past the page's usable part, which the engine does not read either.
enum class CellClaim : unsigned char { Own, Second, Outside };

std::vector<CellClaim> CellClaims(const Page& page, std::size_t pointers, std::uint32_t cells) {
    const std::size_t content = pointers + 2 * std::size_t{cells};
    struct Extent {
        std::size_t start, end, k;
    };
    std::vector<Extent> extents;
    std::vector<CellClaim> claims(cells, CellClaim::Own);
    for (std::uint32_t k = 0; k < cells; ++k) {
        const std::size_t cell = page.At16(pointers + 2 * k);
        const auto place = page.Place(cell);
        const std::size_t end = place ? place->start + place->local + (place->InCell() ? 0 : 4) : 0;
        if (!place || end > page.usable) claims[k] = CellClaim::Outside;
        else if (cell < content) claims[k] = CellClaim::Second; // over the page's header or pointers
        else extents.push_back({cell, end, k});
    }
    std::stable_sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) { return a.start < b.start; });
    std::size_t reached = 0;
    for (const auto& e : extents) {
        if (e.start < reached) claims[e.k] = CellClaim::Second;
        else reached = e.end;
    }
    return claims;
}

// FNV-1a of the bytes.
std::uint64_t Digest(const std::vector<unsigned char>& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

// The records of one leaf, appended to `walk`.
void LeafRecords(const PageLayout& layout, const PageReader& read, const Page& page, std::size_t head, TreeClaims& claims,
                 std::optional<std::uint64_t> keepFields, TreeWalk& walk) {
    const std::uint32_t cells = page.At16(head + 3);
    const auto cellClaims = CellClaims(page, head + 8, cells);
    std::vector<unsigned char> bytes;
    for (std::uint32_t k = 0; k < cells; ++k) {
        TreeRecord r;
        const std::size_t cell = page.At16(head + 8 + 2 * k);
        r.fields = page.CellFields(cell, &r.rowid, &r.inCell);
        const auto place = page.Place(cell);
        if (cellClaims[k] == CellClaim::Second) claims.Count(place->payload); // the engine reads it again
        else if (cellClaims[k] == CellClaim::Own && ReadCellPayload(layout, read, page, *place, claims, bytes)) {
            std::uint64_t fields = 0;
            r.whole = WholeRecord(bytes, &fields);
            if (r.whole) r.fields = fields; // a header that runs on past the cell too
            if (r.whole) r.digest = Digest(bytes);
        }
        if (r.whole && keepFields && r.fields == keepFields) r.payload = std::move(bytes);
        walk.records.push_back(std::move(r));
    }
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

TreeWalk TreeRecords(const PageLayout& layout, const PageReader& read, std::uint32_t root,
                     std::optional<std::uint64_t> keepFields) {
    TreeWalk walk;
    std::optional<std::size_t> fault;
    std::vector<std::uint32_t> pending{root};
    TreeClaims claims; // a damaged tree may lead back into itself, or into a chain's pages
    Page page;
    while (!pending.empty()) {
        const std::uint32_t number = pending.back();
        pending.pop_back();
        if (number == 0 || !claims.Claim(number) || !ReadPage(layout, read, number, page)) {
            if (!fault) fault = walk.records.size();
            continue;
        }
        const std::size_t head = Page::Head(number);
        const std::uint32_t cells = page.At16(head + 3);
        const unsigned char kind = page.bytes[head];
        // Pointers past the page's usable part: the page is out of place.
        const bool fits = head + (kind == InnerTablePage ? 12 : 8) + 2 * std::size_t{cells} <= page.usable;
        if (kind == InnerTablePage && fits) {
            // The rightmost child last, the others from the first.
            pending.push_back(page.At32(head + 8));
            for (std::uint32_t k = cells; k-- > 0;) pending.push_back(page.At32(page.At16(head + 12 + 2 * k)));
            continue;
        }
        if (kind != LeafTablePage || !fits) {
            if (!fault) fault = walk.records.size();
            continue;
        }
        LeafRecords(layout, read, page, head, claims, keepFields, walk);
    }
    walk.beforeFault = fault.value_or(walk.records.size());
    walk.faulted = fault.has_value();
    walk.claimed = claims.Total();
    return walk;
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
