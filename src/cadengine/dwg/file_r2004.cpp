// 2004 files: not yet written.
#include "cadengine/dwg/file_layouts.h"

namespace vendrix::cadengine::dwg {

std::vector<std::uint8_t> LayoutR2004(const ObjectPlan&, const DwgDrawing&, const ObjectList&) { return {}; }

} // namespace vendrix::cadengine::dwg
