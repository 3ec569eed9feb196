// Names of the program's objects (database tables and columns, drawing layers, line types, styles)
// are one name whatever their letter case, as the database engine compares them.
#pragma once

#include <string>
#include <string_view>

namespace vendrix {

// The one letter-case rule of names: only A to Z and a to z change, whatever the user's locale (a
// Turkish "i" is still "I", and no byte of a multi-byte character is ever touched).
constexpr char MaiusculaAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char MinusculaAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// The one rule of digits and blanks in texts the program reads (labels, file names, SQL): 0 to 9, and
// the space, tab, line feed, vertical tab, form feed and carriage return, whatever the user's locale.
constexpr bool DigitoAscii(char c) { return c >= '0' && c <= '9'; }
constexpr bool EspacoAscii(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
std::string MaiusculasAscii(std::string_view s);
std::string MinusculasAscii(std::string_view s);

// Whether `a` and `b` are the same name: only the letters A to Z match their lower case, whatever the
// user's locale, so no byte of a multi-byte character ever matches another.
bool MesmoNome(std::string_view a, std::string_view b);

} // namespace vendrix
