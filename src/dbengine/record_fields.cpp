#include "dbengine/record_fields.h"

#include <unordered_set>

namespace vendrix::db {

namespace {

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
    std::optional<std::uint64_t> Varint(std::size_t& i) const {
        std::uint64_t v = 0;
        for (int n = 0; n < 9; ++n, ++i) {
            if (i >= usable) return std::nullopt;
            if (n == 8) return (v << 8) | bytes[i++];
            v = (v << 7) | (bytes[i] & 0x7F);
            if (!(bytes[i] & 0x80)) return ++i, v;
        }
        return std::nullopt;
    }
    // Where the page's own header starts: the first page holds the file's before it.
    static std::size_t Head(std::uint32_t number) { return number == 1 ? 100 : 0; }

    // The number of fields of the record of the leaf cell at `cell`, when its header lies whole in
    // the part of the record the cell itself holds; and the row's id, and whether the cell holds the
    // whole record.
    std::optional<std::uint64_t> CellFields(std::size_t cell, std::int64_t* rowid = nullptr, bool* inCell = nullptr) const {
        std::size_t i = cell;
        const auto payload = Varint(i);
        const auto id = payload ? Varint(i) : std::nullopt;
        if (!id) return std::nullopt;
        if (rowid) *rowid = static_cast<std::int64_t>(*id);
        const std::uint64_t most = usable - 35, least = (usable - 12) * 32 / 255 - 23;
        const std::uint64_t kept = least + (*payload - least) % (usable - 4);
        const std::uint64_t local = *payload <= most ? *payload : kept <= most ? kept : least;
        if (inCell) *inCell = local == *payload && i + local <= usable;
        const std::size_t start = i;
        const auto headerSize = Varint(i);
        if (!headerSize || *headerSize > local || start + *headerSize > usable) return std::nullopt;
        std::uint64_t fields = 0;
        while (i < start + *headerSize) {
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

} // namespace

std::optional<PageLayout> LayoutOf(const unsigned char* h) {
    if (h[18] != 1 || h[19] != 1) return std::nullopt;
    const std::uint32_t word = (std::uint32_t{h[16]} << 8) | h[17];
    const std::uint32_t size = word == 1 ? 65536 : word;
    if (size < 512 || h[20] >= size) return std::nullopt;
    return PageLayout{size, size - h[20]};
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
                                    std::size_t* beforeFault) {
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
            r.fields = page.CellFields(page.At16(head + 8 + 2 * k), &r.rowid, &r.inCell);
            records.push_back(r);
        }
    }
    if (beforeFault) *beforeFault = fault.value_or(records.size());
    return records;
}

} // namespace vendrix::db
