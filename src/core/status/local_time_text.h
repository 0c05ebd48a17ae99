#pragma once

#include <string>

#include "core/status/local_time.h"

namespace pelmora {

// ISO 8601 forms, which read the same in every language and sort as text:
// the date "2024-05-01", and the date, time and offset from UTC
// "2024-05-01T09:05:07+02:00".
std::string IsoDate(const LocalTime& time);
std::string IsoTimestamp(const LocalTime& time);

} // namespace pelmora
