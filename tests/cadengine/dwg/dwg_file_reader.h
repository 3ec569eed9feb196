// The test reader's parts: the state it keeps while reading a file and the steps it reads it in,
// shared by the files that hold those steps (sections, header variables, objects, tables,
// entities and blocks).
#pragma once

#include "dwg_reader.h"
#include "reader_support.h"

#include "cadengine/dwg/bit_stream.h"
#include "cadengine/dwg/text_encoding.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vendrix::cadengine::dwg::testing::reading {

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
std::size_t StringStream(const std::uint8_t* data, std::size_t size, std::size_t end, std::size_t& stringsEnd);

// Handles of interest in the header variables.
struct HeaderHandles {
    std::uint64_t blockControl = 0, layerControl = 0, styleControl = 0, lineTypeControl = 0, dimStyleControl = 0,
                  clayer = 0, modelSpace = 0, paperSpace = 0, namedObjects = 0, textStyle = 0, dimStyle = 0,
                  dimTextStyle = 0;
};

// Reads a whole file back into a ReadResult, failing at the first check that does not hold.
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

    // The sections, as the file header's locators (release 14 and 2000) or the container (2004 on)
    // give them; every section is read whole, in the order the later ones need.
    void ReadVersion();
    void LocatedSections();
    void ContainerSections();
    void Framed(const std::uint8_t* start, std::size_t size, const std::uint8_t* sentinel,
                const std::uint8_t* endSentinel, std::vector<std::uint8_t>& data, const std::string& what);
    void HeaderVariables(const std::vector<std::uint8_t>& data);
    // The parts of the header variables, in the order they are stored.
    void HeaderSettings(BitReader& b, BitReader& handles);
    void HeaderDatesAndCurrentStyles(BitReader& b, BitReader& handles);
    void HeaderUcs(BitReader& b, BitReader& handles, bool keepExtents);
    void HeaderTableControls(BitReader& b, BitReader& handles);
    void HeaderRenderSettings(BitReader& b, BitReader& handles); // 2007 on
    // The dimension variables as the header and the dimension style records both store them; the
    // header has its handles among them (`inlineHandles`), a record after its data.
    void DimensionVariables(BitReader& b, BitReader* inlineHandles, DwgDimStyle& s);
    void LeadingDimensionFlags(BitReader& b, BitReader* inlineHandles, DwgDimStyle& s); // release 13 and 14
    void DimensionSizes(BitReader& b, DwgDimStyle& s);
    void DimensionColoursAndUnits(BitReader& b, BitReader* inlineHandles, DwgDimStyle& s);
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

    // A block record as read, with the handles of its entities.
    struct BlockRec {
        std::uint64_t handle;
        std::string name;
        bool anonymous;
        Xy base;
        std::uint64_t first;
        std::vector<std::uint64_t> owned;
        std::uint64_t blockEntity, endBlock;
    };
    void Blocks();
    BlockRec BlockRecord(std::uint64_t handle);
    void CheckBlockAndEndBlock(const BlockRec& rec);

    DwgEntity Entity(std::uint64_t handle, std::uint64_t& next);
    // The shape of an entity, by its type, after its common data.
    DwgShape Shape(const RawObject& o, Parts& p);
    static Xy PlainXy(BitReader& b);
    static Xy XyOf3(BitReader& b);
    void Thickness(BitReader& b) const;
    void Extrusion(BitReader& b) const;
    DwgLine Line(BitReader& b);
    DwgLwPolyline LwPolyline(BitReader& b);
    DwgShape CircleOrArc(BitReader& b, std::uint16_t type);
    DwgText Text(Parts& p);
    DwgSolid Solid(BitReader& b);
    DwgHatch Hatch(Parts& p);
    DwgHatchLoop HatchLoop(Parts& p);
    DwgInsert Insert(Parts& p, std::uint16_t type);
    DwgDimension Dimension(Parts& p, const RawObject& o);
    std::vector<DwgEntity> BlockEntities(std::uint64_t record, std::uint64_t first, const std::vector<std::uint64_t>& owned);
    std::map<std::uint64_t, std::vector<DwgEntity>> anonymous_; // dimension graphics by block record
    std::map<std::uint64_t, std::string> blockNames_;
};

} // namespace vendrix::cadengine::dwg::testing::reading
