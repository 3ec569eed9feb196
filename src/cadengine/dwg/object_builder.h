// One object of the object stream being written: its type and handle, the data bits, the handle
// references after them, and the framing (size, bit size, CRC) each DWG version wants.
#pragma once

#include "cadengine/dwg/bit_stream.h"
#include "cadengine/dwg/dwg_version.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vendrix::cadengine::dwg {

// Where an entity sits and what it refers to.
struct EntityHeader {
    int entMode = 2;          // 0 in a block (owner written), 1 paper space, 2 model space
    std::uint64_t owner = 0;  // block record, entMode 0 only
    std::uint64_t prev = 0, next = 0; // neighbours in the owner's chain (up to 2000)
    std::uint64_t layer = 0;
    int lineTypeFlags = 0;    // 0 ByLayer, 1 ByBlock, 2 Continuous, 3 the handle below
    std::uint64_t lineType = 0;
    int color = 256;
    double lineTypeScale = 1.0;
};

// An indexed colour as table records, styles and header variables store it.
void WriteColor(BitWriter& w, DwgVersion v, int index);

class ObjectBuilder {
public:
    ObjectBuilder(DwgVersion version, std::uint16_t type, std::uint64_t handle);

    void BeginObject(std::uint64_t owner, const std::vector<std::uint64_t>& reactors = {});
    void BeginEntity(const EntityHeader& e);

    BitWriter& Data() { return body_; }
    BitWriter& Handles() { return handles_; }
    DwgVersion Version() const { return version_; }
    bool AtLeast(DwgVersion v) const { return dwg::AtLeast(version_, v); }

    // A text in the version's coding (UTF-8 in).
    void Text(const std::string& utf8);
    // An indexed colour in the coding of table records and styles.
    void Color(int index) { WriteColor(body_, version_, index); }

    // The object as it goes into the file: MS size, bytes, CRC.
    std::vector<std::uint8_t> Finish() const;

private:
    DwgVersion version_;
    std::uint16_t type_;
    BitWriter head_;    // own handle and extended data
    BitWriter body_;    // the rest of the data
    BitWriter strings_; // texts, 2007 on
    BitWriter handles_; // handle references
};

} // namespace vendrix::cadengine::dwg
