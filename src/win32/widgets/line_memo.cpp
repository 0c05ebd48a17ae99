/*
 * Shows read-only text drawn by hand. SetText keeps the text plus a start and length for each
 * line, and painting draws only the lines in view that the update area crosses. The wheel, the
 * keys and the bar all go through ScrollTo, which clamps the top line and refreshes the bar and
 * the view. WM_SIZE stores the size that LinesInView and Draw use, and ClipboardText serves both
 * copying and WM_GETTEXT.
 */
#include "win32/widgets/line_memo.h"

#include <windowsx.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "win32/widgets/clipboard.h"

namespace pelmora {

LineMemo::LineMemo(HWND parent)
{
    Create(L"PelmoraLineMemo", WS_CHILD | WS_VISIBLE, 0, L"", parent);
}

std::wstring LineMemo::ClipboardText() const
{
    std::wstring copy;
    copy.reserve(text_.size() + lines_.size());
    wchar_t previous = 0;
    for (const wchar_t c : text_) {
        // So "a\nb\r\nc" becomes "a\r\nb\r\nc": only an LF without a CR before it gets one.
        if (c == L'\n' && previous != L'\r') {
            copy += L'\r';
        }
        copy += c;
        previous = c;
    }
    return copy;
}

void LineMemo::SetText(std::wstring text)
{
    text_ = std::move(text);
    lines_.clear();
    std::size_t start = 0;
    for (std::size_t end = text_.find(L'\n'); end != std::wstring::npos;
         end = text_.find(L'\n', start)) {
        // The CR before an LF belongs to the break: "ab\r\ncd\n" gives lines (0, 2) and (4, 2) and
        // no third, since nothing follows the last LF. end > start keeps an empty line from taking
        // the previous break as its CR.
        const std::size_t length =
            end > start && text_[end - 1] == L'\r' ? end - 1 - start : end - start;
        lines_.push_back({start, length});
        start = end + 1;
    }
    if (start < text_.size()) {
        lines_.push_back({start, text_.size() - start});
    }
    top_ = 0;
    UpdateScrollBar();
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

// The line height and margins of the system's edit control with this font:
// the font's full height and, for an outline font, a quarter of its average
// letter width on either side, none when the memo is too narrow for them.
void LineMemo::SetFont(HFONT font)
{
    font_ = font;
    const HDC dc = ::GetDC(Handle());
    const HGDIOBJ previous = ::SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // At least 1, because LinesInView and Draw divide by it.
    lineHeight_ = std::max(1, static_cast<int>(metrics.tmHeight));
    margin_ = 0;
    if ((metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0) {
        constexpr std::wstring_view kLetters =
            L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, kLetters.data(), static_cast<int>(kLetters.size()), &extent);
        // The 52 letters are measured together: 364 pixels give 364 / 26 = 14 for two letters, and
        // half of that, rounded, gives an average of 7 and a margin of 3.
        const int average = (static_cast<int>(extent.cx) / 26 + 1) / 2;
        margin_ = average / 2;
        // Before the first WM_SIZE the size is zero and the margins stay; with an average of 7, a
        // memo narrower than 3 + 6 = 9 pixels gets none.
        if (width_ > 0 && height_ > 0 && width_ < average / 2 + 2 * margin_) {
            margin_ = 0;
        }
    }
    ::SelectObject(dc, previous);
    ::ReleaseDC(Handle(), dc);
    // A new line height changes how many lines fit, so the top is clamped again.
    ScrollTo(top_);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void LineMemo::Place(int x, int y, int width, int height)
{
    ::MoveWindow(Handle(), x, y, width, height, TRUE);
}

void LineMemo::ShowScrollBar(bool shown)
{
    if (shown == scrollBar_) {
        return;
    }
    scrollBar_ = shown;
    ::ShowScrollBar(Handle(), SB_VERT, shown ? TRUE : FALSE);
    UpdateScrollBar();
}

int LineMemo::LinesInView() const
{
    // Whole lines only: 50 pixels with 16-pixel lines give 3.
    return std::max(1, height_ / lineHeight_);
}

void LineMemo::ScrollTo(int top)
{
    // The last line comes no higher than the bottom: with 10 lines and 3 in view, the top is at
    // most 7; fewer lines than the view holds keep it at 0.
    const int bottomTop = std::max(0, LineCount() - LinesInView());
    top = std::clamp(top, 0, bottomTop);
    if (top == top_) {
        return;
    }
    top_ = top;
    UpdateScrollBar();
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void LineMemo::UpdateScrollBar()
{
    if (!scrollBar_) {
        return;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // Shown even when every line fits: the caller decided it.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = std::max(0, LineCount() - 1);
    info.nPage = static_cast<UINT>(LinesInView());
    info.nPos = top_;
    ::SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
}

void LineMemo::Scrolled(WORD request)
{
    switch (request) {
    case SB_LINEUP: ScrollTo(top_ - 1); break;
    case SB_LINEDOWN: ScrollTo(top_ + 1); break;
    case SB_PAGEUP: ScrollTo(top_ - LinesInView()); break;
    case SB_PAGEDOWN: ScrollTo(top_ + LinesInView()); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(LineCount()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        // The track position comes from the bar, not from the message's 16-bit word, so texts
        // above 65535 lines still scroll to where the thumb is.
        info.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(Handle(), SB_VERT, &info);
        ScrollTo(info.nTrackPos);
        break;
    }
    default: break;
    }
}

void LineMemo::KeyDown(WPARAM key)
{
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    switch (key) {
    case VK_UP: Scrolled(SB_LINEUP); break;
    case VK_DOWN: Scrolled(SB_LINEDOWN); break;
    case VK_PRIOR: Scrolled(SB_PAGEUP); break;
    case VK_NEXT: Scrolled(SB_PAGEDOWN); break;
    case VK_HOME: Scrolled(SB_TOP); break;
    case VK_END: Scrolled(SB_BOTTOM); break;
    case 'C':
    case VK_INSERT:
        if (control) {
            CopyToClipboard(Handle(), ClipboardText());
        }
        break;
    default: break;
    }
}

void LineMemo::ContextMenu(LPARAM at)
{
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    // From the keyboard: the memo's corner.
    if (point.x == -1 && point.y == -1) {
        RECT frame{};
        ::GetWindowRect(Handle(), &frame);
        point = {frame.left, frame.top};
    }
    contextMenu_(point);
}

// Only the lines in view near the update rectangle are drawn (a glyph may
// reach into the next line's cell). As in the system's edit control, the
// text stays inside the margins and the whole lines that fit: a line the
// bottom edge would cut is not shown.
void LineMemo::Draw(HDC dc, const RECT& area)
{
    // The brush comes from the parent, as for a read-only edit control; the parent's answer may
    // also set the DC colours that the text below is drawn in.
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(::GetParent(Handle()), WM_CTLCOLORSTATIC,
                                                         reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(Handle())));
    if (brush == nullptr) {
        brush = ::GetSysColorBrush(COLOR_BTNFACE);
    }
    ::FillRect(dc, &area, brush);
    const int inView = LinesInView();
    const RECT text{margin_, 0, width_ - margin_, inView * lineHeight_};
    // One line above the area is drawn as well, for glyphs reaching down: an area top of 40 with
    // 16-pixel lines starts at top_ + 1.
    const int first = top_ + std::max(0, static_cast<int>(area.top) / lineHeight_ - 1);
    // The end is exclusive and is bounded by the line count, by the whole lines in view and by two
    // past the area's bottom line.
    const int last = std::min(
        {LineCount(), top_ + inView, top_ + static_cast<int>(area.bottom) / lineHeight_ + 2});
    const HGDIOBJ previous = font_ != nullptr ? ::SelectObject(dc, font_) : nullptr;
    for (int line = first; line < last; ++line) {
        // ETO_CLIPPED to the text rectangle keeps each line inside the margins and off the partial
        // line at the bottom.
        const Line& shown = lines_[static_cast<std::size_t>(line)];
        ::ExtTextOutW(dc, text.left, (line - top_) * lineHeight_, ETO_CLIPPED, &text,
                      text_.data() + shown.start, static_cast<UINT>(shown.length), nullptr);
    }
    if (previous != nullptr) {
        ::SelectObject(dc, previous);
    }
}

LRESULT LineMemo::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = ::BeginPaint(Handle(), &paint);
        Draw(dc, paint.rcPaint);
        ::EndPaint(Handle(), &paint);
        return 0;
    }
    case WM_PRINTCLIENT: {
        Draw(reinterpret_cast<HDC>(wParam), RECT{0, 0, width_, height_});
        return 0;
    }
    // Paint fills what it draws.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
        width_ = LOWORD(lParam);
        height_ = HIWORD(lParam);
        // The lines in view may have changed, so the top is clamped again, and the bar gets the
        // new page size even when the top stays.
        ScrollTo(top_);
        UpdateScrollBar();
        return 0;
    case WM_VSCROLL: Scrolled(LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL: {
        UINT perNotch = 3;
        ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
        // Turning the wheel forward scrolls up: a delta of 240 is 2 notches, 6 lines at 3 lines a
        // notch; a delta below 120 moves nothing.
        const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        ScrollTo(top_ - notches * static_cast<int>(perNotch));
        return 0;
    }
    case WM_KEYDOWN: KeyDown(wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: ::SetFocus(Handle()); return 0;
    case WM_LBUTTONUP:
        if (clicked_) {
            clicked_();
        }
        return 0;
    // The text as the system's edit control gives it, for screen readers
    // and other programs that read a window's text.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(ClipboardText().size());
    case WM_GETTEXT: {
        if (wParam == 0) {
            return 0;
        }
        const std::wstring text = ClipboardText();
        // One place is kept for the terminator: a buffer of 5 takes 4 characters.
        const std::size_t length = std::min<std::size_t>(text.size(), wParam - 1);
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        std::copy_n(text.data(), length, buffer);
        buffer[length] = L'\0';
        return static_cast<LRESULT>(length);
    }
    case WM_CONTEXTMENU:
        if (contextMenu_) {
            ContextMenu(lParam);
            return 0;
        }
        break;
    default: break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

} // namespace pelmora
