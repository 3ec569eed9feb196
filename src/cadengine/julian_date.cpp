/*
 * Reads the clock once and splits that instant into the local calendar date, numbered as days
 * since the Unix epoch plus the epoch's Julian day, and the milliseconds since local midnight.
 */
#include "cadengine/julian_date.h"

#include <chrono>
#include <ctime>

namespace vendrix::cadengine {

JulianDate JulianDateNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto date = year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                      day{static_cast<unsigned>(local.tm_mday)};
    // The sub-second part comes from the epoch count, because std::tm holds only whole seconds.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // 1970-01-01 is Julian day 2440588.
    return {static_cast<std::uint32_t>(2440588 + sys_days{date}.time_since_epoch().count()),
            static_cast<std::uint32_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 + millis)};
}

} // namespace vendrix::cadengine
