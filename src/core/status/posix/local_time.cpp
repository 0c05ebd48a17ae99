/*
 * Converts a system-clock time to the local calendar with localtime_r, which fills a caller's
 * buffer and does not share one.
 */
#include "core/status/local_time.h"

#include <ctime>

namespace pelmora {

LocalTime LocalTimeOf(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // On failure the default LocalTime comes back: 1970-01-01 00:00:00 with offset 0.
    if (::localtime_r(&seconds, &local) == nullptr) {
        return {};
    }
    // tm counts years from 1900 and months from 0, and tm_gmtoff is seconds east of UTC, so 7200
    // becomes +120.
    return LocalTime{local.tm_year + 1900,
                     local.tm_mon + 1,
                     local.tm_mday,
                     local.tm_hour,
                     local.tm_min,
                     local.tm_sec,
                     static_cast<int>(local.tm_gmtoff / 60)};
}

} // namespace pelmora
