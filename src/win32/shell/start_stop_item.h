#pragma once

#include <windows.h>

#include <string>

namespace pelmora {

// The tray menu's Start/Stop item, drawn by hand: its picture at (7, 3) of
// the menu and its caption in bold brown at (22, 2) of the item, the same
// whether highlighted or not.
void MeasureStartStopItem(HWND owner, const std::wstring& caption, MEASUREITEMSTRUCT& item);
void DrawStartStopItem(const DRAWITEMSTRUCT& item, HICON picture, const std::wstring& caption);

// The colour of its caption.
inline constexpr COLORREF kStartStopColour = RGB(113, 75, 57);

} // namespace pelmora
