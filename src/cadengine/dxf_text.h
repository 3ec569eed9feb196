// Text of DXF files up to AutoCAD 2004: the program's UTF-8 as Windows-1252 bytes, characters
// outside that code page as \U+XXXX escapes, control characters as blanks.
#pragma once

#include <string>

namespace vendrix::cadengine {

std::string Utf8ToDxfCp1252(const std::string& utf8);

} // namespace vendrix::cadengine
