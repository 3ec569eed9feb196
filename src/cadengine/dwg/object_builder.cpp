// Framing of one DWG object.
#include "cadengine/dwg/object_builder.h"

#include "cadengine/dwg/checksums.h"
#include "cadengine/dwg/r2007_streams.h"
#include "cadengine/dwg/text_encoding.h"

namespace vendrix::cadengine::dwg {

ObjectBuilder::ObjectBuilder(DwgVersion version, std::uint16_t type, std::uint64_t handle)
    : version_(version), type_(type) {
    head_.H(0, handle);
    head_.BS(0); // no extended data
}

// The reactor count goes in the data and the owner and reactors in the handle references, all with
// code 4. From 2004 a data bit replaces the null extension dictionary handle that earlier versions
// write with code 3.
void ObjectBuilder::BeginObject(std::uint64_t owner, const std::vector<std::uint64_t>& reactors) {
    body_.BL(static_cast<std::uint32_t>(reactors.size()));
    if (AtLeast(DwgVersion::R2004)) body_.B(true); // no extension dictionary
    handles_.H(4, owner);
    for (auto r : reactors) handles_.H(4, r);
    if (!AtLeast(DwgVersion::R2004)) handles_.H(3, 0);
}

// The preview bit goes into head_ after the own handle and the extended data count, so it must
// follow the constructor and come before Finish.
void ObjectBuilder::BeginEntity(const EntityHeader& e) {
    head_.B(false); // no preview graphics
    BitWriter& d = body_;
    d.BB(static_cast<unsigned>(e.entMode));
    d.BL(0); // reactors
    if (AtLeast(DwgVersion::R2004)) d.B(true);
    // Before 2000 this bit is set only for ByLayer. A line type handle then follows only for flags
    // other than 0, where from 2000 it follows only for flag 3.
    if (!AtLeast(DwgVersion::R2000)) d.B(e.lineTypeFlags == 0);
    if (!AtLeast(DwgVersion::R2004)) d.B(false); // neighbours written below
    d.BS(static_cast<std::uint16_t>(e.color));
    d.BD(e.lineTypeScale);
    if (AtLeast(DwgVersion::R2000)) {
        d.BB(static_cast<unsigned>(e.lineTypeFlags));
        d.BB(0);  // plot style by layer
        if (AtLeast(DwgVersion::R2007)) {
            d.BB(0); // material by layer
            d.RC(0); // shadows cast and received
        }
        d.BS(0);  // visible
        d.RC(29); // line weight by layer
    } else {
        d.BS(0);
    }

    BitWriter& h = handles_;
    // Only entities in a block (entMode 0) carry an owner handle.
    if (e.entMode == 0) h.H(4, e.owner);
    if (!AtLeast(DwgVersion::R2004)) h.H(3, 0); // extension dictionary
    if (!AtLeast(DwgVersion::R2000)) {
        h.H(5, e.layer);
        if (e.lineTypeFlags != 0) h.H(5, e.lineType);
    }
    if (!AtLeast(DwgVersion::R2004)) {
        h.H(4, e.prev);
        h.H(4, e.next);
    }
    if (AtLeast(DwgVersion::R2000)) {
        h.H(5, e.layer);
        if (e.lineTypeFlags == 3) h.H(5, e.lineType);
    }
}

void ObjectBuilder::Text(const std::string& utf8) {
    if (AtLeast(DwgVersion::R2007))
        strings_.TU(Utf8ToUtf16(utf8));
    else
        body_.TV(Utf8ToCp1252(utf8));
}

void WriteColor(BitWriter& w, DwgVersion v, int index) {
    w.BS(static_cast<std::uint16_t>(index));
    if (dwg::AtLeast(v, DwgVersion::R2004)) {
        // The top byte picks the method: 0xC0 for 256, 0xC1 for 0, else 0xC3. For example, index 7
        // gives BL 0xC3000007.
        std::uint32_t method = index == 256 ? 0xC0u : index == 0 ? 0xC1u : 0xC3u;
        w.BL((method << 24) | static_cast<std::uint32_t>(index & 0xFF));
        w.RC(0); // no colour or book name
    }
}

std::vector<std::uint8_t> ObjectBuilder::Finish() const {
    BitWriter obj;
    obj.BS(type_);
    std::size_t sizePos = 0;
    // From 2000 the bit size sits before the own handle, and before 2000 after it.
    if (AtLeast(DwgVersion::R2000)) {
        sizePos = obj.BitCount();
        obj.RL(0);
    }
    obj.Append(head_);
    if (!AtLeast(DwgVersion::R2000)) {
        sizePos = obj.BitCount();
        obj.RL(0);
    }
    obj.Append(body_);
    if (AtLeast(DwgVersion::R2007)) AppendStringStream(obj, strings_);
    // The stored value is the bit count up to here: type, size field, head, data and strings, but
    // not the handle references appended next.
    obj.PatchRL(sizePos, static_cast<std::uint32_t>(obj.BitCount()));
    obj.Append(handles_);

    std::vector<std::uint8_t> out;
    const auto& bytes = obj.Data();
    out.reserve(bytes.size() + 6);
    AppendModularShort(out, static_cast<std::uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
    // The CRC covers the modular-short size as well as the object bytes, and is stored low byte
    // first.
    std::uint16_t crc = Crc8(kCrcSeed, out.data(), out.size());
    out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    out.push_back(static_cast<std::uint8_t>(crc >> 8));
    return out;
}

} // namespace vendrix::cadengine::dwg
