/*
 * Label is a left-aligned STATIC control without "&" processing, plus the caller's SS_ flags. It
 * measures wrapped text with the control's own font, changes alignment by rewriting the style's
 * type field, and keeps a colour that TextColour reports; alignment and colour changes repaint it.
 */
#include "win32/widgets/label.h"

#include <string>

namespace pelmora {

Label::Label(HWND parent, std::string name, int id, const std::wstring& caption, DWORD extraStyle)
    : Control(parent, std::move(name), id, L"STATIC", SS_LEFT | SS_NOPREFIX | extraStyle, 0,
              caption)
{
}

int Label::FittingHeight(int width) const
{
    const std::wstring text = Text();
    const HDC dc = ::GetDC(Handle());
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(Handle(), WM_GETFONT, 0, 0));
    const HGDIOBJ previous = ::SelectObject(dc, font);
    // DT_CALCRECT only measures, growing the bottom from zero; an empty text counts as one space,
    // so the height is still one line.
    RECT bounds{0, 0, width, 0};
    ::DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &bounds,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, previous);
    ::ReleaseDC(Handle(), dc);
    return bounds.bottom;
}

Label::Alignment Label::TextAlignment() const
{
    switch (::GetWindowLongW(Handle(), GWL_STYLE) & SS_TYPEMASK) {
    case SS_RIGHT: return Alignment::Right;
    case SS_CENTER: return Alignment::Centre;
    // Any other type in the mask reads as Left.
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
