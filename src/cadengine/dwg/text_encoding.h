// Text for DWG files: the program's UTF-8 in the 8-bit code page the files declare (Windows-1252)
// up to 2004, UTF-16 from 2007 on.
#pragma once

#include <string>

namespace vendrix::cadengine::dwg {

// Characters outside the code page become \U+XXXX escapes, and are read back from them.
std::string Utf8ToCp1252(const std::string& utf8);
std::string Cp1252ToUtf8(const std::string& cp1252);
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& utf16);

} // namespace vendrix::cadengine::dwg
