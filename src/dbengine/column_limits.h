// What a column accepts, from its declared type: text of at most n characters (TEXT(n)), whole
// numbers of 16 bits (INTEGER) or 32 bits (LONG). A value that does not fit is refused before
// anything is written, as the program's engine always refused it.
#pragma once

#include "dbengine/value.h"

#include <string>

namespace vendrix::db {

struct ColumnLimit {
    enum class Kind { None, Text, Int16, Int32 };
    Kind kind = Kind::None;
    long long length = 0; // characters, for Text
};

// The limit of a column of declared type `type` (upper case); a counter column has none.
ColumnLimit LimitOfType(const std::string& type, bool counter);

// Raises 3163 for text longer than the column, 3349 for a number outside its range; the message
// names the column.
void CheckColumnLimit(const ColumnLimit& limit, const Value& v, const std::string& column);

} // namespace vendrix::db
