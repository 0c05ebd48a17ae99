#include "win32/widgets/menu.h"

#include <stdexcept>
#include <vector>

namespace pelmora {

Menu::Menu() : menu_(::CreatePopupMenu())
{
    if (menu_ == nullptr) {
        throw std::runtime_error("Cannot make a menu");
    }
}

Menu::~Menu()
{
    if (owned_) {
        ::DestroyMenu(menu_);
    }
}

int Menu::Count() const
{
    return ::GetMenuItemCount(menu_);
}

void Menu::AppendItem(UINT id, const std::wstring& text)
{
    ::AppendMenuW(menu_, MF_STRING, id, text.c_str());
}

void Menu::AppendOwnerDrawn(UINT id)
{
    ::AppendMenuW(menu_, MF_OWNERDRAW, id, nullptr);
}

void Menu::AppendSubmenu(UINT id, Menu& submenu, const std::wstring& text)
{
    ::AppendMenuW(menu_, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu.menu_),
                  text.c_str());
    submenu.owned_ = false;
    // MF_POPUP takes the identifier's place for the submenu's handle; give
    // the item its own so it can be addressed like any other.
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID;
    info.wID = id;
    ::SetMenuItemInfoW(menu_, static_cast<UINT>(Count() - 1), TRUE, &info);
}

void Menu::AppendSeparator(UINT id)
{
    ::AppendMenuW(menu_, MF_SEPARATOR, id, nullptr);
}

void Menu::RemoveFrom(int keep)
{
    for (int i = Count() - 1; i >= keep; --i) {
        ::DeleteMenu(menu_, static_cast<UINT>(i), MF_BYPOSITION);
    }
}

void Menu::SetText(UINT id, const std::wstring& text)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(text.c_str());
    ::SetMenuItemInfoW(menu_, id, FALSE, &info);
}

std::wstring Menu::Text(UINT id) const
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    if (!::GetMenuItemInfoW(menu_, id, FALSE, &info)) {
        return {};
    }
    std::vector<wchar_t> text(info.cch + 1);
    info.dwTypeData = text.data();
    info.cch = static_cast<UINT>(text.size());
    ::GetMenuItemInfoW(menu_, id, FALSE, &info);
    return text.data();
}

void Menu::SetPictureDrawnByOwner(UINT id)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP;
    info.hbmpItem = HBMMENU_CALLBACK;
    ::SetMenuItemInfoW(menu_, id, FALSE, &info);
}

void Menu::SetDefault(UINT id)
{
    ::SetMenuDefaultItem(menu_, id, FALSE);
}

UINT Menu::DefaultItem() const
{
    return ::GetMenuDefaultItem(menu_, FALSE, 0);
}

void Menu::Track(HWND owner, POINT at) const
{
    // The menu closes when the user clicks elsewhere only if its owner is
    // the foreground window, and the message after it lets it go for good.
    ::SetForegroundWindow(owner);
    ::TrackPopupMenuEx(menu_, TPM_RIGHTBUTTON, at.x, at.y, owner, nullptr);
    ::PostMessageW(owner, WM_NULL, 0, 0);
}

} // namespace pelmora
