// AutoCAD 2007 files: 0x80 bytes of plain file data, a 0x400-byte file header (compressed,
// Reed-Solomon coded, with 64-bit CRCs and check values), the page map, the data pages of each
// section (compressed, checksummed, Reed-Solomon coded), the section map, and the file header
// again at the end. The page and section maps are "system pages": their data is repeated as many
// times as the page holds before the coding.
#include "cadengine/dwg/r2007.h"
#include "cadengine/dwg/r2007_checks.h"
#include "cadengine/dwg/r2007_compressor.h"
#include "cadengine/dwg/r2007_reed_solomon.h"
#include "cadengine/dwg/sections.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace vendrix::cadengine::dwg {

namespace {

constexpr std::size_t kPagesStart = 0x480; // page addresses count from here
constexpr std::size_t kFileHeaderSize = 0x400;
constexpr std::size_t kFileHeaderChecks = 0x3D8; // five check values from here to the end
// A fixed seed keeps the files of one drawing identical.
constexpr std::uint64_t kRandomSeed = 0x5645524E44524958ull;

void PutLe(std::uint8_t* p, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// Appends `n` padding bytes (the padding of the random table, from its start, over and over).
void Pad(std::vector<std::uint8_t>& out, std::size_t n, const R2007Random& random) {
    const auto& pad = random.Padding();
    for (std::size_t k = 0; k < n; ++k) out.push_back(pad[k % pad.size()]);
}

struct SectionInfo {
    std::string name;
    std::uint64_t hash;
    std::size_t pageSize; // largest decompressed page
    bool packed = true;   // compressed pages
    int coding = 4;       // 4: code words interleaved, 1: one after another
};

struct DataPage {
    std::size_t dataOffset, unpacked, packed, id;
    std::uint32_t checksum;
    std::uint64_t crc;
};

// The bytes of a system page and what the file header says of it.
struct SystemPage {
    std::vector<std::uint8_t> bytes;
    std::size_t packed = 0, unpacked = 0, repeats = 0;
    std::uint64_t crcPacked = 0, crcUnpacked = 0;
};

std::size_t SystemPageSize(std::size_t dataSize) {
    std::size_t aligned = RoundUp(dataSize, 8);
    std::size_t size = (aligned * 2 + kRsSystem.k - 1) / kRsSystem.k * 255; // the data fits twice
    return size < 0x400 ? 0x400 : RoundUp(size, 0x20);
}

// Compressed when that makes the data shorter, else stored as it is: readers tell the two apart
// by the page's packed size being below its size.
std::vector<std::uint8_t> Pack(const std::uint8_t* data, std::size_t n) {
    std::vector<std::uint8_t> packed = n ? CompressR2007(data, n) : std::vector<std::uint8_t>{};
    if (packed.size() >= n) packed.assign(data, data + n);
    return packed;
}

// Data code words needed for `n` bytes.
std::size_t Blocks(std::size_t n) { return (n + kRsData.k - 1) / kRsData.k; }

// Reed-Solomon codes `pre` (filled up to whole blocks with padding), interleaved, and pads the
// page to `size`.
std::vector<std::uint8_t> Encode(const RsCode& code, std::vector<std::uint8_t> pre, std::size_t size,
                                 const R2007Random& random) {
    std::size_t k = static_cast<std::size_t>(code.k);
    std::size_t blocks = (pre.size() + k - 1) / k;
    Pad(pre, blocks * k - pre.size(), random);
    std::vector<std::uint8_t> page = RsEncode(code, pre.data(), blocks, true);
    Pad(page, size - page.size(), random);
    return page;
}

SystemPage MakeSystemPage(const std::vector<std::uint8_t>& data, const R2007Random& random) {
    SystemPage s;
    s.unpacked = data.size();
    s.crcUnpacked = PageCrc(data.data(), data.size());
    std::vector<std::uint8_t> packed = Pack(data.data(), data.size());
    s.packed = packed.size();
    s.crcPacked = PageCrc(packed.data(), packed.size());
    packed.resize(RoundUp(packed.size(), 8), 0);
    std::size_t size = SystemPageSize(data.size());
    s.repeats = size / 255 * kRsSystem.k / packed.size();
    std::vector<std::uint8_t> pre;
    pre.reserve(packed.size() * s.repeats);
    for (std::size_t r = 0; r < s.repeats; ++r) pre.insert(pre.end(), packed.begin(), packed.end());
    s.bytes = Encode(kRsSystem, std::move(pre), size, random);
    return s;
}

// Title, subject, author, keywords, comments, last saved by, revision, hyperlink base (all empty:
// a length of one and the end mark), editing time, dates of the header variables, no properties.
std::vector<std::uint8_t> SummaryInfoSection(DwgDate saved) {
    std::vector<std::uint8_t> s;
    for (int k = 0; k < 8; ++k) {
        AppendLe(s, 1, 2);
        AppendLe(s, 0, 2);
    }
    AppendLe(s, 0, 8);
    for (int k = 0; k < 2; ++k) {
        AppendLe(s, saved.day, 4);
        AppendLe(s, saved.milliseconds, 4);
    }
    AppendLe(s, 0, 2);
    AppendLe(s, 0, 8);
    return s;
}

// A preview of one white pixel. The image area gives the file address of the bitmap, so the
// section is made once that address is known (`address`: where the section starts).
std::vector<std::uint8_t> PreviewSection(std::size_t address) {
    static const std::uint8_t kStart[16] = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                            0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
    static const std::uint8_t kEnd[16] = {0xE0, 0xDA, 0x92, 0xF8, 0x2B, 0xC9, 0xD7, 0xD7,
                                          0x62, 0xA8, 0x35, 0xC0, 0x62, 0xBB, 0xEF, 0xD4};
    // One white pixel: a 24-bit device-independent bitmap without its file header.
    std::vector<std::uint8_t> bmp;
    for (std::uint32_t v : {40u, 1u, 1u}) AppendLe(bmp, v, 4);
    AppendLe(bmp, 1, 2);  // planes
    AppendLe(bmp, 24, 2); // bits per pixel
    for (int k = 0; k < 6; ++k) AppendLe(bmp, 0, 4);
    for (std::uint8_t b : {0xFF, 0xFF, 0xFF, 0x00}) bmp.push_back(b);
    std::vector<std::uint8_t> s(kStart, kStart + 16);
    const std::size_t imageAt = 16 + 4 + 1 + 9;
    AppendLe(s, 1 + 9 + bmp.size(), 4);
    s.push_back(1);
    s.push_back(2); // a bitmap
    AppendLe(s, address + imageAt, 4);
    AppendLe(s, bmp.size(), 4);
    s.insert(s.end(), bmp.begin(), bmp.end());
    s.insert(s.end(), kEnd, kEnd + 16);
    return s;
}

// Revision history: no revisions but the one of this save.
std::vector<std::uint8_t> RevHistorySection() {
    std::vector<std::uint8_t> s;
    for (std::uint32_t v : {0u, 0u, 1u, 0u}) AppendLe(s, v, 4);
    return s;
}

// What wrote the file: texts with their length and end mark in UTF-16, each of the last three
// after 16 bytes of check data (zeros).
std::vector<std::uint8_t> AppInfoSection() {
    std::vector<std::uint8_t> s;
    auto text = [&s](const std::string& ascii) {
        AppendLe(s, ascii.size() + 1, 2);
        for (char c : ascii) AppendLe(s, static_cast<std::uint8_t>(c), 2);
        AppendLe(s, 0, 2);
    };
    AppendLe(s, 3, 4);
    text("AppInfoDataList");
    AppendLe(s, 3, 4); // texts that follow
    for (const char* t : {"1.0", "Vendrix", "<ProductInformation name =\"Vendrix\" build_version=\"1.0\" />"}) {
        s.insert(s.end(), 16, 0);
        text(t);
    }
    return s;
}

class Builder {
public:
    std::vector<std::uint8_t> Run(const ObjectPlan& p, const DwgDrawing& d, const ObjectList& objects);

private:
    R2007Random random_{kRandomSeed};
    std::vector<std::uint8_t> pages_;                          // data pages, in file order
    std::vector<std::pair<std::uint64_t, std::size_t>> sizes_; // their ids and sizes
    std::uint64_t nextId_ = 1;

    std::vector<DataPage> AddDataPages(const SectionInfo& s, const std::vector<std::uint8_t>& data);
    std::vector<std::uint8_t> EncodeInPlace(const std::vector<std::uint8_t>& data, std::size_t pageSize) const;
    std::vector<std::uint8_t> FileHeader(const std::vector<std::uint8_t>& fields, const std::uint64_t (&checks)[5]);
};

std::vector<DataPage> Builder::AddDataPages(const SectionInfo& s, const std::vector<std::uint8_t>& data) {
    std::vector<DataPage> out;
    for (std::size_t at = 0; at < data.size(); at += s.pageSize) {
        std::size_t n = std::min(s.pageSize, data.size() - at);
        DataPage dp{at, n, 0, nextId_++, R2007PageChecksum(0, data.data() + at, n), 0};
        std::vector<std::uint8_t> packed =
            s.packed ? Pack(data.data() + at, n) : std::vector<std::uint8_t>(data.begin() + at, data.begin() + at + n);
        dp.packed = packed.size();
        dp.crc = PageCrc(packed.data(), packed.size());
        packed.resize(RoundUp(packed.size(), 8), 0);
        const std::size_t size = RoundUp(Blocks(packed.size()) * 255, 0x20);
        std::vector<std::uint8_t> page =
            s.coding == 4 ? Encode(kRsData, std::move(packed), size, random_) : EncodeInPlace(packed, s.pageSize);
        sizes_.push_back({dp.id, page.size()});
        pages_.insert(pages_.end(), page.begin(), page.end());
        out.push_back(dp);
    }
    return out;
}

// Coding without interleaving: the data stays as it is, followed by the parity of each code
// word; the last word is filled up with padding that is not stored. The page has room for the
// largest page of the section.
std::vector<std::uint8_t> Builder::EncodeInPlace(const std::vector<std::uint8_t>& data, std::size_t pageSize) const {
    const std::size_t blocks = Blocks(data.size()), k = static_cast<std::size_t>(kRsData.k);
    std::vector<std::uint8_t> full = data;
    Pad(full, blocks * k - data.size(), random_);
    std::vector<std::uint8_t> coded = RsEncode(kRsData, full.data(), blocks, false);
    std::vector<std::uint8_t> page = data;
    page.insert(page.end(), coded.begin() + static_cast<std::ptrdiff_t>(blocks * k), coded.end());
    Pad(page, RoundUp(pageSize + (255 - k) * Blocks(pageSize), 0x20) - page.size(), random_);
    return page;
}

void SectionEntry(std::vector<std::uint8_t>& e, const SectionInfo& s, std::size_t size,
                  const std::vector<DataPage>& pages) {
    const std::size_t nameBytes = s.name.empty() ? 0 : 2 * (s.name.size() + 1); // UTF-16 with its end mark
    AppendLe(e, size, 8);
    AppendLe(e, s.pageSize, 8);
    AppendLe(e, 0, 8); // not encrypted
    AppendLe(e, s.hash, 8);
    AppendLe(e, nameBytes, 8);
    AppendLe(e, 0, 8);
    AppendLe(e, s.coding, 8);
    AppendLe(e, pages.size(), 8);
    for (char c : s.name) AppendLe(e, static_cast<std::uint8_t>(c), 2);
    if (nameBytes) AppendLe(e, 0, 2);
    for (const DataPage& pg : pages) {
        AppendLe(e, pg.dataOffset, 8);
        AppendLe(e, pg.unpacked, 8);
        AppendLe(e, pg.id, 8);
        AppendLe(e, pg.unpacked, 8);
        AppendLe(e, pg.packed, 8);
        AppendLe(e, pg.checksum, 8);
        AppendLe(e, pg.crc, 8);
    }
}

std::vector<std::uint8_t> Builder::FileHeader(const std::vector<std::uint8_t>& fields,
                                              const std::uint64_t (&checks)[5]) {
    // Stored as it is, the file header's data has its size negated.
    std::vector<std::uint8_t> packed = Pack(fields.data(), fields.size());
    const std::uint64_t packedCrc = HeaderCrc(packed.data(), packed.size());
    // Checking sequence: a random value and its rotation by itself, with their CRC.
    const std::uint64_t v1 = random_.Next();
    std::uint8_t seq[16];
    PutLe(seq, v1, 8);
    PutLe(seq + 8, Rotate64(v1, v1), 8);
    std::vector<std::uint8_t> block;
    AppendLe(block, Crc64Normal(Crc64Seed1(0, 16), seq, 16), 8);
    AppendLe(block, v1, 8);
    AppendLe(block, packedCrc, 8);
    // Stored as it is: the size goes in negated.
    const bool isPacked = packed.size() < fields.size();
    const auto stored = isPacked ? static_cast<std::int64_t>(packed.size()) : -static_cast<std::int64_t>(fields.size());
    AppendLe(block, static_cast<std::uint64_t>(stored), 8);
    block.insert(block.end(), packed.begin(), packed.end());
    Pad(block, RoundUp(block.size(), 8) - block.size(), random_);
    // The block as many times as three code words hold, then padding.
    const std::size_t capacity = 3 * static_cast<std::size_t>(kRsSystem.k);
    std::vector<std::uint8_t> pre;
    while (pre.size() + block.size() <= capacity) pre.insert(pre.end(), block.begin(), block.end());
    Pad(pre, capacity - pre.size(), random_);
    std::vector<std::uint8_t> page = Encode(kRsSystem, std::move(pre), kFileHeaderChecks, random_);
    for (std::uint64_t c : checks) AppendLe(page, c, 8);
    return page;
}

std::vector<std::uint8_t> Builder::Run(const ObjectPlan& p, const DwgDrawing& d, const ObjectList& objects) {
    // Objects: offsets in the object map count from the start of this section.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> map;
    std::vector<std::uint8_t> stream = ObjectsSection(objects, map);

    // In file order; the section map lists them in the same order and ends with an empty entry.
    std::pair<SectionInfo, std::vector<std::uint8_t>> sections[] = {
        {{"AcDb:SummaryInfo", 0x717A060F, 0x80, false, 1}, SummaryInfoSection(p.saved)},
        {{"AcDb:Preview", 0x40AA0473, 0x400, false, 1}, PreviewSection(0)},
        {{"AcDb:AppInfo", 0x3FA0043E, 0x300, false, 1}, AppInfoSection()},
        {{"AcDb:RevHistory", 0x60A205B3, 0x1000}, RevHistorySection()},
        {{"AcDb:AcDbObjects", 0x674C05A9, 0xF800}, std::move(stream)},
        {{"AcDb:ObjFreeSpace", 0x77E2061F, 0xF800}, ObjFreeSpaceSection(objects.size(), 0, p.saved)},
        {{"AcDb:Template", 0x4A1404CE, 0x400}, TemplateSection()},
        {{"AcDb:Handles", 0x3F6E0450, 0xF800}, ObjectMap(map)},
        {{"AcDb:Classes", 0x3F54045F, 0xF800}, ClassesSection(p)},
        {{"AcDb:AuxHeader", 0x54F0050A, 0x800}, AuxHeaderSection(p)},
        {{"AcDb:Header", 0x32B803D9, 0x800}, HeaderSection(p, d)},
    };
    // Every page is known by count before any is made: the page map, at the start, has its size.
    std::size_t pageCount = 4; // the two maps and their copies
    for (const auto& [info, data] : sections) pageCount += (data.size() + info.pageSize - 1) / info.pageSize;
    const std::size_t pageMapSize = SystemPageSize(16 * pageCount);
    const std::size_t dataPagesAt = kPagesStart + 2 * pageMapSize;

    std::vector<std::uint8_t> sectionMap;
    std::size_t summaryAt = 0, previewAt = 0, appInfoAt = 0; // file addresses
    for (auto& [info, data] : sections) {
        const std::size_t address = dataPagesAt + pages_.size();
        if (info.name == "AcDb:SummaryInfo") summaryAt = address;
        if (info.name == "AcDb:AppInfo") appInfoAt = address;
        if (info.name == "AcDb:Preview") {
            previewAt = address;
            data = PreviewSection(address);
        }
        SectionEntry(sectionMap, info, data.size(), AddDataPages(info, data));
    }
    SectionEntry(sectionMap, {"", 0, 0xF800}, 0, {});
    const std::uint64_t sectionCount = std::size(sections) + 1;

    // Values the file header hides among random bits, drawn in this order.
    const std::uint64_t sectionMapSeed = random_.Encode(0), pageMapSeed = random_.Encode(0);
    std::uint64_t checks[5] = {0, 0, random_.Next(), random_.Next(), random_.Encode(0)};
    R2007CheckCrcs(checks[2], checks[3], checks[0], checks[1]);
    const std::uint64_t crcSeedEncoded = random_.Encode(0);

    SystemPage sm = MakeSystemPage(sectionMap, random_);
    const std::uint64_t smId = nextId_++, sm2Id = nextId_++, pmId = nextId_++, pm2Id = nextId_++;
    sizes_.push_back({smId, sm.bytes.size()});
    sizes_.push_back({sm2Id, sm.bytes.size()});
    std::vector<std::uint8_t> pageMap;
    for (std::uint64_t id : {pmId, pm2Id}) {
        AppendLe(pageMap, pageMapSize, 8);
        AppendLe(pageMap, id, 8);
    }
    for (const auto& [id, size] : sizes_) {
        AppendLe(pageMap, size, 8);
        AppendLe(pageMap, id, 8);
    }
    SystemPage pm = MakeSystemPage(pageMap, random_);

    std::vector<std::uint8_t> out(kPagesStart, 0);
    for (const auto* part : {&pm.bytes, &pm.bytes, &pages_, &sm.bytes, &sm.bytes})
        out.insert(out.end(), part->begin(), part->end());
    const std::size_t fileSize = out.size() + kFileHeaderSize;

    // The file header's 34 values; the page map and its copy come first, at 0 and pageMapSize.
    const std::uint64_t fields[34] = {
        0x70, fileSize, pm.crcPacked, pm.repeats, pageMapSeed,
        pageMapSize, pm2Id,                        // the page map's copy
        0, pmId,                                   // the page map
        out.size() - kPagesStart,                  // the file header's copy
        pm.packed, pm.unpacked, sizes_.size() + 2, // pages
        pm2Id,                                     // largest page id
        0x20, 0x40, pm.crcUnpacked, 0xF800, 4, 1,
        sectionCount, sm.crcUnpacked, sm.packed, sm2Id, smId, sm.unpacked, sm.crcPacked, sm.repeats, sectionMapSeed,
        0x60100,                                   // stream version
        0, crcSeedEncoded, kRandomSeed,            // CRC seed, encoded, random seed
        0};                                        // CRC of these values, below
    std::vector<std::uint8_t> f;
    for (std::uint64_t v : fields) AppendLe(f, v, 8);
    PutLe(&f[0x108], HeaderCrc(f.data(), f.size()), 8);
    std::vector<std::uint8_t> header = FileHeader(f, checks);

    // Plain data before the file header.
    std::string version = VersionString(p.version);
    std::memcpy(out.data(), version.data(), 6);
    out[0x0B] = 0;    // maintenance release
    out[0x0C] = 3;
    PutLe(&out[0x0D], previewAt, 4);
    out[0x11] = 0x1B; // version that wrote the file
    out[0x12] = 0;
    PutLe(&out[0x13], 30, 2); // code page: ANSI 1252
    PutLe(&out[0x20], summaryAt, 4);
    PutLe(&out[0x28], 0x80, 4);
    PutLe(&out[0x2C], appInfoAt, 4);
    std::copy(header.begin(), header.end(), out.begin() + 0x80);
    out.insert(out.end(), header.begin(), header.end());
    return out;
}

} // namespace

std::vector<std::uint8_t> LayoutR2007(const ObjectPlan& p, const DwgDrawing& d, const ObjectList& objects) {
    return Builder().Run(p, d, objects);
}

} // namespace vendrix::cadengine::dwg
