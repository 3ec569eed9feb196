// String streams of 2007 objects and sections.
#include "cadengine/dwg/r2007_streams.h"

namespace vendrix::cadengine::dwg {

void AppendStringStream(BitWriter& data, const BitWriter& strings) {
    const std::size_t bits = strings.BitCount();
    if (bits == 0) {
        data.B(false);
        return;
    }
    data.Append(strings);
    if (bits >= 0x8000) {
        data.RS(static_cast<std::uint16_t>(bits >> 15));
        data.RS(static_cast<std::uint16_t>(0x8000 | (bits & 0x7FFF)));
    } else {
        data.RS(static_cast<std::uint16_t>(bits));
    }
    data.B(true);
}

BitWriter SectionStreams(const BitWriter& data, const BitWriter& strings, const BitWriter& handles) {
    BitWriter out;
    out.RL(0);
    out.Append(data);
    AppendStringStream(out, strings);
    out.PatchRL(0, static_cast<std::uint32_t>(out.BitCount()));
    out.Append(handles);
    return out;
}

} // namespace vendrix::cadengine::dwg
