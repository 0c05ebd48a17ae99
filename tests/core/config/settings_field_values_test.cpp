// What the settings dialog's number and choice fields give back.
#include "core/config/settings_field_values.h"

#include <gtest/gtest.h>

#include <limits>

namespace pelmora {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(SettingsFieldValues, ASpinFieldReadsAWholeNumberOrZeroWithinItsBounds)
{
    const struct {
        const char* text;
        SettingBounds bounds;
        std::int32_t value;
    } cases[] = {
        {"-5", {kMin, kMax}, -5},
        {"+7", {kMin, kMax}, 7},
        {"-2147483648", {kMin, kMax}, kMin},
        // Anything that is no signed 32-bit whole number reads as 0.
        {"", {kMin, kMax}, 0},
        {"-", {kMin, kMax}, 0},
        {"1.5", {kMin, kMax}, 0},
        {"2147483648", {kMin, kMax}, 0},
        // A count keeps to its bounds, the 0 of no number included.
        {"250", {1, 100000}, 250},
        {"1234567", {1, 100000}, 100000},
        {"0", {1, 10}, 1},
        {"", {1, 10}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpinFieldValue(c.text, c.bounds), c.value) << c.text;
    }
}

TEST(SettingsFieldValues, AReportStyleIndexOutsideTheListIsAutomatic)
{
    EXPECT_EQ(ReportStyleAt(-1), ReportStyle::Automatic);
    EXPECT_EQ(ReportStyleAt(2), ReportStyle::Notification);
    EXPECT_EQ(ReportStyleAt(3), ReportStyle::Both);
    EXPECT_EQ(ReportStyleAt(4), ReportStyle::Automatic);
}

} // namespace
} // namespace pelmora
