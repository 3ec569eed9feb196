// Release 14 and 2000 files: file header with the section locators, header variables, classes,
// objects, object map.
#include "cadengine/dwg/checksums.h"
#include "cadengine/dwg/file_layouts.h"
#include "cadengine/dwg/sections.h"

#include <algorithm>

namespace vendrix::cadengine::dwg {

std::vector<std::uint8_t> LayoutR2000(const ObjectPlan& p, const DwgDrawing& d, const ObjectList& objects) {
    // Header variables, classes, object map, object bookkeeping, template; 2000 adds the
    // auxiliary header.
    const int records = p.version == DwgVersion::R14 ? 5 : 6;
    const std::size_t fileHeaderSize = 0x19 + 9 * static_cast<std::size_t>(records) + 2 + 16;

    std::vector<std::uint8_t> header = HeaderSection(p, d);
    std::vector<std::uint8_t> classes = ClassesSection(p);

    std::vector<std::uint8_t> out(fileHeaderSize, 0);
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), classes.begin(), classes.end());

    std::vector<std::pair<std::uint64_t, std::uint64_t>> map;
    map.reserve(objects.size());
    for (const auto& o : objects) {
        map.push_back({o.handle, out.size()});
        out.insert(out.end(), o.bytes.begin(), o.bytes.end());
    }
    std::sort(map.begin(), map.end());
    std::size_t mapAt = out.size();
    std::vector<std::uint8_t> mapBytes = ObjectMap(map);
    out.insert(out.end(), mapBytes.begin(), mapBytes.end());
    auto append = [&out](const std::vector<std::uint8_t>& section) {
        std::size_t at = out.size();
        out.insert(out.end(), section.begin(), section.end());
        return at;
    };
    std::vector<std::uint8_t> freeSpace = ObjFreeSpaceSection(objects.size(), fileHeaderSize + header.size() + classes.size(), p.saved);
    std::vector<std::uint8_t> tmpl = TemplateSection();
    std::vector<std::uint8_t> aux = AuxHeaderSection(p);
    std::size_t freeSpaceAt = append(freeSpace);
    std::size_t templateAt = append(tmpl);
    std::size_t auxAt = records > 5 ? append(aux) : 0;

    std::vector<std::uint8_t> fh;
    std::string version = VersionString(p.version);
    fh.insert(fh.end(), version.begin(), version.end());
    for (int k = 0; k < 5; ++k) fh.push_back(0);
    fh.push_back(0);  // maintenance release
    fh.push_back(1);
    AppendLe(fh, 0, 4); // no preview image
    fh.push_back(p.version == DwgVersion::R14 ? 0x15 : 0x17); // version that wrote the file
    fh.push_back(0);
    AppendLe(fh, 30, 2); // code page: ANSI 1252
    AppendLe(fh, static_cast<std::uint64_t>(records), 4);
    auto record = [&fh](int number, std::size_t at, std::size_t size) {
        fh.push_back(static_cast<std::uint8_t>(number));
        AppendLe(fh, at, 4);
        AppendLe(fh, size, 4);
    };
    record(0, fileHeaderSize, header.size());
    record(1, fileHeaderSize + header.size(), classes.size());
    record(2, mapAt, mapBytes.size());
    record(3, freeSpaceAt, freeSpace.size());
    record(4, templateAt, tmpl.size());
    if (records > 5) record(5, auxAt, aux.size());
    // The CRC is kept XORed with a constant that depends on the number of records.
    std::uint16_t crc = Crc8(0, fh.data(), fh.size()) ^ (records == 5 ? 0x3CC4 : 0x8461);
    AppendLe(fh, crc, 2);
    AppendSentinel(fh, kFileHeaderEnd);
    std::copy(fh.begin(), fh.end(), out.begin());
    return out;
}

} // namespace vendrix::cadengine::dwg
