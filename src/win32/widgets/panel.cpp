/*
 * A child window that passes on its controls' commands, notifications, font queries and colour
 * requests to its own parent and returns that parent's answer. Nested panels therefore relay up to
 * the form. Every other message gets Window's handling.
 */
#include "win32/widgets/panel.h"

namespace pelmora {

Panel::Panel(HWND parent)
{
    Create(L"PelmoraPanel", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, L"",
           parent);
}

void Panel::Place(int x, int y, int width, int height)
{
    ::MoveWindow(Handle(), x, y, width, height, TRUE);
}

void Panel::SetVisible(bool visible)
{
    ::ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
}

bool Panel::IsVisible() const
{
    return (::GetWindowLongW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

LRESULT Panel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_GETFONT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: return ::SendMessageW(::GetParent(Handle()), message, wParam, lParam);
    default: return Window::HandleMessage(message, wParam, lParam);
    }
}

} // namespace pelmora
