// The test reader's object stream: the object map, and opening and closing each object with the
// checks that its data, string stream and handles end where its sizes say.
#include "dwg_file_reader.h"

#include "cadengine/dwg/checksums.h"

namespace vendrix::cadengine::dwg::testing::reading {

// Locates a 2007 string stream that ends just before bit end. The bit at end - 1 says whether
// there are any strings. If not, data stops at end - 1. Otherwise a 16-bit size sits at end - 17.
// If that size has bit 15 set, another 16 bits at end - 33 give its high part. For example, 0x8005
// with a high part of 2 gives 5 | (2 << 15) = 65541 bits. The function returns the stream's start
// and sets stringsEnd to its end.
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

// Fixed entity types are 1 to 41, 44 to 47, 77 and 78. Class types count only when the class
// exists and is LWPOLYLINE or HATCH.
bool Reader::IsEntityType(std::uint16_t type) const {
    if (type >= 500) {
        std::size_t i = type - 500u;
        return i < r_.classes.size() && (r_.classes[i] == "LWPOLYLINE" || r_.classes[i] == "HATCH");
    }
    return (type >= 1 && type <= 41) || type == 44 || type == 45 || type == 46 || type == 47 || type == 77 ||
           type == 78;
}

// The map is a run of chunks. Each chunk has a big-endian size that counts its own two bytes,
// followed by a big-endian CRC over those size bytes. A chunk of size 2 ends the map. Within a
// chunk, handles and offsets are running sums of deltas that restart from 0. Each offset locates
// an object stored as a size, its bytes and a little-endian CRC. That CRC covers the size prefix
// too.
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
            // ReadModularShort moves at past the size prefix, so at - from is the prefix length
            // included in the CRC.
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
            // Before 2000 no bit size is stored here, so dataEnd stays 0 until OpenObject reads
            // it.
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

// Both readers share the object's bytes. The data reader re-reads the type, size and handle, then
// each extended-data block until a zero size. The handles reader starts at the data end. strings_
// is pointed at the single member objectStrings_, so opening another object replaces the current
// string reader. Non-entity objects read their reactors, dictionary and owner here. Entities read
// these in ReadEntityHead.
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
    // Before 2000 the handle stream offset is stored at this point rather than in the object
    // prefix.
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

// Requires exact ends: the data at dataStop, the 2007 strings at stringsEnd, and fewer than 8 bits
// of handles left, which is only byte padding.
void Reader::CloseObject(const RawObject& o, const Parts& p) {
    std::string id = " (handle " + std::to_string(o.handle) + ", type " + std::to_string(o.type) + ")";
    Require(!p.data.Overrun() && !p.handles.Overrun(), "object read past its end" + id);
    Require(p.data.Position() == o.dataStop, "object data ends at bit " + std::to_string(p.data.Position()) +
                                                 ", its size says " + std::to_string(o.dataStop) + id);
    if (R2007()) Require(objectStrings_.Position() == o.stringsEnd && !objectStrings_.Overrun(),
                         "string stream not read to its end" + id);
    Require(o.bytes.size() * 8 - p.handles.Position() < 8, "handles left over" + id);
}

// An expected type of 0 skips the type check, which Entity relies on to accept every entity type.
RawObject& Reader::Object(std::uint64_t handle, std::uint16_t expectedType) {
    auto it = objects_.find(handle);
    Require(it != objects_.end(), "no object with handle " + std::to_string(handle));
    if (expectedType) Require(it->second.type == expectedType, "object " + std::to_string(handle) + " of type " +
                                                                   std::to_string(it->second.type));
    return it->second;
}

} // namespace vendrix::cadengine::dwg::testing::reading
