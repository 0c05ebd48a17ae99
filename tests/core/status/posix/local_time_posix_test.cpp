/*
 * Checks that LocalTimeOf splits a UTC time point into the calendar fields and UTC offset of the
 * zone the C library reads from TZ. Each case sets TZ for its own scope and has it reread with
 * tzset. The cases cover a day rollover in both directions, daylight saving on both sides of UTC,
 * a half-hour zone, and milliseconds that are dropped rather than rounded.
 */
#include "core/status/local_time.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <tuple>

#include "fixed_zone.h"
#include "support/scoped_env.h"

namespace pelmora {
namespace {

using namespace std::chrono;

TEST(LocalTimeOf, FieldsAndOffsetOfTheSystemsTimeZoneDaylightSavingIncluded)
{
    struct Case {
        const char* zone;
        system_clock::time_point time;
        LocalTime local;
    };
    // These are POSIX TZ strings with daylight-saving rules, so each zone gives a different offset
    // in January than in July.
    const char* const berlin = "CET-1CEST,M3.5.0,M10.5.0/3";
    const char* const newYork = "EST5EDT,M3.2.0,M11.1.0";
    const std::array cases{
        Case{berlin, test::Utc(2024y / January / 15, 12h), {2024, 1, 15, 13, 0, 0, 60}},
        Case{berlin, test::Utc(2024y / July / 15, 22h + 30min + 5s), {2024, 7, 16, 0, 30, 5, 120}},
        Case{newYork, test::Utc(2024y / January / 1, 3h), {2023, 12, 31, 22, 0, 0, -300}},
        Case{newYork, test::Utc(2024y / July / 1, 3h), {2024, 6, 30, 23, 0, 0, -240}},
        Case{"<+0530>-5:30", test::Utc(2024y / May / 1, 20h), {2024, 5, 2, 1, 30, 0, 330}},
        Case{"UTC0", test::Utc(2024y / May / 1, 9h + 5min + 7s) + 999ms, {2024, 5, 1, 9, 5, 7, 0}},
    };
    for (const Case& c : cases) {
        // TZ is set only for this case; tzset then makes the C library read it before LocalTimeOf
        // runs.
        const test::ScopedEnv zone("TZ", c.zone);
        ::tzset();
        const LocalTime local = LocalTimeOf(c.time);
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(std::tie(local.year, local.month, local.day, local.hour, local.minute,
                           local.second, local.utcOffsetMinutes),
                  std::tie(c.local.year, c.local.month, c.local.day, c.local.hour, c.local.minute,
                           c.local.second, c.local.utcOffsetMinutes));
    }
    ::tzset();
}

} // namespace
} // namespace pelmora
