/*
 * Checks ParseLocaleFloat against a table. The number may use the given separator or a full stop,
 * with surrounding blanks, a sign and an exponent allowed. Grouping, a second separator, trailing
 * characters, infinities, NaN, hexadecimal floats and out-of-range values give no number.
 */
#include "core/i18n/locale_float.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pelmora {
namespace {

TEST(LocaleFloat, ReadsTheLocalesSeparatorOrAFullStop)
{
    // nullopt means the text must be refused.
    const struct {
        std::string_view text;
        std::string_view separator;
        std::optional<double> number;
    } cases[] = {
        {"0,25", ",", 0.25},
        {"0.25", ",", 0.25},
        {"0.25", ".", 0.25},
        {" \t-1,5 ", ",", -1.5},
        {"+,5", ",", 0.5},
        {"5.", ".", 5.0},
        {"2", ",", 2.0},
        {"1,5e+2", ",", 150.0},
        {"25E-2", ".", 0.25},
        // A separator of more than one byte (Arabic).
        {"0\xD9\xAB"
         "75",
         "\xD9\xAB", 0.75},
        {"0,25", ".", std::nullopt},
        // No grouping, no second separator, nothing around the number.
        {"1,000.5", ",", std::nullopt},
        {"1.000,5", ",", std::nullopt},
        {"0,5,", ",", std::nullopt},
        {"0.5x", ".", std::nullopt},
        {"", ".", std::nullopt},
        {".", ".", std::nullopt},
        {"-", ".", std::nullopt},
        {"e5", ".", std::nullopt},
        {"1e", ".", std::nullopt},
        {"1e+", ".", std::nullopt},
        {"inf", ".", std::nullopt},
        {"nan", ".", std::nullopt},
        {"0x1p3", ".", std::nullopt},
        {"1e999", ".", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with " + std::string(c.separator));
        // Optionals are compared, so a refusal must be nullopt and a parsed value must equal the
        // expected one exactly.
        EXPECT_EQ(ParseLocaleFloat(c.text, c.separator), c.number);
    }
}

} // namespace
} // namespace pelmora
