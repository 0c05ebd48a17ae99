#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// The longest tip a notification-area icon shows, in UTF-16 units.
inline constexpr std::size_t kTrayTipLength = 127;

// The start of `text` (UTF-8) that the tray shows as the icon's tip: at most
// kTrayTipLength UTF-16 units, never half of a character. A byte that is no
// UTF-8 counts as the one replacement character it becomes.
std::string TrayTip(std::string_view text);

} // namespace pelmora
