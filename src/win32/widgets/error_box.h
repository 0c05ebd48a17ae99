#pragma once

#include <windows.h>

#include <string>

namespace pelmora {

// The message of a failure that escaped a handler, in a modal error box over
// `owner` (null: over no window).
void ShowErrorBox(HWND owner, const std::string& message);

} // namespace pelmora
