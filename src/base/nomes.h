// Names of the program's objects (database tables and columns, drawing layers, line types, styles)
// are one name whatever their letter case, as the database engine compares them.
#pragma once

#include <string_view>

namespace vendrix {

// Whether `a` and `b` are the same name: only the letters A to Z match their lower case, whatever the
// user's locale, so no byte of a multi-byte character ever matches another.
bool MesmoNome(std::string_view a, std::string_view b);

} // namespace vendrix
