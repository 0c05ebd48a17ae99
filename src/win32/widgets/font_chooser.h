#pragma once

#include <windows.h>

#include <optional>

#include "core/config/settings.h"

namespace pelmora {

// A font for the screen as the settings describe it.
HFONT CreatePopUpFont(const PopUpFont& font);

// The system's font chooser over `owner`, with underline, strike-out and
// colour, opened on `current`; the chosen font, nothing on Cancel.
std::optional<PopUpFont> ChoosePopUpFont(HWND owner, const PopUpFont& current);

} // namespace pelmora
