#include "core/status/local_time.h"

#include <ctime>

namespace pelmora {

LocalTime LocalTimeOf(std::chrono::system_clock::time_point time)
{
    const __time64_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    if (::_localtime64_s(&local, &seconds) != 0) {
        return {};
    }
    // The local fields read as UTC give the moment shifted by the offset.
    std::tm fields = local;
    const __time64_t shifted = ::_mkgmtime64(&fields);
    return LocalTime{local.tm_year + 1900,
                     local.tm_mon + 1,
                     local.tm_mday,
                     local.tm_hour,
                     local.tm_min,
                     local.tm_sec,
                     static_cast<int>((shifted - seconds) / 60)};
}

} // namespace pelmora
