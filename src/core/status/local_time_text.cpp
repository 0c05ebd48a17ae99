/*
 * Formats a LocalTime as ISO 8601 text with snprintf into fixed buffers, zero-padded so the text
 * sorts in time order.
 */
#include "core/status/local_time_text.h"

#include <cstdio>
#include <cstdlib>

namespace pelmora {

std::string IsoDate(const LocalTime& time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.year, time.month, time.day);
    return text;
}

std::string IsoTimestamp(const LocalTime& time)
{
    // Sign and size are split so that an offset of -330 minutes prints as "-05:30"; dividing the
    // signed value would give "-05:-30".
    const int offset = std::abs(time.utcOffsetMinutes);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time.year,
                  time.month, time.day, time.hour, time.minute, time.second,
                  time.utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

} // namespace pelmora
