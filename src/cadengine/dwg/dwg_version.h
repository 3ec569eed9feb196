// The DWG versions the writer produces, numbered as the Save As of a drawing asks for them.
#pragma once

#include <string>

namespace vendrix::cadengine::dwg {

enum class DwgVersion : int { R14 = 6, R2000 = 7, R2004 = 8, R2007 = 9 };

inline bool AtLeast(DwgVersion v, DwgVersion min) { return static_cast<int>(v) >= static_cast<int>(min); }

// "AC1014" ... "AC1021".
std::string VersionString(DwgVersion v);

} // namespace vendrix::cadengine::dwg
