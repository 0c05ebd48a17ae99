#pragma once

#include <cstdint>
#include <string_view>

#include "core/config/setting_keys.h"
#include "core/config/settings.h"

namespace pelmora {

// What a spin field of the settings dialog gives back for its text: a
// whole number, the nearest bound when it lies beyond `bounds`; text that
// is no whole number reads as 0.
std::int32_t SpinFieldValue(std::string_view text, SettingBounds bounds);

// The report style chosen at `index` of a list in the order of ReportStyle's
// values; nothing chosen (-1) is Automatic.
ReportStyle ReportStyleAt(int index);

} // namespace pelmora
