/*
 * Helpers for tests that turn a UTC moment into LocalTime fields on a clock a fixed offset ahead
 * of UTC, and build a UTC moment from a date and time of day, so results do not depend on the
 * machine's zone.
 */
#include "fixed_zone.h"

namespace pelmora::test {

using namespace std::chrono;

LocalTime FixedZoneTime(system_clock::time_point time, minutes offset)
{
    // Sub-second parts are dropped before the shift; for example 10:00:00.7 UTC on 2024-05-01 with
    // a 120-minute offset gives 12:00:00 that day with offset 120.
    const auto shifted = floor<seconds>(time) + offset;
    const auto day = floor<days>(shifted);
    const year_month_day date(day);
    const hh_mm_ss clock(shifted - day);
    return LocalTime{static_cast<int>(date.year()),
                     static_cast<int>(static_cast<unsigned>(date.month())),
                     static_cast<int>(static_cast<unsigned>(date.day())),
                     static_cast<int>(clock.hours().count()),
                     static_cast<int>(clock.minutes().count()),
                     static_cast<int>(clock.seconds().count()),
                     static_cast<int>(offset.count())};
}

system_clock::time_point Utc(year_month_day date, seconds timeOfDay)
{
    return sys_days(date) + timeOfDay;
}

} // namespace pelmora::test
