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

// Every byte of the record of the leaf cell at `cell` of `page`: the part in the cell, then those of
// its chain of overflow pages, each of which begins with the number of the next. Nullopt where a byte
// lies out of the page's usable part or on a page the file does not hold.
std::optional<std::vector<unsigned char>> CellPayload(const PageLayout& layout, const PageReader& read, const Page& page,
                                                     std::size_t cell) {
    const auto place = page.Place(cell);
    if (!place || place->start + place->local > page.usable) return std::nullopt;
    if (place->payload > (std::uint64_t{1} << 31)) return std::nullopt; // past the engine's largest
    const auto* first = page.bytes.data() + place->start;
    std::vector<unsigned char> payload(first, first + place->local);
    if (place->InCell()) return payload;
    if (place->start + place->local + 4 > page.usable) return std::nullopt;
    std::uint32_t next = page.At32(place->start + place->local);
    Page overflow;
    std::unordered_set<std::uint32_t> seen; // a damaged chain may lead back into itself
    while (payload.size() < place->payload) {
        if (next == 0 || !seen.insert(next).second || !ReadPage(layout, read, next, overflow)) return std::nullopt;
        const std::size_t part = std::min<std::uint64_t>(place->payload - payload.size(), overflow.usable - 4);
        payload.insert(payload.end(), overflow.bytes.begin() + 4, overflow.bytes.begin() + 4 + static_cast<std::ptrdiff_t>(part));
        next = overflow.At32(0);
    }
    return payload;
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

std::vector<TreeRecord> TreeRecords(const PageLayout& layout, const PageReader& read, std::uint32_t root,
                                    std::size_t* beforeFault, bool* faulted) {
    std::vector<TreeRecord> records;
    std::optional<std::size_t> fault;
    std::vector<std::uint32_t> pending{root};
    std::unordered_set<std::uint32_t> seen; // a damaged tree may lead back into itself
    Page page;
    while (!pending.empty()) {
        const std::uint32_t number = pending.back();
        pending.pop_back();
        if (number == 0 || !seen.insert(number).second || !ReadPage(layout, read, number, page)) {
            if (!fault) fault = records.size();
            continue;
        }
        const std::size_t head = Page::Head(number);
        const std::uint32_t cells = page.At16(head + 3);
        if (page.bytes[head] == InnerTablePage) {
            // The rightmost child last, the others from the first.
            pending.push_back(page.At32(head + 8));
            for (std::uint32_t k = cells; k-- > 0;) pending.push_back(page.At32(page.At16(head + 12 + 2 * k)));
            continue;
        }
        if (page.bytes[head] != LeafTablePage) {
            if (!fault) fault = records.size();
            continue;
        }
        for (std::uint32_t k = 0; k < cells; ++k) {
            TreeRecord r;
            const std::size_t cell = page.At16(head + 8 + 2 * k);
            r.fields = page.CellFields(cell, &r.rowid, &r.inCell);
            if (r.fields) r.payload = CellPayload(layout, read, page, cell);
            records.push_back(std::move(r));
        }
    }
    if (beforeFault) *beforeFault = fault.value_or(records.size());
    if (faulted) *faulted = fault.has_value();
    return records;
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

std::optional<std::vector<RecordValue>> RecordValues(const std::vector<unsigned char>& payload) {
    std::size_t i = 0;
    const auto headerSize = ReadVarint(payload, i, payload.size());
    if (!headerSize || *headerSize > payload.size() || *headerSize < i) return std::nullopt;
    std::vector<std::uint64_t> types;
    while (i < *headerSize) {
        const auto type = ReadVarint(payload, i, *headerSize);
        if (!type || !ContentLength(*type)) return std::nullopt;
        types.push_back(*type);
    }
    std::vector<RecordValue> values;
    std::size_t at = *headerSize;
    for (const auto type : types) {
        const std::uint64_t length = *ContentLength(type);
        if (length > payload.size() - at) return std::nullopt;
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
        at += length;
    }
    if (at != payload.size()) return std::nullopt;
    return values;
}

} // namespace vendrix::db
