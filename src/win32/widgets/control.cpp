/*
 * Creates a system child control, at zero size and with its id passed as the menu handle, and
 * destroys it with the object. The methods wrap the window calls for text, placement, visibility,
 * enabling, font and focus. Commanded and Notified do nothing here; derived controls override them
 * to react to what the form passes on.
 */
#include "win32/widgets/control.h"

#include <stdexcept>
#include <utility>

namespace pelmora {

Control::Control(HWND parent, std::string name, int id, const wchar_t* windowClass, DWORD style,
                 DWORD exStyle, const std::wstring& text)
    : handle_(::CreateWindowExW(
          exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr)),
      name_(std::move(name)), id_(id)
{
    // A failed creation throws with the control's name instead of leaving a null handle behind.
    if (handle_ == nullptr) {
        throw std::runtime_error("Cannot create the control " + name_);
    }
    // Until the form gives it one, the control has the form's font.
    ::SendMessageW(handle_, WM_SETFONT,
                   static_cast<WPARAM>(::SendMessageW(parent, WM_GETFONT, 0, 0)), FALSE);
}

Control::~Control()
{
    ::DestroyWindow(handle_);
}

std::wstring Control::Text() const
{
    // The buffer leaves room for the null; resizing to the count GetWindowTextW copied drops it
    // and any shortfall.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(handle_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(handle_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Control::SetText(const std::wstring& text)
{
    ::SetWindowTextW(handle_, text.c_str());
}

RECT Control::Bounds() const
{
    // GetWindowRect gives screen coordinates; MapWindowPoints converts the rectangle's two corner
    // points into the parent's client area.
    RECT bounds{};
    ::GetWindowRect(handle_, &bounds);
    ::MapWindowPoints(nullptr, ::GetParent(handle_), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

void Control::Place(int x, int y, int width, int height)
{
    ::MoveWindow(handle_, x, y, width, height, TRUE);
}

bool Control::IsVisible() const
{
    return (::GetWindowLongW(handle_, GWL_STYLE) & WS_VISIBLE) != 0;
}

// SW_SHOWNA shows the control without activating it.
void Control::SetVisible(bool visible)
{
    ::ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
}

bool Control::IsEnabled() const
{
    return ::IsWindowEnabled(handle_) != FALSE;
}

void Control::SetEnabled(bool enabled)
{
    ::EnableWindow(handle_, enabled ? TRUE : FALSE);
}

void Control::SetFont(HFONT font)
{
    ::SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void Control::Focus()
{
    ::SetFocus(handle_);
}

void Control::Commanded(int /*code*/) {}

LRESULT Control::Notified(const NMHDR& /*header*/)
{
    return 0;
}

} // namespace pelmora
