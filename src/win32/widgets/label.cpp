#include "win32/widgets/label.h"

namespace pelmora {

Label::Label(HWND parent, std::string name, int id, const std::wstring& caption, DWORD extraStyle)
    : Control(parent, std::move(name), id, L"STATIC", SS_LEFT | SS_NOPREFIX | extraStyle, 0,
              caption)
{
}

Label::Alignment Label::TextAlignment() const
{
    switch (::GetWindowLongW(Handle(), GWL_STYLE) & SS_TYPEMASK) {
    case SS_RIGHT: return Alignment::Right;
    case SS_CENTER: return Alignment::Centre;
    default: return Alignment::Left;
    }
}

void Label::SetAlignment(Alignment alignment)
{
    const LONG type = alignment == Alignment::Right    ? SS_RIGHT
                      : alignment == Alignment::Centre ? SS_CENTER
                                                       : SS_LEFT;
    const LONG style = ::GetWindowLongW(Handle(), GWL_STYLE);
    ::SetWindowLongW(Handle(), GWL_STYLE, (style & ~SS_TYPEMASK) | type);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Label::SetTextColour(COLORREF colour)
{
    colour_ = colour;
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

} // namespace pelmora
