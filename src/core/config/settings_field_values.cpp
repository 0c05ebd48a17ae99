/*
 * Turns settings dialog inputs into setting values that stay inside their allowed range.
 */
#include "core/config/settings_field_values.h"

#include <algorithm>

#include "core/monitor/hosts/host_rules.h"

namespace pelmora {

std::int32_t SpinFieldValue(std::string_view text, SettingBounds bounds)
{
    // Unparsable text becomes 0 before the clamp, so with bounds {1, 10} it yields 1, and "250"
    // yields 10.
    return std::clamp(ParseDecimalInt32(text).value_or(0), bounds.min, bounds.max);
}

ReportStyle ReportStyleAt(int index)
{
    if (index < 0 || index > static_cast<int>(ReportStyle::Both)) {
        return ReportStyle::Automatic;
    }
    return static_cast<ReportStyle>(index);
}

} // namespace pelmora
