#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// The longest texts a notification-area icon shows, in UTF-16 units: its
// tip, and a notification's title and text.
inline constexpr std::size_t kTrayTipLength = 127;
inline constexpr std::size_t kTrayInfoTitleLength = 63;
inline constexpr std::size_t kTrayInfoLength = 255;

// The start of `text` (UTF-8) that fits in `units` UTF-16 units, never half
// of a character. A byte that is no UTF-8 counts as the one replacement
// character it becomes.
std::string FitUtf16Units(std::string_view text, std::size_t units);

// The start of `text` that the tray shows as the icon's tip.
std::string TrayTip(std::string_view text);

} // namespace pelmora
