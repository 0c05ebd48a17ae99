#pragma once

#include <chrono>

namespace pelmora {

// A moment as the user's clock and calendar show it.
struct LocalTime {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
    int hour = 0;  // 0 to 23
    int minute = 0;
    int second = 0;
    // How far the local time runs ahead of UTC at that moment, daylight
    // saving included: +120 in Central European summer, -300 in New York's
    // winter.
    int utcOffsetMinutes = 0;

    bool SameDay(const LocalTime& other) const
    {
        return year == other.year && month == other.month && day == other.day;
    }
};

// The moment in the system's time zone (localtime_r and tm_gmtoff on Linux;
// _localtime64_s and the difference to _mkgmtime64 on Windows), to the
// second.
LocalTime LocalTimeOf(std::chrono::system_clock::time_point time);

} // namespace pelmora
