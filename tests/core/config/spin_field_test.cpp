#include "core/config/spin_field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace pelmora {
namespace {

TEST(SpinField, TypedCharacters)
{
    struct Case {
        char32_t typed;
        bool digitsOnly;
        bool accepted;
    };
    const Case cases[] = {
        {U'7', false, true},  {U'7', true, true},        {U'-', false, true},  {U'-', true, false},
        {U'+', false, true},  {U',', false, true},       {U',', true, false},  {U'.', false, false},
        {U'a', false, false}, {U'\r', false, false},     {U'\n', true, false}, {U'\b', true, true},
        {0x7F, true, true},   {U'\u0660', false, false},
    };
    for (const Case& c : cases) {
        // A German locale: "," separates decimals, "." does not.
        EXPECT_EQ(IsTypedCharacterAccepted(c.typed, c.digitsOnly, U','), c.accepted)
            << static_cast<std::uint32_t>(c.typed) << (c.digitsOnly ? " bounded" : "");
    }
}

TEST(SpinField, StepsStopAtTheBounds)
{
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(SpinFieldStep(5, 1, 1, 10), 6);
    EXPECT_EQ(SpinFieldStep(10, 1, 1, 10), 10);
    EXPECT_EQ(SpinFieldStep(1, -1, 1, 10), 1);
    // Unbounded fields span the whole range without wrapping round.
    EXPECT_EQ(SpinFieldStep(kMax, 1, kMin, kMax), kMax);
    EXPECT_EQ(SpinFieldStep(kMin, -1, kMin, kMax), kMin);
    // A value from outside the bounds comes back within them.
    EXPECT_EQ(SpinFieldStep(50, -1, 1, 10), 10);
}

} // namespace
} // namespace pelmora
