// Header variables, classes and object map sections.
#include "cadengine/dwg/sections.h"

#include "cadengine/dwg/bit_stream.h"
#include "cadengine/dwg/checksums.h"
#include "cadengine/dwg/header_variables.h"
#include "cadengine/dwg/r2007_streams.h"
#include "cadengine/dwg/text_encoding.h"

#include <algorithm>

namespace vendrix::cadengine::dwg {

const Sentinel kFileHeaderEnd = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                 0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};
const Sentinel kHeaderStart = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                               0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
const Sentinel kHeaderEnd = {0x30, 0x84, 0xE0, 0xDC, 0x02, 0x21, 0xC7, 0x56,
                             0xA0, 0x83, 0x97, 0x47, 0xB1, 0x92, 0xCC, 0xA0};
const Sentinel kClassesStart = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
const Sentinel kClassesEnd = {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A,
                              0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75};

void AppendSentinel(std::vector<std::uint8_t>& out, const Sentinel& s) { out.insert(out.end(), s, s + 16); }

void AppendLe(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

namespace {

// Sentinel, RL size, data, CRC of size and data, end sentinel.
std::vector<std::uint8_t> Framed(const Sentinel& start, const Sentinel& end, const BitWriter& data) {
    std::vector<std::uint8_t> out;
    AppendSentinel(out, start);
    std::size_t from = out.size();
    AppendLe(out, data.ByteCount(), 4);
    out.insert(out.end(), data.Data().begin(), data.Data().end());
    std::uint16_t crc = Crc8(kCrcSeed, out.data() + from, out.size() - from);
    AppendLe(out, crc, 2);
    AppendSentinel(out, end);
    return out;
}

} // namespace

std::vector<std::uint8_t> HeaderSection(const ObjectPlan& p, const DwgDrawing& d) {
    BitWriter w;
    WriteHeaderVariables(p, d, w);
    return Framed(kHeaderStart, kHeaderEnd, w);
}

std::vector<std::uint8_t> ClassesSection(const ObjectPlan& p) {
    const bool r2004 = AtLeast(p.version, DwgVersion::R2004);
    const bool r2007 = AtLeast(p.version, DwgVersion::R2007);
    BitWriter w, strings; // 2007 on, the texts go in a string stream
    auto text = [&](const std::string& utf8) { r2007 ? strings.TU(Utf8ToUtf16(utf8)) : w.TV(Utf8ToCp1252(utf8)); };
    if (r2004) {
        w.BS(static_cast<std::uint16_t>(500 + p.classes.size() - 1));
        w.RC(0);
        w.RC(0);
        w.B(true);
    }
    for (std::size_t i = 0; i < p.classes.size(); ++i) {
        const ClassPlan& c = p.classes[i];
        w.BS(static_cast<std::uint16_t>(500 + i));
        w.BS(static_cast<std::uint16_t>(c.proxyFlags));
        text(c.appName);
        text(c.cppName);
        text(c.dxfName);
        w.B(false);
        w.BS(c.isEntity ? 0x1F2 : 0x1F3);
        if (r2004) {
            w.BL(0); // instances
            w.BL(0); // version and maintenance release that made the class
            w.BL(0);
            w.BL(0);
            w.BL(0);
        }
    }
    return Framed(kClassesStart, kClassesEnd, r2007 ? SectionStreams(w, strings, BitWriter{}) : w);
}

std::vector<std::uint8_t> ObjFreeSpaceSection(std::size_t objectCount, std::size_t objectsAt, DwgDate saved) {
    std::vector<std::uint8_t> out;
    AppendLe(out, 0, 4);
    AppendLe(out, objectCount, 4);
    AppendLe(out, saved.day, 4); // TDUPDATE as in the header variables
    AppendLe(out, saved.milliseconds, 4);
    AppendLe(out, objectsAt, 4);
    out.push_back(4); // four 64-bit values follow
    for (std::uint32_t v : {0x32u, 0x64u, 0x200u, 0xFFFFFFFFu}) {
        AppendLe(out, v, 4);
        AppendLe(out, 0, 4);
    }
    return out;
}

std::vector<std::uint8_t> TemplateSection() {
    std::vector<std::uint8_t> out;
    AppendLe(out, 0, 2); // description length
    AppendLe(out, 1, 2); // MEASUREMENT: metric
    return out;
}

std::vector<std::uint8_t> AuxHeaderSection(const ObjectPlan& p) {
    const std::uint16_t version = p.version == DwgVersion::R14     ? 21
                                  : p.version == DwgVersion::R2000 ? 23
                                  : p.version == DwgVersion::R2004 ? 25
                                                                   : 27;
    std::vector<std::uint8_t> out{0xFF, 0x77, 0x01};
    AppendLe(out, version, 2);
    AppendLe(out, 0, 2);          // maintenance release
    AppendLe(out, 1, 4);          // saves
    AppendLe(out, 0xFFFFFFFF, 4);
    AppendLe(out, 1, 2);          // saves, low part
    AppendLe(out, 0, 2);          // saves past 0x7FFF
    AppendLe(out, 0, 4);
    for (int k = 0; k < 2; ++k) {
        AppendLe(out, version, 2);
        AppendLe(out, 0, 2);
    }
    for (std::uint16_t v : {0x0005, 0x0893, 0x0005, 0x0893, 0x0000, 0x0001}) AppendLe(out, v, 2);
    for (int k = 0; k < 5; ++k) AppendLe(out, 0, 4);
    for (int k = 0; k < 2; ++k) { // TDCREATE, TDUPDATE as in the header variables
        AppendLe(out, p.saved.day, 4);
        AppendLe(out, p.saved.milliseconds, 4);
    }
    AppendLe(out, p.nextHandle < 0x7FFFFFFF ? p.nextHandle : 0xFFFFFFFF, 4);
    AppendLe(out, 0, 4); // educational plot stamp
    AppendLe(out, 0, 2);
    AppendLe(out, 1, 2);
    for (int k = 0; k < 3; ++k) AppendLe(out, 0, 4);
    AppendLe(out, 1, 4);
    for (int k = 0; k < 4; ++k) AppendLe(out, 0, 4);
    return out;
}

std::vector<std::uint8_t> ObjectsSection(const ObjectList& objects, std::vector<std::pair<std::uint64_t, std::uint64_t>>& map) {
    std::vector<std::uint8_t> stream;
    AppendLe(stream, 0x0DCA, 4);
    map.clear();
    map.reserve(objects.size());
    for (const auto& o : objects) {
        map.push_back({o.handle, stream.size()});
        stream.insert(stream.end(), o.bytes.begin(), o.bytes.end());
    }
    std::sort(map.begin(), map.end());
    return stream;
}

std::vector<std::uint8_t> ObjectMap(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& entries) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    auto closeChunk = [&out](std::size_t start) {
        std::size_t size = out.size() - start;
        out[start] = static_cast<std::uint8_t>(size >> 8);
        out[start + 1] = static_cast<std::uint8_t>(size & 0xFF);
        std::uint16_t crc = Crc8(kCrcSeed, out.data() + start, size);
        out.push_back(static_cast<std::uint8_t>(crc >> 8));
        out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    };
    for (;;) {
        std::size_t start = out.size();
        out.push_back(0);
        out.push_back(0);
        std::uint64_t lastHandle = 0;
        std::int64_t lastOffset = 0;
        // Each chunk holds at most 2032 bytes with its size; every chunk restarts the deltas.
        while (i < entries.size() && out.size() - start < 2032 - 20) {
            AppendModularChar(out, static_cast<std::int64_t>(entries[i].first - lastHandle), false);
            AppendModularChar(out, static_cast<std::int64_t>(entries[i].second) - lastOffset, true);
            lastHandle = entries[i].first;
            lastOffset = static_cast<std::int64_t>(entries[i].second);
            ++i;
        }
        bool empty = out.size() - start == 2;
        closeChunk(start);
        if (empty) return out;
    }
}

} // namespace vendrix::cadengine::dwg
