// Entry points of the DWG writer.
#include "cadengine/dwg/dwg_writer.h"

#include "cadengine/dwg/file_layouts.h"
#include "cadengine/dwg/object_writers.h"
#include "cadengine/dwg/r2007.h"
#include "cadengine/file_save.h"

#include "base/erro.h"

#include <algorithm>

namespace vendrix::cadengine::dwg {

std::string VersionString(DwgVersion v) {
    switch (v) {
    case DwgVersion::R14: return "AC1014";
    case DwgVersion::R2000: return "AC1015";
    case DwgVersion::R2004: return "AC1018";
    case DwgVersion::R2007: return "AC1021";
    }
    return "";
}

bool WriteDwg(const DwgDrawing& d, DwgVersion version, std::vector<std::uint8_t>& out, std::string& error) {
    out.clear();
    ObjectPlan plan = MakeObjectPlan(d, version);
    ObjectList objects;
    WriteTableObjects(plan, objects);
    if (!WriteBlockObjects(plan, objects, error)) return false;
    std::sort(objects.begin(), objects.end(),
              [](const WrittenObject& a, const WrittenObject& b) { return a.handle < b.handle; });
    out = version == DwgVersion::R2007   ? LayoutR2007(plan, d, objects)
          : version == DwgVersion::R2004 ? LayoutR2004(plan, d, objects)
                                         : LayoutR2000(plan, d, objects);
    return true;
}

bool SaveDwgFile(const DwgDrawing& d, const std::string& path, int version, std::string& error) {
    if (version < 6 || version > 9) {
        error = "versão de DWG desconhecida: " + std::to_string(version);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!WriteDwg(d, static_cast<DwgVersion>(version), bytes, error)) return false;
    SaveDrawingFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    return true;
}

} // namespace vendrix::cadengine::dwg
