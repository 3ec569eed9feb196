// The 2004 container for the test reader: file header, page map, section map, pages.
#include "dwg_reader.h"

namespace vendrix::cadengine::dwg::testing {

R2004Sections ReadR2004Container(const std::vector<std::uint8_t>&) {
    R2004Sections s;
    s.error = "2004 container not read yet";
    return s;
}

} // namespace vendrix::cadengine::dwg::testing
