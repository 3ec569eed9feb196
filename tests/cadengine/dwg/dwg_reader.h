// A DWG reader for the tests: reads the files our writer makes back into the neutral drawing
// description, checking every CRC and checksum, every sentinel and the bit size of every object.
#pragma once

#include "cadengine/dwg/dwg_drawing.h"
#include "cadengine/dwg/dwg_version.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vendrix::cadengine::dwg::testing {

// Header variables the tests look at: the current styles, the dates, and the dimension variables
// other programs draw dimensions with.
struct HeaderValues {
    std::string textStyle, dimStyle, dimTextStyle;
    DwgDate created, updated;
    DwgDimStyle dim; // the dimension variables, by the fields of a dimension style
};

// The fields of a block record, as read.
struct BlockRecordFields {
    std::string name, description;
    bool anonymous = false;
    int insertCount = 0;        // 2000 on
    std::uint32_t previewSize = 0;
};

struct ReadResult {
    bool ok = false;
    std::string error;          // the first problem found
    DwgVersion version = DwgVersion::R2000;
    DwgDrawing drawing;
    int checksVerified = 0;     // CRCs and checksums that matched
    std::map<std::uint64_t, std::uint16_t> objectTypes; // every object of the map
    std::uint64_t handSeed = 0;
    std::vector<std::string> classes; // DXF names, in class-number order
    HeaderValues header;
    std::vector<BlockRecordFields> blockRecords; // in the order of the block control
    std::map<std::uint64_t, std::uint16_t> dimensionTypes; // object type of each dimension read
};

ReadResult ReadDwg(const std::vector<std::uint8_t>& file);

// The sections of a 2004 file, unpacked (used by ReadDwg and by tests of the container).
struct R2004Sections {
    std::string error;
    int checksVerified = 0;
    std::map<std::string, std::vector<std::uint8_t>> sections; // by name, e.g. "AcDb:Header"
};
R2004Sections ReadR2004Container(const std::vector<std::uint8_t>& file);

// How a reader of 2007 files tells a compressed page from one stored as it is.
enum class R2007Pages {
    AsTheirSizesSay,  // compressed when the packed size is below the size, else taken as it is
    EveryPageUnpacked // every page of the header, classes, object map and objects decompressed,
                      // and every system page: the sections those readers read
};

// The sections of a 2007 file, unpacked, with every Reed-Solomon code word, CRC, checksum and
// padding byte verified. Read every page unpacked, the file gives only the sections such readers
// read.
R2004Sections ReadR2007Container(const std::vector<std::uint8_t>& file,
                                 R2007Pages pages = R2007Pages::AsTheirSizesSay);
// Undoes the compression of 2007 pages; throws on a malformed stream.
std::vector<std::uint8_t> UnpackR2007(const std::uint8_t* data, std::size_t size, std::size_t expected);

// Undoes the LZ77 coding of 2004 pages; throws on a malformed stream.
std::vector<std::uint8_t> UnpackR2004(const std::uint8_t* data, std::size_t size, std::size_t expected);

} // namespace vendrix::cadengine::dwg::testing
