#pragma once

#include <cstdint>

namespace pelmora {

// The number fields of the settings dialog: a whole number, step 1 (what
// their text is worth is SpinFieldValue's).
//
// Unbounded (the intervals in milliseconds), a field lets through digits,
// "+", "-", the locale's decimal separator and control keys other than
// Enter. Bounded (a count from a minimum of 0 or more), only digits and
// control keys other than Enter.
bool IsTypedCharacterAccepted(char32_t typed, bool digitsOnly, char32_t decimalSeparator);

// The value one step up or down, stopping at the bounds.
std::int32_t SpinFieldStep(std::int32_t value, int step, std::int32_t minimum,
                           std::int32_t maximum);

} // namespace pelmora
