#pragma once

#include <windows.h>

#include <string>

namespace pelmora {

// A pop-up menu. Items are named by command identifiers; a submenu appended
// to another belongs to it from then on and goes with it.
class Menu {
public:
    Menu();
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    HMENU Handle() const { return menu_; }
    int Count() const;

    void AppendItem(UINT id, const std::wstring& text);
    // The item's look is the owner's WM_MEASUREITEM and WM_DRAWITEM.
    void AppendOwnerDrawn(UINT id);
    void AppendSubmenu(UINT id, Menu& submenu, const std::wstring& text);
    // A separator with an identifier can be named like an item.
    void AppendSeparator(UINT id = 0);
    // Items past `keep` go; a submenu among them goes with them.
    void RemoveFrom(int keep);

    void SetText(UINT id, const std::wstring& text);
    std::wstring Text(UINT id) const;
    // The item's picture comes from the owner's WM_MEASUREITEM and
    // WM_DRAWITEM (HBMMENU_CALLBACK), where it is drawn as an icon.
    void SetPictureDrawnByOwner(UINT id);
    void SetDefault(UINT id);
    UINT DefaultItem() const;

    // Shows the menu at `at` (screen coordinates) until it closes; the chosen
    // command arrives at `owner` as WM_COMMAND.
    void Track(HWND owner, POINT at) const;

private:
    HMENU menu_;
    bool owned_ = true;
};

} // namespace pelmora
