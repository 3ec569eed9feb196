// Where a bar gauge of the catalogue is in use: the calculations and the defaults name gauges by
// their diameter, so a gauge they name must keep it.
#pragma once

#include <string>

namespace vendrix::db {
class Database;
}

namespace vendrix {

// The refusal text (two lines) when a calculation or the defaults use the diameter `bitola`; empty
// when no one does. A tie-rod use is told before a bar or stirrup use, a calculation before the defaults.
std::string UsoBitola(db::Database& banco, double bitola);

} // namespace vendrix
