// Text order and equality of names in the database: case and accents are ignored ("José" sorts and
// compares with "jose"), as the program's lists have always ordered names.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace vendrix::db {

inline constexpr const char* NameCollation = "NOMES";
// The key a name is compared by: lower case, accents removed.
std::string FoldName(std::string_view utf8);
int CompareNames(std::string_view a, std::string_view b);
void RegisterNameCollation(sqlite3* db);

} // namespace vendrix::db
