/*
 * Checks that LocalTimeOf gives the calendar fields and UTC offset of the zone the Windows C
 * runtime takes from TZ. The cases cover summer time, a half-hour zone, a day rollover and
 * milliseconds that are dropped.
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

// The C runtime takes TZ over the system's zone; its daylight saving
// follows the US rules.
TEST(LocalTimeOf, FieldsAndOffsetOfTheRuntimesTimeZoneDaylightSavingIncluded)
{
    struct Case {
        const char* zone;
        system_clock::time_point time;
        LocalTime local;
    };
    // On July 1, 03:00 UTC is 23:00 on June 30 in summer time at -240 minutes, and IST-5:30 gives
    // +330 minutes.
    const std::array cases{
        Case{"EST5EDT", test::Utc(2024y / January / 1, 3h), {2023, 12, 31, 22, 0, 0, -300}},
        Case{"EST5EDT", test::Utc(2024y / July / 1, 3h), {2024, 6, 30, 23, 0, 0, -240}},
        Case{"IST-5:30", test::Utc(2024y / May / 1, 20h), {2024, 5, 2, 1, 30, 0, 330}},
        Case{"UTC0", test::Utc(2024y / May / 1, 9h + 5min + 7s) + 999ms, {2024, 5, 1, 9, 5, 7, 0}},
    };
    for (const Case& c : cases) {
        // _tzset makes the runtime reread TZ after ScopedEnv sets it for this case; the call after
        // the loop rereads it once TZ has been restored.
        const test::ScopedEnv zone("TZ", c.zone);
        ::_tzset();
        const LocalTime local = LocalTimeOf(c.time);
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(std::tie(local.year, local.month, local.day, local.hour, local.minute,
                           local.second, local.utcOffsetMinutes),
                  std::tie(c.local.year, c.local.month, c.local.day, c.local.hour, c.local.minute,
                           c.local.second, c.local.utcOffsetMinutes));
    }
    ::_tzset();
}

} // namespace
} // namespace pelmora
