#pragma once

#include <cstdint>
#include <string_view>

namespace pelmora {

// The number fields of the settings dialog: a whole number, step 1.
//
// Unbounded (the intervals in milliseconds), a field lets through digits,
// "+", "-", the locale's decimal separator and control keys other than
// Enter. Bounded (a count from a minimum of 0 or more), only digits and
// control keys other than Enter.
bool IsTypedCharacterAccepted(char32_t typed, bool digitsOnly, char32_t decimalSeparator);

// What a field's text is worth: text that is no whole number counts as 0,
// and the number is then brought within the bounds.
std::int32_t SpinFieldValue(std::string_view text, std::int32_t minimum, std::int32_t maximum);

// The value one step up or down, stopping at the bounds.
std::int32_t SpinFieldStep(std::int32_t value, int step, std::int32_t minimum,
                           std::int32_t maximum);

} // namespace pelmora
