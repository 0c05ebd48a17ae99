/*
 * Checks how LocalTime values are written as text: IsoTimestamp appends the UTC offset as a sign,
 * hours and minutes, and IsoDate pads a short year to four digits.
 */
#include "core/status/local_time_text.h"

#include <gtest/gtest.h>

#include <array>

namespace pelmora {
namespace {

TEST(IsoTimestamp, LocalTimeWithItsOffsetFromUtc)
{
    struct Case {
        int offset;
        const char* text;
    };
    // Offsets are in minutes, so -330 splits into -05:30 and 345 into +05:45.
    const std::array cases{
        Case{120, "2024-05-01T09:05:07+02:00"}, Case{0, "2024-05-01T09:05:07+00:00"},
        Case{-330, "2024-05-01T09:05:07-05:30"}, Case{345, "2024-05-01T09:05:07+05:45"}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsoTimestamp(LocalTime{2024, 5, 1, 9, 5, 7, c.offset}), c.text);
    }
    EXPECT_EQ(IsoDate(LocalTime{987, 12, 3, 0, 0, 0, 0}), "0987-12-03");
}

} // namespace
} // namespace pelmora
