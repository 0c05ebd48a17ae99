/*
 * Filters keystrokes for the dialog's number fields and steps their values within their bounds.
 */
#include "core/config/spin_field.h"

#include <algorithm>

namespace pelmora {

bool IsTypedCharacterAccepted(char32_t typed, bool digitsOnly, char32_t decimalSeparator)
{
    // Carriage return and newline lie below 0x20, so they must be refused before the control-key
    // test would accept them.
    if (typed == U'\r' || typed == U'\n') {
        return false;
    }
    const bool controlKey = typed < 0x20 || typed == 0x7F;
    if (controlKey || (typed >= U'0' && typed <= U'9')) {
        return true;
    }
    return !digitsOnly && (typed == U'+' || typed == U'-' || typed == decimalSeparator);
}

std::int32_t SpinFieldStep(std::int32_t value, int step, std::int32_t minimum, std::int32_t maximum)
{
    // Widening to 64 bits keeps INT32_MAX + 1 from overflowing before the clamp.
    const std::int64_t stepped = static_cast<std::int64_t>(value) + step;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(stepped, minimum, maximum));
}

} // namespace pelmora
