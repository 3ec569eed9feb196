// Reader of our DWG files: file header and section locators (release 14 and 2000) or the 2004
// container, header variables, classes, object map and every object, back into a DwgDrawing.
#include "dwg_reader.h"
#include "reader_support.h"

#include "base/nomes.h"
#include "cadengine/dwg/bit_stream.h"
#include "cadengine/dwg/checksums.h"
#include "cadengine/dwg/sections.h"
#include "cadengine/dwg/text_encoding.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace vendrix::cadengine::dwg::testing {

namespace {

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<std::uint32_t>(p[3]) << 24);
}

const int kLineWeights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50,
                            53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// One object of the stream: its type, own handle, a reader at its data and one at its handles.
struct RawObject {
    std::uint16_t type = 0;
    std::uint64_t handle = 0;
    std::vector<std::uint8_t> bytes;
    std::size_t dataEnd = 0; // bit where the handles start
    std::size_t dataStop = 0;    // where the data proper ends (2007: the string stream starts)
    std::size_t stringsEnd = 0;  // 2007: where the string stream ends
};

// 2007 on: the string stream ends before its size (one or two shorts) and a flag bit at `end`.
// Returns where the stream starts (`end - 1` when there is none) and sets `stringsEnd`.
std::size_t StringStream(const std::uint8_t* data, std::size_t size, std::size_t end, std::size_t& stringsEnd) {
    Require(end >= 1 && end <= size * 8, "string stream: end past the data");
    BitReader b(data, size, end - 1);
    stringsEnd = end - 1;
    if (!b.B()) return end - 1;
    Require(end >= 17, "string stream: no size");
    b.Seek(end - 17);
    std::size_t bits = b.RS();
    stringsEnd = end - 17;
    if (bits & 0x8000) {
        Require(end >= 33, "string stream: no high size");
        b.Seek(end - 33);
        bits = (bits & 0x7FFF) | (static_cast<std::size_t>(b.RS()) << 15);
        stringsEnd = end - 33;
    }
    Require(bits > 0 && bits <= stringsEnd, "string stream: size");
    return stringsEnd - bits;
}

// Handles of interest in the header variables.
struct HeaderHandles {
    std::uint64_t blockControl = 0, layerControl = 0, styleControl = 0, lineTypeControl = 0, dimStyleControl = 0,
                  clayer = 0, modelSpace = 0, paperSpace = 0, namedObjects = 0, textStyle = 0, dimStyle = 0,
                  dimTextStyle = 0;
};

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& file) : f_(file) {}
    ReadResult Run();

private:
    const std::vector<std::uint8_t>& f_;
    ReadResult r_;
    DwgVersion v_ = DwgVersion::R2000;
    HeaderHandles hh_;
    std::map<std::uint64_t, RawObject> objects_;
    std::map<std::uint64_t, std::string> names_; // table records by handle

    bool R2000() const { return AtLeast(v_, DwgVersion::R2000); }
    bool R2004() const { return AtLeast(v_, DwgVersion::R2004); }
    bool R2007() const { return AtLeast(v_, DwgVersion::R2007); }

    // 2007 on, texts come from the string stream of the object or section being read.
    BitReader* strings_ = nullptr;
    std::string T(BitReader& b) {
        if (!R2007()) return Cp1252ToUtf8(b.TV());
        Require(strings_ != nullptr, "text outside a string stream");
        return Utf16ToUtf8(strings_->TU());
    }
    int Cmc(BitReader& b) {
        int index = static_cast<std::int16_t>(b.BS());
        if (R2004()) {
            b.BL();
            std::uint8_t flags = b.RC();
            if (flags & 1) T(b);
            if (flags & 2) T(b);
        }
        return index;
    }

    // Entity colour: a plain index up to 2000; from 2004 a BS whose high bits say what follows.
    int EntityColor(BitReader& b) {
        std::uint16_t raw = b.BS();
        if (!R2004()) return static_cast<std::int16_t>(raw);
        if (raw & 0x8000) b.BL();
        if (raw & 0x2000) b.BL();
        return raw & 0x1FF;
    }

    void Framed(const std::uint8_t* start, std::size_t size, const std::uint8_t* sentinel,
                const std::uint8_t* endSentinel, std::vector<std::uint8_t>& data, const std::string& what);
    void HeaderVariables(const std::vector<std::uint8_t>& data);
    // The dimension variables as the header and the dimension style records both store them; the
    // header has its handles among them (`inlineHandles`), a record after its data.
    void DimensionVariables(BitReader& b, BitReader* inlineHandles, DwgDimStyle& s);
    // Object count and measurement sections, and the auxiliary header (2000 on); their bytes
    // carry no CRC, so every field is checked against what the rest of the file says.
    void Bookkeeping(const std::uint8_t* freeSpace, std::size_t freeSize, const std::uint8_t* tmpl,
                     std::size_t tmplSize, const std::uint8_t* aux, std::size_t auxSize);
    void Classes(const std::vector<std::uint8_t>& data);
    void ObjectMapAndObjects(const std::uint8_t* map, std::size_t mapSize, const std::uint8_t* base,
                             std::size_t baseSize);
    RawObject& Object(std::uint64_t handle, std::uint16_t expectedType);
    bool IsEntityType(std::uint16_t type) const;

    // Readers positioned after the common data; check that both ran exactly to their ends.
    struct Parts {
        BitReader data;
        BitReader handles;
        std::uint64_t owner = 0;
        std::size_t recordStart = 0; // table records: where their fields (the name and flags) start
    };
    BitReader objectStrings_{nullptr, 0}; // of the object open
    Parts OpenObject(RawObject& o);
    void CloseObject(const RawObject& o, const Parts& p);
    std::vector<std::uint64_t> ControlEntries(std::uint64_t control, std::uint16_t type, int extra);
    void TableCommon(Parts& p, std::string& name);
    // Each record of a table in turn: its common fields, then its own (`fields` reads them); from
    // then on the record is known by its name.
    template <class Fields>
    void TableRecords(std::uint64_t control, std::uint16_t controlType, std::uint16_t recordType, int extra,
                      Fields fields);

    // The data every entity opens with, the BLOCK and ENDBLK of a block record as well.
    struct EntityHead {
        int entMode = 0;
        int color = 0;
        double lineTypeScale = 1;
        int lineTypeFlags = 0; // 0 by layer, 1 by block, 2 continuous, 3 the one in `lineType`
        int materialFlags = 0;
        std::uint64_t layer = 0, lineType = 0;
        std::uint64_t next = 0; // up to 2000 entities are chained
    };
    EntityHead ReadEntityHead(Parts& p);

    void Tables();
    void Blocks();
    DwgEntity Entity(std::uint64_t handle, std::uint64_t& next);
    std::vector<DwgEntity> BlockEntities(std::uint64_t record, std::uint64_t first, const std::vector<std::uint64_t>& owned);
    std::map<std::uint64_t, std::vector<DwgEntity>> anonymous_; // dimension graphics by block record
    std::map<std::uint64_t, std::string> blockNames_;
};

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

void Reader::HeaderVariables(const std::vector<std::uint8_t>& data) {
    BitReader b(data.data(), data.size());
    // 2007 on: the size in bits up to the handles, then data, string stream, handles.
    const std::size_t end = R2007() ? b.RL() : 0;
    std::size_t stringsEnd = 0;
    const std::size_t dataStop = R2007() ? StringStream(data.data(), data.size(), end, stringsEnd) : 0;
    BitReader strings(data.data(), data.size(), dataStop), hs(data.data(), data.size(), end);
    strings_ = &strings;
    BitReader& handles = R2007() ? hs : b;
    for (int k = 0; k < 4; ++k) b.BD();
    for (int k = 0; k < 4; ++k) T(b);
    b.BL();
    b.BL();
    const bool r14 = !R2000();
    if (r14) b.BS();
    if (!R2004()) handles.H();
    b.B();
    b.B();
    if (r14) b.B();
    for (int k = 0; k < 7; ++k) b.B();
    if (r14) b.B();
    if (R2004()) b.B();
    for (int k = 0; k < 4; ++k) b.B();
    if (r14) {
        b.B();
        b.B();
    }
    b.B();
    b.B();
    if (r14) b.B();
    for (int k = 0; k < 3; ++k) b.B();
    if (r14) b.B();
    b.B();
    b.B();
    b.BS();
    if (r14) b.BS();
    for (int k = 0; k < 5; ++k) b.BS();
    if (r14) b.BS();
    b.BS();
    if (r14) b.BS();
    b.BS();
    if (r14) b.BS();
    if (R2004()) {
        b.BL();
        b.BL();
        b.BL();
    }
    for (int k = 0; k < 19; ++k) b.BS();
    r_.drawing.lineTypeScale = b.BD();
    r_.drawing.textHeight = b.BD();
    for (int k = 0; k < 19; ++k) b.BD();
    T(b); // MENUNAME
    // TDCREATE, TDUPDATE: Julian day and milliseconds.
    r_.header.created.day = b.BL();
    r_.header.created.milliseconds = b.BL();
    r_.header.updated.day = b.BL();
    r_.header.updated.milliseconds = b.BL();
    if (R2004()) {
        b.BL();
        b.BL();
        b.BL();
    }
    for (int k = 0; k < 4; ++k) b.BL();
    Cmc(b);
    HandleRef seed = b.H(); // in the data, also in 2007
    r_.handSeed = seed.value;
    hh_.clayer = handles.H().value;
    hh_.textStyle = handles.H().value;
    handles.H(); // CELTYPE
    if (R2007()) handles.H(); // CMATERIAL
    hh_.dimStyle = handles.H().value;
    handles.H(); // CMLSTYLE
    if (R2000()) b.BD();
    auto ucs = [&](bool keepExtents) {
        b.BD3();
        Point3 lo = b.BD3();
        Point3 hi = b.BD3();
        if (keepExtents) {
            r_.drawing.extMin = {lo.x, lo.y};
            r_.drawing.extMax = {hi.x, hi.y};
        }
        b.RD();
        b.RD();
        b.RD();
        b.RD();
        b.BD();
        b.BD3();
        b.BD3();
        b.BD3();
        handles.H();
        if (R2000()) {
            handles.H();
            b.BS();
            handles.H();
            for (int k = 0; k < 6; ++k) b.BD3();
        }
    };
    ucs(false);
    ucs(true);
    DimensionVariables(b, &handles, r_.header.dim);
    hh_.blockControl = handles.H().value;
    hh_.layerControl = handles.H().value;
    hh_.styleControl = handles.H().value;
    hh_.lineTypeControl = handles.H().value;
    handles.H();
    handles.H();
    handles.H();
    handles.H();
    hh_.dimStyleControl = handles.H().value;
    if (!R2004()) handles.H();
    handles.H();
    handles.H();
    hh_.namedObjects = handles.H().value;
    if (R2000()) {
        b.BS();
        b.BS();
        T(b);
        T(b);
        handles.H();
        handles.H();
        handles.H();
    }
    if (R2004()) {
        handles.H();
        handles.H();
    }
    if (R2007()) handles.H(); // visual styles
    if (R2000()) {
        b.BL();
        b.BS();
        std::uint16_t psType = b.BS();
        if (psType == 3) handles.H();
        T(b);
        T(b);
    }
    if (R2004()) {
        for (int k = 0; k < 6; ++k) b.RC();
        b.BS();
        b.BS();
        b.RC();
        b.RC();
        T(b);
    }
    hh_.paperSpace = handles.H().value;
    hh_.modelSpace = handles.H().value;
    handles.H();
    handles.H();
    handles.H();
    if (R2007()) { // camera, lofting, sun and shadow settings
        b.B();
        b.BL();
        b.BL();
        for (int k = 0; k < 6; ++k) b.BD();
        b.RC();
        b.RC();
        for (int k = 0; k < 6; ++k) b.BD();
        b.BS();
        b.RC();
        for (int k = 0; k < 3; ++k) b.BD();
        b.BL();
        for (int k = 0; k < 4; ++k) b.RC();
        b.B();
        Cmc(b);
        for (int k = 0; k < 3; ++k) handles.H();
        b.RC();
        b.BD();
    }
    for (int k = 0; k < 4; ++k) b.BS();
    Require(!b.Overrun() && !handles.Overrun() && !strings.Overrun(), "header variables: read past the end");
    if (R2007()) {
        Require(b.Position() == dataStop, "header variables: data ends at " + std::to_string(b.Position()) +
                                              ", the string stream starts at " + std::to_string(dataStop));
        Require(strings.Position() == stringsEnd, "header variables: string stream not read to its end");
    }
    Require(data.size() * 8 - handles.Position() < 8,
            "header variables: " + std::to_string(data.size() * 8 - handles.Position()) + " bits left over");
    strings_ = nullptr;
}

// The dimension variables in the order the published DWG description gives for each release:
// release 13 and 14 open with flags and short counts that 2000 moved further on.
void Reader::DimensionVariables(BitReader& b, BitReader* inlineHandles, DwgDimStyle& s) {
    const bool r13to14 = !R2000();
    if (R2000()) {
        T(b); // DIMPOST
        T(b); // DIMAPOST
    }
    if (r13to14) {
        b.B(); // DIMTOL
        b.B(); // DIMLIM
        s.textInside = b.B();  // DIMTIH
        s.textOutside = b.B(); // DIMTOH
        b.B(); // DIMSE1
        b.B(); // DIMSE2
        b.B(); // DIMALT
        b.B(); // DIMTOFL
        b.B(); // DIMSAH
        b.B(); // DIMTIX
        b.B(); // DIMSOXD
        b.RC(); // DIMALTD
        s.zeroSuppression = b.RC(); // DIMZIN
        b.B();  // DIMSD1
        b.B();  // DIMSD2
        b.RC(); // DIMTOLJ
        b.RC(); // DIMJUST
        b.RC(); // DIMFIT
        b.B();  // DIMUPT
        b.RC(); // DIMTZIN
        b.RC(); // DIMALTZ
        b.RC(); // DIMALTTZ
        s.textVertical = b.RC(); // DIMTAD
        b.BS(); // DIMUNIT
        b.BS(); // DIMAUNIT
        s.decimals = b.BS(); // DIMDEC
        b.BS(); // DIMTDEC
        b.BS(); // DIMALTU
        b.BS(); // DIMALTTD
        if (inlineHandles) hh_.dimTextStyle = inlineHandles->H().value; // DIMTXSTY
    }
    b.BD();                 // DIMSCALE
    s.arrowSize = b.BD();   // DIMASZ
    s.extOffset = b.BD();   // DIMEXO
    b.BD();                 // DIMDLI
    s.extBeyond = b.BD();   // DIMEXE
    s.round = b.BD();       // DIMRND
    b.BD();                 // DIMDLE
    b.BD();                 // DIMTP
    b.BD();                 // DIMTM
    if (R2007()) {
        b.BD(); // DIMFXL
        b.BD(); // DIMJOGANG
        b.BS(); // DIMTFILL
        Cmc(b); // DIMTFILLCLR
    }
    if (R2000()) {
        b.B(); // DIMTOL
        b.B(); // DIMLIM
        s.textInside = b.B();  // DIMTIH
        s.textOutside = b.B(); // DIMTOH
        b.B(); // DIMSE1
        b.B(); // DIMSE2
        s.textVertical = b.BS();           // DIMTAD
        s.zeroSuppression = b.BS();        // DIMZIN
        s.angularZeroSuppression = b.BS(); // DIMAZIN
    }
    if (R2007()) b.BS(); // DIMARCSYM
    s.textHeight = b.BD(); // DIMTXT
    b.BD();                // DIMCEN
    s.tickSize = b.BD();   // DIMTSZ
    b.BD();                // DIMALTF
    b.BD();                // DIMLFAC
    b.BD();                // DIMTVP
    b.BD();                // DIMTFAC
    s.textGap = b.BD();    // DIMGAP
    if (r13to14) {
        T(b); // DIMPOST
        T(b); // DIMAPOST
        T(b); // DIMBLK
        T(b); // DIMBLK1
        T(b); // DIMBLK2
    } else {
        b.BD(); // DIMALTRND
        b.B();  // DIMALT
        b.BS(); // DIMALTD
        b.B();  // DIMTOFL
        b.B();  // DIMSAH
        b.B();  // DIMTIX
        b.B();  // DIMSOXD
    }
    s.dimLineColor = Cmc(b); // DIMCLRD
    s.extLineColor = Cmc(b); // DIMCLRE
    s.textColor = Cmc(b);    // DIMCLRT
    if (R2000()) {
        s.angularDecimals = b.BS(); // DIMADEC
        s.decimals = b.BS();        // DIMDEC
        b.BS();                     // DIMTDEC
        b.BS();                     // DIMALTU
        b.BS();                     // DIMALTTD
        b.BS();                     // DIMAUNIT
        b.BS();                     // DIMFRAC
        b.BS();                     // DIMLUNIT
        s.decimalSeparator = static_cast<char>(b.BS()); // DIMDSEP
        b.BS();                     // DIMTMOVE
        b.BS();                     // DIMJUST
        b.B();                      // DIMSD1
        b.B();                      // DIMSD2
        b.BS();                     // DIMTOLJ
        b.BS();                     // DIMTZIN
        b.BS();                     // DIMALTZ
        b.BS();                     // DIMALTTZ
        b.B();                      // DIMUPT
        b.BS();                     // DIMATFIT
    }
    if (R2007()) b.B(); // DIMFXLON
    if (R2000() && inlineHandles) {
        hh_.dimTextStyle = inlineHandles->H().value; // DIMTXSTY
        inlineHandles->H();                          // DIMLDRBLK
        inlineHandles->H();                          // DIMBLK
        inlineHandles->H();                          // DIMBLK1
        inlineHandles->H();                          // DIMBLK2
        if (R2007()) {
            inlineHandles->H(); // DIMLTYPE
            inlineHandles->H(); // DIMLTEX1
            inlineHandles->H(); // DIMLTEX2
        }
    }
    if (R2000()) {
        b.BS(); // DIMLWD
        b.BS(); // DIMLWE
    }
}

void Reader::Bookkeeping(const std::uint8_t* freeSpace, std::size_t freeSize, const std::uint8_t* tmpl,
                         std::size_t tmplSize, const std::uint8_t* aux, std::size_t auxSize) {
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
    for (std::size_t k = 0; k < auxSize; ++k) {
        bool zero = (k >= 43 && k < 63) || (k >= 83 && k < 89) || (k >= 91 && k < 103) || (k >= 104);
        bool one = k == 89 || k == 103;
        if (zero || one) Require(aux[k] == (one ? 1 : 0), "auxiliary header byte " + std::to_string(k));
    }
    Require(aux[25] == 0 && aux[26] == 0 && aux[29] == 0 && aux[30] == 0 && aux[90] == 0, "auxiliary header");
}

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
    while (dataStop - b.Position() >= 8 + 2 && b.Position() < dataStop) {
        std::uint16_t number = b.BS();
        if (b.Overrun()) break;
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
        Require(b.Position() == dataStop && strings.Position() == stringsEnd, "classes: data and strings do not meet");
        Require(data.size() * 8 - end < 8, "classes: bits after the string stream");
    }
    strings_ = nullptr;
}

bool Reader::IsEntityType(std::uint16_t type) const {
    if (type >= 500) {
        std::size_t i = type - 500u;
        return i < r_.classes.size() && (r_.classes[i] == "LWPOLYLINE" || r_.classes[i] == "HATCH");
    }
    return (type >= 1 && type <= 41) || type == 44 || type == 45 || type == 46 || type == 47 || type == 77 ||
           type == 78;
}

void Reader::ObjectMapAndObjects(const std::uint8_t* map, std::size_t mapSize, const std::uint8_t* base,
                                 std::size_t baseSize) {
    std::size_t pos = 0;
    for (;;) {
        Require(pos + 2 <= mapSize, "object map: past the end");
        std::size_t size = (static_cast<std::size_t>(map[pos]) << 8) | map[pos + 1];
        Require(size >= 2 && size <= 2032 && pos + size + 2 <= mapSize, "object map: chunk size");
        std::uint16_t crc = static_cast<std::uint16_t>((map[pos + size] << 8) | map[pos + size + 1]);
        Require(Crc8(kCrcSeed, map + pos, size) == crc, "object map: CRC");
        ++r_.checksVerified;
        if (size == 2) break;
        std::size_t p = pos + 2;
        std::uint64_t handle = 0;
        std::int64_t offset = 0;
        while (p < pos + size) {
            handle += static_cast<std::uint64_t>(ReadModularChar(map, pos + size, p, false));
            offset += ReadModularChar(map, pos + size, p, true);
            Require(offset >= 0 && static_cast<std::size_t>(offset) < baseSize, "object map: offset");
            std::size_t at = static_cast<std::size_t>(offset);
            std::uint32_t n = ReadModularShort(base, baseSize, at);
            Require(at + n + 2 <= baseSize, "object: size past the end");
            std::uint16_t ocrc = static_cast<std::uint16_t>(base[at + n] | (base[at + n + 1] << 8));
            std::size_t from = static_cast<std::size_t>(offset);
            Require(Crc8(kCrcSeed, base + from, at - from + n) == ocrc, "object CRC at handle " + std::to_string(handle));
            ++r_.checksVerified;
            RawObject o;
            o.bytes.assign(base + at, base + at + n);
            BitReader b(o.bytes.data(), o.bytes.size());
            o.type = b.BS();
            std::uint32_t bitsize = 0;
            if (R2000()) bitsize = b.RL();
            HandleRef own = b.H();
            Require(own.code == 0 && own.value == handle, "object map and object disagree on handle " +
                                                               std::to_string(handle));
            o.handle = handle;
            o.dataEnd = bitsize;
            Require(!objects_.count(handle), "handle twice in the map");
            r_.objectTypes[handle] = o.type;
            objects_[handle] = std::move(o);
        }
        pos += size + 2;
    }
}

Reader::Parts Reader::OpenObject(RawObject& o) {
    Parts p{BitReader(o.bytes.data(), o.bytes.size()), BitReader(o.bytes.data(), o.bytes.size())};
    BitReader& b = p.data;
    b.BS();
    if (R2000()) b.RL();
    b.H();
    for (std::uint16_t eed = b.BS(); eed != 0; eed = b.BS()) {
        b.H();
        for (std::uint16_t k = 0; k < eed; ++k) b.RC();
    }
    bool entity = IsEntityType(o.type);
    if (entity) Require(!b.B(), "entity with preview graphics");
    if (!R2000()) o.dataEnd = b.RL();
    p.handles.Seek(o.dataEnd);
    o.dataStop = o.dataEnd;
    if (R2007()) o.dataStop = StringStream(o.bytes.data(), o.bytes.size(), o.dataEnd, o.stringsEnd);
    objectStrings_ = BitReader(o.bytes.data(), o.bytes.size(), o.dataStop);
    strings_ = &objectStrings_;
    if (!entity) {
        std::uint32_t reactors = b.BL();
        bool noXdic = R2004() ? b.B() : false;
        p.owner = p.handles.H().value;
        for (std::uint32_t k = 0; k < reactors; ++k) p.handles.H();
        if (!noXdic) p.handles.H();
    }
    return p;
}

void Reader::CloseObject(const RawObject& o, const Parts& p) {
    std::string id = " (handle " + std::to_string(o.handle) + ", type " + std::to_string(o.type) + ")";
    Require(!p.data.Overrun() && !p.handles.Overrun(), "object read past its end" + id);
    Require(p.data.Position() == o.dataStop, "object data ends at bit " + std::to_string(p.data.Position()) +
                                                 ", its size says " + std::to_string(o.dataStop) + id);
    if (R2007()) Require(objectStrings_.Position() == o.stringsEnd && !objectStrings_.Overrun(),
                         "string stream not read to its end" + id);
    Require(o.bytes.size() * 8 - p.handles.Position() < 8, "handles left over" + id);
}

RawObject& Reader::Object(std::uint64_t handle, std::uint16_t expectedType) {
    auto it = objects_.find(handle);
    Require(it != objects_.end(), "no object with handle " + std::to_string(handle));
    if (expectedType) Require(it->second.type == expectedType, "object " + std::to_string(handle) + " of type " +
                                                                   std::to_string(it->second.type));
    return it->second;
}

void Reader::TableCommon(Parts& p, std::string& name) {
    name = T(p.data);
    if (!R2007()) p.data.B();
    p.data.BS(); // 2007 keeps only the external reference index
    if (!R2007()) p.data.B();
    p.handles.H(); // external reference block
}

std::vector<std::uint64_t> Reader::ControlEntries(std::uint64_t control, std::uint16_t type, int extra) {
    RawObject& o = Object(control, type);
    Parts p = OpenObject(o);
    std::uint32_t n = p.data.BL();
    if (type == 68 && R2000()) p.data.RC();
    std::vector<std::uint64_t> entries;
    for (std::uint32_t k = 0; k < n + static_cast<std::uint32_t>(extra); ++k) entries.push_back(p.handles.H().value);
    CloseObject(o, p);
    return entries;
}

template <class Fields>
void Reader::TableRecords(std::uint64_t control, std::uint16_t controlType, std::uint16_t recordType, int extra,
                          Fields fields) {
    for (std::uint64_t h : ControlEntries(control, controlType, extra)) {
        RawObject& o = Object(h, recordType);
        Parts p = OpenObject(o);
        p.recordStart = p.data.Position();
        std::string name;
        TableCommon(p, name);
        fields(p, name);
        CloseObject(o, p);
        names_[h] = name;
    }
}

void Reader::Tables() {
    DwgDrawing& d = r_.drawing;
    // Line types first: layers name theirs.
    TableRecords(hh_.lineTypeControl, 56, 57, 2, [&](Parts& p, const std::string& name) {
        DwgLineType lt;
        lt.name = name;
        lt.description = T(p.data);
        p.data.BD();
        p.data.RC();
        int n = p.data.RC();
        for (int k = 0; k < n; ++k) {
            lt.dashes.push_back(p.data.BD());
            p.data.BS();
            p.data.RD();
            p.data.RD();
            p.data.BD();
            p.data.BD();
            p.data.BS();
        }
        if (!R2007())
            for (int k = 0; k < 256; ++k) p.data.RC();
        for (int k = 0; k < n; ++k) p.handles.H();
        Require(p.owner == hh_.lineTypeControl, "line type owner");
        const std::string u = MaiusculasAscii(lt.name);
        if (u != "BYLAYER" && u != "BYBLOCK" && u != "CONTINUOUS") d.lineTypes.push_back(lt);
    });
    TableRecords(hh_.layerControl, 50, 51, 0, [&](Parts& p, const std::string& name) {
        DwgLayer l;
        l.name = name;
        if (R2000()) {
            std::uint16_t flags = p.data.BS();
            l.off = flags & 2;
            l.locked = flags & 8;
            int lw = (flags >> 5) & 31;
            l.lineWeight = lw < 24 ? kLineWeights[lw] : -3;
        } else {
            p.data.B();
            l.off = p.data.B();
            p.data.B();
            l.locked = p.data.B();
            l.lineWeight = -3;
        }
        int color = Cmc(p.data);
        Require(l.off == (color < 0), "layer " + l.name + ": off flag and colour sign disagree");
        l.color = std::abs(color);
        if (R2000()) p.handles.H(); // plot style
        if (R2007()) p.handles.H(); // material
        l.lineType = names_.at(p.handles.H().value);
        d.layers.push_back(l);
    });
    TableRecords(hh_.styleControl, 52, 53, 0, [&](Parts& p, const std::string& name) {
        DwgTextStyle s;
        s.name = name;
        if (R2007()) {
            // Some readers take a 2007 text style for the layout of earlier versions (a flag, the
            // external reference index and a flag before the style's own) and refuse every table
            // when that reading runs past the record; it has to end inside, whatever it makes of
            // the bits.
            BitReader older = p.data;
            older.Seek(p.recordStart);
            auto number = [&older] { if (older.BB() == 0) older.RD(); };
            older.B();
            older.BS();
            for (int k = 0; k < 3; ++k) older.B();
            for (int k = 0; k < 3; ++k) number();
            older.RC();
            number();
            Require(!older.Overrun(), "text style " + name + " read in the earlier layout runs past its end");
        }
        p.data.B();
        p.data.B();
        s.height = p.data.BD();
        s.widthFactor = p.data.BD();
        s.oblique = p.data.BD();
        p.data.RC();
        p.data.BD();
        s.font = T(p.data);
        T(p.data);
        d.textStyles.push_back(s);
    });
    TableRecords(hh_.dimStyleControl, 68, 69, 0, [&](Parts& p, const std::string& name) {
        BitReader& b = p.data;
        DwgDimStyle s;
        s.name = name;
        DimensionVariables(b, nullptr, s);
        b.B(); // unknown
        s.textStyle = names_.at(p.handles.H().value); // DIMTXSTY
        if (R2000())
            for (int k = 0; k < (R2007() ? 7 : 4); ++k) p.handles.H(); // arrow blocks, line types
        d.dimStyles.push_back(s);
    });
}

Reader::EntityHead Reader::ReadEntityHead(Parts& p) {
    BitReader& b = p.data;
    BitReader& h = p.handles;
    EntityHead e;
    e.entMode = static_cast<int>(b.BB());
    std::uint32_t reactors = b.BL();
    bool noXdic = R2004() ? b.B() : false;
    bool byLayerLt = !R2000() ? b.B() : false;
    if (!R2004()) Require(!b.B(), "entity links assumed");
    e.color = EntityColor(b);
    e.lineTypeScale = b.BD();
    if (R2000()) {
        e.lineTypeFlags = static_cast<int>(b.BB());
        Require(b.BB() == 0, "plot style not by layer");
        if (R2007()) {
            e.materialFlags = static_cast<int>(b.BB());
            b.RC(); // shadows
        }
        b.BS();
        b.RC();
    } else {
        b.BS();
        e.lineTypeFlags = byLayerLt ? 0 : 3;
    }
    if (e.entMode == 0) p.owner = h.H().value;
    for (std::uint32_t k = 0; k < reactors; ++k) h.H();
    if (!noXdic) h.H();
    if (!R2000()) {
        e.layer = h.H().value;
        if (e.lineTypeFlags == 3) e.lineType = h.H().value;
    }
    if (!R2004()) {
        h.H();
        e.next = h.H().value;
    }
    if (R2000()) {
        e.layer = h.H().value;
        if (e.lineTypeFlags == 3) e.lineType = h.H().value;
        if (e.materialFlags == 3) h.H();
    }
    return e;
}

DwgEntity Reader::Entity(std::uint64_t handle, std::uint64_t& next) {
    RawObject& o = Object(handle, 0);
    Require(IsEntityType(o.type), "object " + std::to_string(handle) + " in a block is not an entity");
    Parts p = OpenObject(o);
    BitReader& b = p.data;
    BitReader& h = p.handles;
    DwgEntity e;
    const EntityHead head = ReadEntityHead(p);
    e.common.color = head.color;
    e.common.lineTypeScale = head.lineTypeScale;
    e.common.layer = names_.at(head.layer);
    next = head.next;
    const int ltFlags = head.lineTypeFlags;
    e.common.lineType =
        ltFlags == 0 ? "ByLayer" : ltFlags == 1 ? "ByBlock" : ltFlags == 2 ? "Continuous" : names_.at(head.lineType);

    std::string cls = o.type >= 500 ? r_.classes.at(o.type - 500u) : "";
    auto xy = [&b]() { Xy q; q.x = b.RD(); q.y = b.RD(); return q; };
    auto xy3 = [&b]() { Point3 q = b.BD3(); return Xy{q.x, q.y}; };
    auto thickness = [&]() { R2000() ? b.BT() : b.BD(); };
    auto extrusion = [&]() { R2000() ? b.BE() : b.BD3(); };

    if (o.type == 19) {
        DwgLine l;
        if (R2000()) {
            Require(b.B(), "line with z");
            l.p1.x = b.RD();
            l.p2.x = b.DD(l.p1.x);
            l.p1.y = b.RD();
            l.p2.y = b.DD(l.p1.y);
        } else {
            l.p1 = xy3();
            l.p2 = xy3();
        }
        thickness();
        extrusion();
        e.shape = l;
    } else if (o.type == 77 || cls == "LWPOLYLINE") {
        DwgLwPolyline pl;
        std::uint16_t flags = b.BS();
        if (flags & 4) pl.width = b.BD();
        if (flags & 8) b.BD();
        if (flags & 2) b.BD();
        if (flags & 1) b.BD3();
        std::uint32_t n = b.BL();
        std::uint32_t nb = (flags & 16) ? b.BL() : 0;
        std::uint32_t nw = (flags & 32) ? b.BL() : 0;
        pl.closed = flags & 512;
        for (std::uint32_t k = 0; k < n; ++k) {
            if (k == 0 || !R2000()) {
                pl.points.push_back(xy());
            } else {
                Xy q;
                q.x = b.DD(pl.points.back().x);
                q.y = b.DD(pl.points.back().y);
                pl.points.push_back(q);
            }
        }
        for (std::uint32_t k = 0; k < nb; ++k) pl.bulges.push_back(b.BD());
        for (std::uint32_t k = 0; k < nw; ++k) {
            b.BD();
            b.BD();
        }
        e.shape = pl;
    } else if (o.type == 18 || o.type == 17) {
        Xy c = xy3();
        double r = b.BD();
        thickness();
        extrusion();
        if (o.type == 18) {
            e.shape = DwgCircle{c, r};
        } else {
            DwgArc a{c, r};
            a.startAngle = b.BD();
            a.endAngle = b.BD();
            e.shape = a;
        }
    } else if (o.type == 1) {
        // The text entity as the published DWG description gives it for each release.
        DwgText t;
        if (R2000()) {
            const std::uint8_t flags = b.RC();            // data flags: which fields are left out
            if (!(flags & 0x01)) b.RD();                   // elevation
            t.position = xy();                             // insertion point
            t.alignPoint = t.position;
            if (!(flags & 0x02)) {                         // alignment point, as defaults on the insertion
                t.alignPoint.x = b.DD(t.position.x);
                t.alignPoint.y = b.DD(t.position.y);
            }
            b.BE();                                        // extrusion
            b.BT();                                        // thickness
            if (!(flags & 0x04)) t.oblique = b.RD();       // oblique angle
            if (!(flags & 0x08)) t.rotation = b.RD();      // rotation
            t.height = b.RD();                             // height
            if (!(flags & 0x10)) t.widthFactor = b.RD();   // width factor
            t.text = T(b);                                 // text value
            if (!(flags & 0x20)) b.BS();                   // generation
            if (!(flags & 0x40)) t.hAlign = b.BS();        // horizontal alignment
            if (!(flags & 0x80)) t.vAlign = b.BS();        // vertical alignment
        } else {
            b.BD();                 // elevation
            t.position = xy();      // insertion point
            t.alignPoint = xy();    // alignment point
            b.BD3();                // extrusion
            b.BD();                 // thickness
            t.oblique = b.BD();     // oblique angle
            t.rotation = b.BD();    // rotation
            t.height = b.BD();      // height
            t.widthFactor = b.BD(); // width factor
            t.text = T(b);          // text value
            b.BS();                 // generation
            t.hAlign = b.BS();      // horizontal alignment
            t.vAlign = b.BS();      // vertical alignment
        }
        if (t.hAlign == 0 && t.vAlign == 0) t.alignPoint = {};
        t.style = names_.at(h.H().value);
        e.shape = t;
    } else if (o.type == 31) {
        DwgSolid s;
        thickness();
        b.BD();
        for (auto& c : s.corners) c = xy();
        extrusion();
        e.shape = s;
    } else if (o.type == 78 || cls == "HATCH") {
        DwgHatch ht;
        if (R2004()) {
            b.BL();
            b.BL();
            b.BD();
            b.BD();
            b.BL();
            b.BD();
            std::uint32_t colours = b.BL();
            Require(colours == 0, "gradient colours");
            T(b);
        }
        b.BD();
        b.BD3();
        Require(T(b) == "SOLID", "hatch pattern");
        Require(b.B(), "hatch not solid");
        b.B();
        std::uint32_t paths = b.BL();
        for (std::uint32_t k = 0; k < paths; ++k) {
            DwgHatchLoop loop;
            std::uint32_t flag = b.BL();
            if (flag & 2) {
                bool bulges = b.B();
                b.B();
                std::uint32_t n = b.BL();
                for (std::uint32_t i = 0; i < n; ++i) {
                    loop.points.push_back(xy());
                    if (bulges) b.BD();
                }
            } else {
                std::uint32_t segs = b.BL();
                Require(segs == 1, "hatch edge path of one circle");
                Require(b.RC() == 2, "hatch edge is an arc");
                loop.isCircle = true;
                loop.centre = xy();
                loop.radius = b.BD();
                b.BD();
                b.BD();
                b.B();
            }
            std::uint32_t bound = b.BL();
            for (std::uint32_t i = 0; i < bound; ++i) h.H();
            ht.loops.push_back(loop);
        }
        b.BS();
        b.BS();
        std::uint32_t seeds = b.BL();
        for (std::uint32_t i = 0; i < seeds; ++i) xy();
        e.shape = ht;
    } else if (o.type == 7 || o.type == 8) {
        DwgInsert in;
        in.position = xy3();
        if (R2000()) {
            unsigned sf = b.BB();
            if (sf == 3) {
                in.scale = 1.0;
            } else if (sf == 2) {
                in.scale = b.RD();
            } else if (sf == 1) {
                in.scale = 1.0;
                b.DD(1.0);
                b.DD(1.0);
            } else {
                double sx = b.RD();
                in.scale = b.DD(sx);
                b.DD(sx);
                in.flipX = sx < 0;
            }
        } else {
            Point3 s = b.BD3();
            in.scale = s.y;
            in.flipX = s.x < 0;
        }
        in.rotation = b.BD();
        b.BD3();
        Require(!b.B(), "insert with attributes");
        if (o.type == 8) {
            in.columns = b.BS();
            in.rows = b.BS();
            in.columnSpacing = b.BD();
            in.rowSpacing = b.BD();
        }
        in.block = blockNames_.at(h.H().value);
        e.shape = in;
    } else if (o.type == 21 || o.type == 22 || o.type == 24) {
        // Common dimension data, as the published DWG description gives it.
        DwgDimension dm;
        b.BD3();             // extrusion
        dm.textPoint = xy(); // text middle
        b.BD();              // elevation
        b.RC();              // flags
        dm.text = T(b);      // user text
        b.BD();              // text rotation
        b.BD();              // horizontal direction
        b.BD3();             // insertion scale
        b.BD();              // insertion rotation
        if (R2000()) {
            b.BS();                  // attachment point
            b.BS();                  // line spacing style
            b.BD();                  // line spacing factor
            dm.measurement = b.BD(); // actual measurement
        }
        if (R2007()) {
            b.B(); // unknown
            b.B(); // flip arrow 1
            b.B(); // flip arrow 2
        }
        xy(); // 12: insertion point of the block
        r_.dimensionTypes[handle] = o.type;
        if (o.type == 24) {
            // Two-line angular: 16 (on the arc), 13 and 14 (first line), 15 and 10 (second line).
            dm.kind = DwgDimKind::Angular2Line;
            dm.defPoint = xy();
            Xy line1a = xy3(), line1b = xy3(), line2a = xy3(), line2b = xy3();
            Require(line1a.x == line2a.x && line1a.y == line2a.y, "angular dimension: the lines start apart");
            dm.vertex = line1a;
            dm.ext1 = line1b;
            dm.ext2 = line2b;
            (void)line2a;
        } else {
            dm.kind = o.type == 21 ? DwgDimKind::Rotated : DwgDimKind::Aligned;
            dm.ext1 = xy3();
            dm.ext2 = xy3();
            dm.defPoint = xy3();
            b.BD();
            if (o.type == 21) dm.rotation = b.BD();
        }
        dm.style = names_.at(h.H().value);
        std::uint64_t block = h.H().value;
        Require(anonymous_.count(block), "dimension block is not an anonymous block");
        dm.graphics = anonymous_.at(block);
        e.shape = dm;
    } else {
        Require(false, "entity type " + std::to_string(o.type) + " unknown to the reader");
    }
    CloseObject(o, p);
    return e;
}

std::vector<DwgEntity> Reader::BlockEntities(std::uint64_t record, std::uint64_t first,
                                             const std::vector<std::uint64_t>& owned) {
    std::vector<DwgEntity> out;
    if (R2004()) {
        for (std::uint64_t h : owned) {
            std::uint64_t next = 0;
            out.push_back(Entity(h, next));
            (void)record;
        }
        return out;
    }
    std::uint64_t h = first;
    int guard = 0;
    while (h != 0) {
        Require(++guard < 1000000, "entity chain loops");
        std::uint64_t next = 0;
        out.push_back(Entity(h, next));
        h = next;
    }
    return out;
}

void Reader::Blocks() {
    struct Rec {
        std::uint64_t handle;
        std::string name;
        bool anonymous;
        Xy base;
        std::uint64_t first;
        std::vector<std::uint64_t> owned;
        std::uint64_t blockEntity, endBlock;
    };
    std::vector<std::uint64_t> handles = ControlEntries(hh_.blockControl, 48, 2);
    std::vector<Rec> recs;
    for (std::uint64_t h : handles) {
        RawObject& o = Object(h, 49);
        Parts p = OpenObject(o);
        BitReader& b = p.data;
        Rec rec{};
        rec.handle = h;
        // The block record as the published DWG description lays it out for each release.
        BlockRecordFields fields;
        TableCommon(p, rec.name); // name, 64-flag (to 2004), external reference index, dependence (to 2004)
        fields.name = rec.name;
        rec.anonymous = fields.anonymous = b.B(); // anonymous
        b.B();                                    // has attributes
        const bool isXref = b.B();                // is an external reference
        const bool overlaid = b.B();              // external reference overlaid
        if (R2000()) b.B();                       // loaded
        std::uint32_t ownedCount = R2004() ? b.BL() : 0;
        Point3 base = b.BD3();
        rec.base = {base.x, base.y};
        T(b); // external reference path
        if (R2000()) {
            // Insert count: non-zero bytes up to a zero; then description and preview.
            while (b.RC() != 0) ++fields.insertCount;
            fields.description = T(b);
            fields.previewSize = b.BL();
            for (std::uint32_t k = 0; k < fields.previewSize; ++k) b.RC();
        }
        if (R2007()) {
            b.BS(); // insert units
            b.B();  // explodable
            b.RC(); // block scaling
        }
        rec.blockEntity = p.handles.H().value;
        if (!R2004()) {
            if (!isXref && !overlaid) {
                rec.first = p.handles.H().value;
                p.handles.H(); // last entity
            }
        } else {
            for (std::uint32_t k = 0; k < ownedCount; ++k) rec.owned.push_back(p.handles.H().value);
        }
        rec.endBlock = p.handles.H().value;
        if (R2000()) {
            for (int k = 0; k < fields.insertCount; ++k) p.handles.H();
            p.handles.H(); // layout
        }
        r_.blockRecords.push_back(fields);
        CloseObject(o, p);
        Require(p.owner == hh_.blockControl, "block record owner");
        blockNames_[h] = rec.name;
        recs.push_back(rec);
    }
    Require(recs.size() >= 2 && recs[recs.size() - 2].handle == hh_.modelSpace &&
                recs.back().handle == hh_.paperSpace,
            "block control: model and paper space");
    // BLOCK and ENDBLK of every record.
    for (const Rec& rec : recs) {
        for (std::uint64_t h : {rec.blockEntity, rec.endBlock}) {
            RawObject& o = Object(h, h == rec.blockEntity ? 4 : 5);
            Parts p = OpenObject(o);
            const EntityHead head = ReadEntityHead(p);
            Require(head.entMode == 0, "block entity outside its block");
            if (R2007()) Require(head.materialFlags == 0, "block entity material");
            Require(p.owner == rec.handle, "block entity owner");
            if (h == rec.blockEntity) Require(T(p.data) == rec.name, "block entity name");
            CloseObject(o, p);
        }
    }
    // Anonymous blocks first: dimensions refer to them.
    for (const Rec& rec : recs)
        if (rec.anonymous) anonymous_[rec.handle] = BlockEntities(rec.handle, rec.first, rec.owned);
    for (const Rec& rec : recs) {
        if (rec.anonymous) continue;
        std::vector<DwgEntity> ents = BlockEntities(rec.handle, rec.first, rec.owned);
        if (rec.handle == hh_.modelSpace) {
            r_.drawing.entities = std::move(ents);
        } else if (rec.handle == hh_.paperSpace) {
            Require(ents.empty(), "entities in paper space");
        } else {
            r_.drawing.blocks.push_back(DwgBlock{rec.name, rec.base, std::move(ents)});
        }
    }
}

ReadResult Reader::Run() {
    try {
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

        std::vector<std::uint8_t> header, classes;
        if (!R2004()) {
            std::uint32_t records = Le32(&f_[0x15]);
            Require(records == (R2000() ? 6u : 5u), "section locator count");
            std::size_t end = 0x19 + 9 * records;
            Require(f_.size() >= end + 18, "file header past the end");
            static const std::uint16_t kXor[] = {0xA598, 0x8101, 0x3CC4, 0x8461};
            std::uint16_t crc = static_cast<std::uint16_t>(f_[end] | (f_[end + 1] << 8));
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
            Framed(&f_[at[0]], size[0], kHeaderStart, kHeaderEnd, header, "header variables");
            Framed(&f_[at[1]], size[1], kClassesStart, kClassesEnd, classes, "classes");
            HeaderVariables(header);
            Classes(classes);
            ObjectMapAndObjects(&f_[at[2]], size[2], f_.data(), f_.size());
            Bookkeeping(&f_[at[3]], size[3], &f_[at[4]], size[4], R2000() ? &f_[at[5]] : nullptr, size[5]);
            Require(Le32(&f_[at[3]] + 16) == at[1] + size[1], "objects start after the classes");
            // Every byte of the file belongs to exactly one section, in order.
            std::size_t expect = end + 18;
            for (std::uint32_t k : {0u, 1u}) {
                Require(at[k] == expect, "gap before section " + std::to_string(k));
                expect += size[k];
            }
            Require(at[3] == at[2] + size[2] && at[4] == at[3] + size[3], "gap between the last sections");
            Require((R2000() ? at[5] + size[5] : at[4] + size[4]) == f_.size(), "bytes after the last section");
        } else {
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
            Require(o.size() >= 4 && Le32(o.data()) == 0x0DCA, "objects section mark");
            ObjectMapAndObjects(m.data(), m.size(), o.data(), o.size());
            for (const char* name : {"AcDb:ObjFreeSpace", "AcDb:Template", "AcDb:AuxHeader"})
                Require(s.sections.count(name), std::string("no section ") + name);
            const auto& fs = s.sections["AcDb:ObjFreeSpace"];
            const auto& tp = s.sections["AcDb:Template"];
            const auto& ax = s.sections["AcDb:AuxHeader"];
            Bookkeeping(fs.data(), fs.size(), tp.data(), tp.size(), ax.data(), ax.size());
        }
        Require(r_.handSeed > objects_.rbegin()->first, "HANDSEED not past the last handle");
        Tables();
        Blocks();
        r_.drawing.currentLayer = names_.at(hh_.clayer);
        r_.header.textStyle = names_.at(hh_.textStyle);
        r_.header.dimStyle = names_.at(hh_.dimStyle);
        r_.header.dimTextStyle = names_.at(hh_.dimTextStyle);
        Require(objects_.count(hh_.namedObjects) && objects_[hh_.namedObjects].type == 42,
                "named object dictionary");
        r_.ok = true;
    } catch (const std::exception& e) {
        r_.ok = false;
        r_.error = e.what();
    }
    return r_;
}

} // namespace

ReadResult ReadDwg(const std::vector<std::uint8_t>& file) { return Reader(file).Run(); }

} // namespace vendrix::cadengine::dwg::testing
