#pragma once

#include <windows.h>

#include <string>

namespace pelmora {

// Puts `text` on the clipboard as Unicode text, in place of what was there;
// false when the clipboard could not be had.
bool CopyToClipboard(HWND owner, const std::wstring& text);

} // namespace pelmora
