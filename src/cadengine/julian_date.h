// Dates as drawing files keep them: the local time as a Julian day number and the milliseconds into
// that day. The DWG header stores the two numbers, DXF the day with its fraction.
#pragma once

#include <cstdint>

namespace vendrix::cadengine {

struct JulianDate {
    std::uint32_t day = 0;
    std::uint32_t milliseconds = 0;
    // The day with the time as its fraction, as DXF header dates are written.
    double Fractional() const { return day + milliseconds / 86400000.0; }
};

// The local time now.
JulianDate JulianDateNow();

} // namespace vendrix::cadengine
