#pragma once

#include <chrono>

#include "core/status/local_time.h"

namespace pelmora::test {

// The moment on a clock that runs `offset` ahead of UTC all year, so a test
// reads the same in every time zone.
LocalTime FixedZoneTime(std::chrono::system_clock::time_point time, std::chrono::minutes offset);

// A moment given in UTC.
std::chrono::system_clock::time_point Utc(std::chrono::year_month_day date,
                                          std::chrono::seconds timeOfDay = {});

} // namespace pelmora::test
