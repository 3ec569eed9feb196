// Reader of our DWG files: file header and section locators (release 14 and 2000) or the 2004
// container, header variables, classes, object map and every object, back into a DwgDrawing.
// This file holds the sections and the bookkeeping around them; the objects are read by the
// parts declared in dwg_file_reader.h.
#include "dwg_file_reader.h"

#include "cadengine/dwg/checksums.h"
#include "cadengine/dwg/sections.h"

#include <cstring>
#include <stdexcept>

namespace vendrix::cadengine::dwg::testing {

namespace reading {

// Reads the version, then the sections in that release's layout, then tables and blocks, and
// finally turns header handles into names. Any Require failure or library exception ends the run
// with ok false and error set to the message. r_ keeps whatever had been filled in before that
// point.
ReadResult Reader::Run() {
    try {
        ReadVersion();
        if (!R2004())
            LocatedSections();
        else
            ContainerSections();
        // objects_ is ordered by handle, so rbegin is the highest handle read.
        Require(r_.handSeed > objects_.rbegin()->first, "HANDSEED not past the last handle");
        Tables();
        Blocks();
        // at() throws if the handle names no table record that Tables read, and the catch below
        // turns that into the error.
        r_.drawing.currentLayer = names_.at(hh_.clayer);
        r_.header.textStyle = names_.at(hh_.textStyle);
        r_.header.dimStyle = names_.at(hh_.dimStyle);
        r_.header.dimTextStyle = names_.at(hh_.dimTextStyle);
        // count() is checked before operator[], so a missing handle is not inserted as an empty
        // object.
        Require(objects_.count(hh_.namedObjects) && objects_[hh_.namedObjects].type == 42,
                "named object dictionary");
        r_.ok = true;
    } catch (const std::exception& e) {
        r_.ok = false;
        r_.error = e.what();
    }
    return r_;
}

void Reader::ReadVersion() {
    // The version is the first six bytes, and the fixed offsets read later in LocatedSections lie
    // within this minimum.
    Require(f_.size() >= 0x40, "file too short");
    std::string version(f_.begin(), f_.begin() + 6);
    if (version == "AC1014")
        v_ = DwgVersion::R14;
    else if (version == "AC1015")
        v_ = DwgVersion::R2000;
    else if (version == "AC1018")
        v_ = DwgVersion::R2004;
    else if (version == "AC1021")
        v_ = DwgVersion::R2007;
    else
        Require(false, "version " + version + " unknown to the reader");
    r_.version = v_;
}

void Reader::LocatedSections() {
    std::vector<std::uint8_t> header, classes;
    // The locator count sits at 0x15 and the 9-byte locators follow from 0x19: a number byte, then
    // a 32-bit offset and a 32-bit size. With 6 locators, end = 25 + 54 = 79, so the CRC sits at
    // 79–80, the sentinel at 81–96, and the first section is expected at 97.
    std::uint32_t records = Le32(&f_[0x15]);
    Require(records == (R2000() ? 6u : 5u), "section locator count");
    std::size_t end = 0x19 + 9 * records;
    Require(f_.size() >= end + 18, "file header past the end");
    static const std::uint16_t kXor[] = {0xA598, 0x8101, 0x3CC4, 0x8461};
    std::uint16_t crc = static_cast<std::uint16_t>(f_[end] | (f_[end + 1] << 8));
    // The CRC covers every byte before it. The XOR constant is picked by records − 3, so 5
    // locators use index 2 and 6 use index 3.
    Require((Crc8(0, f_.data(), end) ^ kXor[records - 3]) == crc, "file header CRC");
    ++r_.checksVerified;
    Require(std::memcmp(&f_[end + 2], kFileHeaderEnd, 16) == 0, "file header sentinel");
    std::size_t at[6] = {}, size[6] = {};
    for (std::uint32_t k = 0; k < records; ++k) {
        const std::uint8_t* rec = &f_[0x19 + 9 * k];
        Require(rec[0] == k, "section locator number");
        at[k] = Le32(rec + 1);
        size[k] = Le32(rec + 5);
        Require(at[k] + size[k] <= f_.size(), "section past the end of the file");
    }
    // Order matters: HeaderVariables sets the handles, dates and HANDSEED that Bookkeeping checks,
    // and Bookkeeping counts objects_, so it must follow ObjectMapAndObjects.
    Framed(&f_[at[0]], size[0], kHeaderStart, kHeaderEnd, header, "header variables");
    Framed(&f_[at[1]], size[1], kClassesStart, kClassesEnd, classes, "classes");
    HeaderVariables(header);
    Classes(classes);
    // Object offsets are taken from the start of the whole file.
    ObjectMapAndObjects(&f_[at[2]], size[2], f_.data(), f_.size());
    // Release 14 has no sixth section; the null pointer makes Bookkeeping stop after the template.
    Bookkeeping(&f_[at[3]], size[3], &f_[at[4]], size[4], R2000() ? &f_[at[5]] : nullptr, size[5]);
    // The 32-bit value at offset 16 of the object count section must point just past the classes.
    Require(Le32(&f_[at[3]] + 16) == at[1] + size[1], "objects start after the classes");
    // Every byte of the file belongs to exactly one section, in order.
    std::size_t expect = end + 18;
    // Only these boundaries are checked: sections 0 and 1 follow the file header back to back, 3
    // and 4 follow the object map, and the last one ends the file.
    for (std::uint32_t k : {0u, 1u}) {
        Require(at[k] == expect, "gap before section " + std::to_string(k));
        expect += size[k];
    }
    Require(at[3] == at[2] + size[2] && at[4] == at[3] + size[3], "gap between the last sections");
    Require((R2000() ? at[5] + size[5] : at[4] + size[4]) == f_.size(), "bytes after the last section");
}

void Reader::ContainerSections() {
    std::vector<std::uint8_t> header, classes;
    // The container readers verify their own checks and report the count, which is added here.
    R2004Sections s = R2007() ? ReadR2007Container(f_) : ReadR2004Container(f_);
    Require(s.error.empty(), s.error);
    r_.checksVerified += s.checksVerified;
    if (R2007()) {
        // Read again as the readers that decompress every page: the same sections, whole.
        const R2004Sections every = ReadR2007Container(f_, R2007Pages::EveryPageUnpacked);
        Require(every.error.empty(), "every page unpacked: " + every.error);
        for (const auto& [name, data] : every.sections)
            Require(s.sections.count(name) && s.sections.at(name) == data,
                    "every page unpacked: " + name + " differs");
        Require(every.sections.size() == 4, "every page unpacked: sections");
    }
    // Presence is required before operator[], which would otherwise insert an empty section.
    for (const char* name : {"AcDb:Header", "AcDb:Classes", "AcDb:Handles", "AcDb:AcDbObjects"})
        Require(s.sections.count(name), std::string("no section ") + name);
    const auto& h = s.sections["AcDb:Header"];
    const auto& c = s.sections["AcDb:Classes"];
    Framed(h.data(), h.size(), kHeaderStart, kHeaderEnd, header, "header variables");
    Framed(c.data(), c.size(), kClassesStart, kClassesEnd, classes, "classes");
    HeaderVariables(header);
    Classes(classes);
    const auto& m = s.sections["AcDb:Handles"];
    const auto& o = s.sections["AcDb:AcDbObjects"];
    // The objects section opens with a fixed 32-bit mark, and object offsets are taken from the
    // section's start.
    Require(o.size() >= 4 && Le32(o.data()) == 0x0DCA, "objects section mark");
    ObjectMapAndObjects(m.data(), m.size(), o.data(), o.size());
    for (const char* name : {"AcDb:ObjFreeSpace", "AcDb:Template", "AcDb:AuxHeader"})
        Require(s.sections.count(name), std::string("no section ") + name);
    const auto& fs = s.sections["AcDb:ObjFreeSpace"];
    const auto& tp = s.sections["AcDb:Template"];
    const auto& ax = s.sections["AcDb:AuxHeader"];
    Bookkeeping(fs.data(), fs.size(), tp.data(), tp.size(), ax.data(), ax.size());
}

// A framed section is a 16-byte start sentinel, a 32-bit size n, n data bytes, a 16-bit CRC and a
// 16-byte end sentinel, hence 38 bytes even for n = 0. With n = 100, the CRC sits at 120–121 and
// the end sentinel at 122–137. The CRC covers the size field and the data, and only the data is
// copied out.
void Reader::Framed(const std::uint8_t* start, std::size_t size, const std::uint8_t* sentinel,
                    const std::uint8_t* endSentinel, std::vector<std::uint8_t>& data, const std::string& what) {
    Require(size >= 38, what + ": too short");
    Require(std::memcmp(start, sentinel, 16) == 0, what + ": start sentinel");
    std::uint32_t n = Le32(start + 16);
    Require(20 + n + 2 + 16 <= size, what + ": size past the end");
    std::uint16_t crc = static_cast<std::uint16_t>(start[20 + n] | (start[21 + n] << 8));
    Require(Crc8(kCrcSeed, start + 16, 4 + n) == crc, what + ": CRC");
    ++r_.checksVerified;
    Require(std::memcmp(start + 22 + n, endSentinel, 16) == 0, what + ": end sentinel");
    data.assign(start + 20, start + 20 + n);
}

void Reader::Bookkeeping(const std::uint8_t* freeSpace, std::size_t freeSize, const std::uint8_t* tmpl,
                         std::size_t tmplSize, const std::uint8_t* aux, std::size_t auxSize) {
    // 53 bytes: four leading 32-bit values, then a count byte at 20, then four 8-byte limits from
    // 21 to 52.
    Require(freeSize == 53, "object count section size");
    Require(Le32(freeSpace) == 0 && Le32(freeSpace + 4) == objects_.size(), "object count");
    const DwgDate updated = r_.header.updated;
    Require(Le32(freeSpace + 8) == updated.day && Le32(freeSpace + 12) == updated.milliseconds,
            "object count section date");
    Require(freeSpace[20] == 4, "object count section: four limits");
    const std::uint32_t limits[] = {0x32, 0x64, 0x200, 0xFFFFFFFF};
    for (int k = 0; k < 4; ++k)
        Require(Le32(freeSpace + 21 + 8 * k) == limits[k] && Le32(freeSpace + 25 + 8 * k) == 0, "object count limits");
    Require(tmplSize == 4 && tmpl[0] == 0 && tmpl[1] == 0 && tmpl[2] == 1 && tmpl[3] == 0, "template: metric");
    if (!aux) return;
    const std::uint8_t intro[] = {0xFF, 0x77, 0x01};
    Require(auxSize == 123 && std::memcmp(aux, intro, 3) == 0, "auxiliary header");
    const std::uint16_t version = R2007() ? 27 : R2004() ? 25 : 23;
    for (std::size_t at : {3u, 23u, 27u})
        Require(static_cast<std::uint16_t>(aux[at] | (aux[at + 1] << 8)) == version, "auxiliary header version");
    Require(Le32(aux + 79) == r_.handSeed, "auxiliary header HANDSEED");
    // The rest: fixed values, a save count of one and the dates of the header variables.
    const std::uint8_t rest[] = {0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    Require(std::memcmp(aux + 5, rest, sizeof rest) == 0, "auxiliary header save counts");
    Require(Le32(aux + 63) == r_.header.created.day && Le32(aux + 67) == r_.header.created.milliseconds &&
                Le32(aux + 71) == updated.day && Le32(aux + 75) == updated.milliseconds,
            "auxiliary header dates");
    const std::uint16_t unknown[] = {5, 0x893, 5, 0x893, 0, 1};
    for (int k = 0; k < 6; ++k)
        Require(static_cast<std::uint16_t>(aux[31 + 2 * k] | (aux[32 + 2 * k] << 8)) == unknown[k], "auxiliary header");
    // Zero bytes are required at 43–62, 83–88, 91–102 and from 104 to the end, and a one at 89 and
    // 103.
    for (std::size_t k = 0; k < auxSize; ++k) {
        bool zero = (k >= 43 && k < 63) || (k >= 83 && k < 89) || (k >= 91 && k < 103) || (k >= 104);
        bool one = k == 89 || k == 103;
        if (zero || one) Require(aux[k] == (one ? 1 : 0), "auxiliary header byte " + std::to_string(k));
    }
    Require(aux[25] == 0 && aux[26] == 0 && aux[29] == 0 && aux[30] == 0 && aux[90] == 0, "auxiliary header");
}

// From 2007, the first 32-bit value is the bit where the data ends, and texts come from a string
// stream ending there. strings_ points at it only for the length of this function, because T reads
// through it.
void Reader::Classes(const std::vector<std::uint8_t>& data) {
    BitReader b(data.data(), data.size());
    const std::size_t end = R2007() ? b.RL() : data.size() * 8;
    std::size_t stringsEnd = 0;
    const std::size_t dataStop = R2007() ? StringStream(data.data(), data.size(), end, stringsEnd) : end;
    BitReader strings(data.data(), data.size(), dataStop);
    strings_ = &strings;
    std::uint16_t maxClass = 0;
    if (R2004()) {
        maxClass = b.BS();
        b.RC();
        b.RC();
        b.B();
    }
    // The loop stops when fewer than 10 bits remain before dataStop, when a read overruns, or,
    // from 2004, after the class numbered maxClass.
    while (dataStop - b.Position() >= 8 + 2 && b.Position() < dataStop) {
        std::uint16_t number = b.BS();
        if (b.Overrun()) break;
        // Classes must be numbered 500, 501, 502… in order. Of the three texts only the third is
        // kept, and the first two are read only to move past them.
        Require(number == 500 + r_.classes.size(), "classes: numbers out of order");
        b.BS();
        T(b);
        T(b);
        r_.classes.push_back(T(b));
        b.B();
        std::uint16_t id = b.BS();
        Require(id == 0x1F2 || id == 0x1F3, "classes: item class id");
        if (R2004())
            for (int k = 0; k < 5; ++k) b.BL();
        if (R2004() && number == maxClass) break;
    }
    Require(!b.Overrun() && !strings.Overrun(), "classes: read past the end");
    if (R2007()) {
        // From 2007, the data must stop exactly where the strings begin, the strings must stop
        // exactly at stringsEnd, and fewer than 8 bits may follow the stream.
        Require(b.Position() == dataStop && strings.Position() == stringsEnd, "classes: data and strings do not meet");
        Require(data.size() * 8 - end < 8, "classes: bits after the string stream");
    }
    // Cleared so any later text read outside a string stream fails T's check instead of using this
    // local reader.
    strings_ = nullptr;
}

} // namespace reading

// The Reader holds a reference to file, which lives for the whole call, and a fresh Reader means
// no state is carried between files.
ReadResult ReadDwg(const std::vector<std::uint8_t>& file) { return reading::Reader(file).Run(); }

} // namespace vendrix::cadengine::dwg::testing
