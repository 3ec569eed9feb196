// 2004 files: a plain file header with an encrypted part, then pages. Each section (header
// variables, classes, object map, objects) is cut into pages of at most 0x7400 bytes, each page
// compressed and checksummed behind an encrypted page header; a section map names the sections
// and lists their pages, a page map gives the size (hence the address) of every page.
#include "cadengine/dwg/checksums.h"
#include "cadengine/dwg/file_layouts.h"
#include "cadengine/dwg/lz_compressor.h"
#include "cadengine/dwg/sections.h"

#include <algorithm>
#include <cstring>

namespace vendrix::cadengine::dwg {

namespace {

constexpr std::size_t kPageData = 0x7400;     // decompressed bytes of a data page
constexpr std::uint32_t kDataPage = 0x4163043B;
constexpr std::uint32_t kSectionMapPage = 0x4163003B;
constexpr std::uint32_t kPageMapPage = 0x41630E3B;
constexpr std::size_t kFirstPage = 0x100;

void PutLe(std::uint8_t* p, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void PadTo32(std::vector<std::uint8_t>& page) {
    while (page.size() % 0x20) page.push_back(0);
}

// The byte sequence that encrypts the file header and fills its padding.
std::vector<std::uint8_t> MagicSequence(std::size_t n) {
    std::vector<std::uint8_t> m(n);
    std::uint32_t seed = 1;
    for (auto& b : m) {
        seed = seed * 0x343FD + 0x269EC3;
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    return m;
}

struct Page {
    std::uint32_t id = 0;
    std::vector<std::uint8_t> bytes; // header and data, padded
};

struct SectionPages {
    std::string name;
    std::uint32_t id = 0;
    std::size_t size = 0;
    struct Entry {
        std::uint32_t page;
        std::size_t compressed;
        std::size_t offset;
    };
    std::vector<Entry> pages;
};

class Builder {
public:
    std::vector<std::uint8_t> Run(const ObjectPlan& p, const DwgDrawing& d, const ObjectList& objects);

private:
    std::vector<Page> pages_; // in file order
    std::vector<SectionPages> sections_;
    std::uint32_t nextPage_ = 1;

    std::size_t AddressOfNext() const {
        std::size_t a = kFirstPage;
        for (const auto& pg : pages_) a += pg.bytes.size();
        return a;
    }
    void AddSection(const std::string& name, const std::vector<std::uint8_t>& data);
    Page SystemPage(std::uint32_t type, const std::vector<std::uint8_t>& data);
    void AddSectionMap();
    // Adds the page map, the last page; returns its id and sets where it starts.
    std::uint32_t AddPageMap(std::size_t& pageMapAddress);
    void WriteFileHeader(std::vector<std::uint8_t>& out, DwgVersion version, std::size_t secondHeader,
                         std::uint32_t pageMapId, std::size_t pageMapAddress) const;
};

void Builder::AddSection(const std::string& name, const std::vector<std::uint8_t>& data) {
    SectionPages s;
    s.name = name;
    s.id = static_cast<std::uint32_t>(sections_.size() + 1);
    s.size = data.size();
    for (std::size_t at = 0; at < data.size() || at == 0; at += kPageData) {
        std::size_t n = std::min(kPageData, data.size() - at);
        std::vector<std::uint8_t> packed = CompressR2004(data.data() + at, n);
        Page pg;
        pg.id = nextPage_++;
        std::size_t address = AddressOfNext();
        std::uint8_t header[0x20] = {};
        PutLe(header + 0x00, kDataPage, 4);
        PutLe(header + 0x04, s.id, 4);
        PutLe(header + 0x08, packed.size(), 4);
        PutLe(header + 0x0C, kPageData, 4);
        PutLe(header + 0x10, at, 4);
        std::uint32_t dataSum = PageChecksum(0, packed.data(), packed.size());
        PutLe(header + 0x18, dataSum, 4);
        PutLe(header + 0x14, PageChecksum(dataSum, header, 0x20), 4);
        // The page header is encrypted with its own file address.
        std::uint32_t mask = 0x4164536Bu ^ static_cast<std::uint32_t>(address);
        for (int k = 0; k < 0x20; k += 4) {
            std::uint32_t w;
            std::memcpy(&w, header + k, 4);
            PutLe(header + k, w ^ mask, 4);
        }
        pg.bytes.assign(header, header + 0x20);
        pg.bytes.insert(pg.bytes.end(), packed.begin(), packed.end());
        PadTo32(pg.bytes);
        s.pages.push_back({pg.id, packed.size(), at});
        pages_.push_back(std::move(pg));
        if (data.empty()) break;
    }
    sections_.push_back(std::move(s));
}

Page Builder::SystemPage(std::uint32_t type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> packed = CompressR2004(data.data(), data.size());
    Page pg;
    pg.bytes.resize(0x14);
    PutLe(pg.bytes.data() + 0x00, type, 4);
    PutLe(pg.bytes.data() + 0x04, data.size(), 4);
    PutLe(pg.bytes.data() + 0x08, packed.size(), 4);
    PutLe(pg.bytes.data() + 0x0C, 2, 4); // compressed
    std::uint32_t sum = PageChecksum(0, pg.bytes.data(), 0x14);
    sum = PageChecksum(sum, packed.data(), packed.size());
    PutLe(pg.bytes.data() + 0x10, sum, 4);
    pg.bytes.insert(pg.bytes.end(), packed.begin(), packed.end());
    PadTo32(pg.bytes);
    return pg;
}

std::vector<std::uint8_t> Builder::Run(const ObjectPlan& p, const DwgDrawing& d, const ObjectList& objects) {
    // Objects: offsets in the object map count from the start of this section.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> map;
    std::vector<std::uint8_t> stream = ObjectsSection(objects, map);

    AddSection("AcDb:Header", HeaderSection(p, d));
    AddSection("AcDb:Classes", ClassesSection(p));
    AddSection("AcDb:Handles", ObjectMap(map));
    AddSection("AcDb:AcDbObjects", stream);
    AddSection("AcDb:ObjFreeSpace", ObjFreeSpaceSection(objects.size(), 0, p.saved));
    AddSection("AcDb:Template", TemplateSection());
    AddSection("AcDb:AuxHeader", AuxHeaderSection(p));

    AddSectionMap();
    std::size_t pageMapAddress = 0;
    const std::uint32_t pageMapId = AddPageMap(pageMapAddress);

    std::vector<std::uint8_t> out(kFirstPage, 0);
    for (const auto& pg : pages_) out.insert(out.end(), pg.bytes.begin(), pg.bytes.end());
    std::size_t secondHeader = out.size();

    WriteFileHeader(out, p.version, secondHeader, pageMapId, pageMapAddress);
    // The encrypted header again at the end of the file.
    out.insert(out.end(), out.begin() + 0x80, out.begin() + 0x100);
    return out;
}

// The section map: every section with its pages, on a system page of its own.
void Builder::AddSectionMap() {
    std::vector<std::uint8_t> sm;
    AppendLe(sm, sections_.size(), 4);
    AppendLe(sm, 2, 4);
    AppendLe(sm, kPageData, 4);
    AppendLe(sm, 0, 4);
    AppendLe(sm, sections_.size(), 4);
    for (const auto& s : sections_) {
        AppendLe(sm, s.size, 8);
        AppendLe(sm, s.pages.size(), 4);
        AppendLe(sm, kPageData, 4);
        AppendLe(sm, 1, 4);
        AppendLe(sm, 2, 4); // compressed
        AppendLe(sm, s.id, 4);
        AppendLe(sm, 0, 4); // not encrypted
        char name[64] = {};
        std::memcpy(name, s.name.data(), std::min<std::size_t>(s.name.size(), 63));
        sm.insert(sm.end(), name, name + 64);
        for (const auto& e : s.pages) {
            AppendLe(sm, e.page, 4);
            AppendLe(sm, e.compressed, 4);
            AppendLe(sm, e.offset, 8);
        }
    }
    Page sectionMap = SystemPage(kSectionMapPage, sm);
    sectionMap.id = nextPage_++;
    pages_.push_back(std::move(sectionMap));
}

// Page map: every page with its size, the page map itself last. Its own size must be known
// before it is written, and the compressed size depends on the content: settle it by
// writing it until the size stops changing.
std::uint32_t Builder::AddPageMap(std::size_t& pageMapAddress) {
    std::uint32_t pageMapId = nextPage_++;
    pageMapAddress = AddressOfNext();
    std::size_t ownSize = 0;
    Page pageMap;
    for (int round = 0; round < 8; ++round) {
        std::vector<std::uint8_t> pm;
        for (const auto& pg : pages_) {
            AppendLe(pm, pg.id, 4);
            AppendLe(pm, pg.bytes.size(), 4);
        }
        AppendLe(pm, pageMapId, 4);
        AppendLe(pm, ownSize, 4);
        pageMap = SystemPage(kPageMapPage, pm);
        if (pageMap.bytes.size() == ownSize) break;
        ownSize = pageMap.bytes.size();
    }
    pageMap.id = pageMapId;
    pages_.push_back(std::move(pageMap));
    return pageMapId;
}

// The file header: its plain part, then the encrypted part with the addresses of the maps.
void Builder::WriteFileHeader(std::vector<std::uint8_t>& out, DwgVersion version, std::size_t secondHeader,
                              std::uint32_t pageMapId, std::size_t pageMapAddress) const {
    const std::string name = VersionString(version);
    std::memcpy(out.data(), name.data(), 6);
    out[0x0B] = 0;    // maintenance release
    out[0x0C] = 3;
    PutLe(&out[0x0D], 0, 4); // no preview
    out[0x11] = 0x19; // version that wrote the file
    out[0x12] = 0;
    PutLe(&out[0x13], 30, 2); // code page: ANSI 1252
    PutLe(&out[0x28], 0x80, 4);

    // Encrypted part.
    std::uint8_t h[0x6C] = {};
    std::memcpy(h, "AcFssFcAJMB", 12);
    PutLe(h + 0x0C, 0, 4);
    PutLe(h + 0x10, 0x6C, 4);
    PutLe(h + 0x14, 4, 4);
    PutLe(h + 0x24, 1, 4);
    PutLe(h + 0x28, pageMapId, 4); // last page
    PutLe(h + 0x2C, secondHeader - kFirstPage, 8); // the end of the pages
    PutLe(h + 0x34, secondHeader, 8);
    PutLe(h + 0x3C, 0, 4);                            // gaps
    PutLe(h + 0x40, pages_.size(), 4);
    PutLe(h + 0x44, 0x20, 4);
    PutLe(h + 0x48, 0x80, 4);
    PutLe(h + 0x4C, 0x40, 4);
    PutLe(h + 0x50, pageMapId, 4);
    PutLe(h + 0x54, pageMapAddress - kFirstPage, 8);
    PutLe(h + 0x5C, pages_[pages_.size() - 2].id, 4); // the section map
    PutLe(h + 0x60, pageMapId, 4);
    PutLe(h + 0x64, 0, 4);
    PutLe(h + 0x68, Crc32(0, h, 0x6C), 4);
    std::vector<std::uint8_t> magic = MagicSequence(0x6C);
    for (int k = 0; k < 0x6C; ++k) out[0x80 + k] = h[k] ^ magic[k];
    for (int k = 0; k < 0x14; ++k) out[0xEC + k] = magic[k];
}

} // namespace

std::vector<std::uint8_t> LayoutR2004(const ObjectPlan& p, const DwgDrawing& d, const ObjectList& objects) {
    return Builder().Run(p, d, objects);
}

} // namespace vendrix::cadengine::dwg
