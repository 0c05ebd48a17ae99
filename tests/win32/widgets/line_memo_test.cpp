/*
 * Checks that LineMemo counts and keeps its text, scrolls only within its lines, reports clicks,
 * context menus and Ctrl+C, and paints the same pixels as a read-only multi-line EDIT. Each test
 * gets a fresh memo from the fixture, which makes a visible pop-up parent, builds the memo on it,
 * sets a Tahoma font and places it over the whole client area. The helpers read the memo back
 * through plain window calls (its text, scroll info and style bits) rather than through its own
 * accessors. TearDown releases the memo before destroying the parent window.
 */
#include "win32/widgets/line_memo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/win32/clipboard_text.h"
#include "win32/widgets/gdi_object.h"

namespace pelmora {
namespace {

// A shown top-level window holding the memo, 200 x 100 pixels of client.
class LineMemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A WS_POPUP with no border or caption has a client area the size of the window, so the
        // memo gets exactly 200 x 100 pixels.
        parent_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                    nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        memo_ = std::make_unique<LineMemo>(parent_);
        memo_->SetFont(font_.Get());
        memo_->Place(0, 0, 200, 100);
    }
    void TearDown() override
    {
        memo_.reset();
        ::DestroyWindow(parent_);
    }

    // Every line ends with a line feed; as the first test shows, a trailing feed adds no empty
    // line, so Lines(60) makes 60 lines.
    static std::wstring Lines(int count)
    {
        std::wstring text;
        for (int i = 0; i < count; ++i) {
            text += L"line " + std::to_wstring(i) + L"\n";
        }
        return text;
    }
    // The fixture font's cell height on the screen DC; for example, a height of 16 pixels fits 100
    // / 16 = 6 whole lines.
    int LineHeight() const
    {
        const HDC dc = ::GetDC(nullptr);
        const HGDIOBJ previous = ::SelectObject(dc, font_.Get());
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        ::SelectObject(dc, previous);
        ::ReleaseDC(nullptr, dc);
        return metrics.tmHeight;
    }
    SCROLLINFO ScrollBar() const
    {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        ::GetScrollInfo(memo_->Handle(), SB_VERT, &info);
        return info;
    }
    // Reads the WS_VSCROLL style bit, which tells whether the bar is shown, rather than the scroll
    // range.
    bool ScrollBarShown() const
    {
        return (::GetWindowLongW(memo_->Handle(), GWL_STYLE) & WS_VSCROLL) != 0;
    }

    HWND parent_ = nullptr;
    // Declared before memo_, so it is destroyed after the memo that draws with it.
    GdiObject<HFONT> font_{::CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                         DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma")};
    std::unique_ptr<LineMemo> memo_;
};

TEST_F(LineMemoTest, EveryLineFeedEndsALineAndTheTextStaysAsGiven)
{
    struct Case {
        const wchar_t* text;
        int lines;
    };
    // CR LF counts as one break, a trailing feed ends the last line rather than starting one, and
    // "\n\n" is two empty lines.
    for (const Case& c : std::vector<Case>{{L"", 0},
                                           {L"one", 1},
                                           {L"one\n", 1},
                                           {L"one\r\ntwo", 2},
                                           {L"LoseHosts\n  a\n\nAppearHosts\n  b\n", 5},
                                           {L"\n\n", 2}}) {
        memo_->SetText(c.text);
        EXPECT_EQ(memo_->LineCount(), c.lines) << c.text;
        EXPECT_EQ(memo_->Text(), c.text);
    }
    // Read as a window's text, it is the clipboard's, cut to the room given.
    memo_->SetText(L"one\ntwo");
    wchar_t read[6] = {};
    // Bare feeds come back as CR LF: "one\r\ntwo" is 8 characters.
    EXPECT_EQ(::GetWindowTextLengthW(memo_->Handle()), 8);
    // A 6-character buffer holds 5 characters plus the terminator, so the copy stops right after
    // the first CR LF.
    EXPECT_EQ(::GetWindowTextW(memo_->Handle(), read, 6), 5);
    EXPECT_STREQ(read, L"one\r\n");
}

// The view never goes past the last line, however far it is asked to; a
// new text starts at the top again.
TEST_F(LineMemoTest, TheWheelTheKeysAndTheBarScrollWithinTheLines)
{
    constexpr int kLines = 60;
    const int inView = 100 / LineHeight();
    // The highest top line that still shows the last line; with 6 lines in view that is 60 - 6 =
    // 54.
    const int bottomTop = kLines - inView;
    memo_->SetText(Lines(kLines));
    memo_->ShowScrollBar(true);
    EXPECT_TRUE(ScrollBarShown());

    const auto wheel = [this](int notches) {
        ::SendMessageW(memo_->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA), 0);
    };
    const auto key = [this](WPARAM code) { ::SendMessageW(memo_->Handle(), WM_KEYDOWN, code, 0); };
    const auto bar = [this](WORD request) {
        ::SendMessageW(memo_->Handle(), WM_VSCROLL, MAKEWPARAM(request, 0), 0);
    };
    // A notch down (negative delta) moves 3 lines; 100 notches stop at bottomTop rather than
    // running past it.
    wheel(-1);
    EXPECT_EQ(memo_->TopLine(), 3);
    wheel(-100);
    EXPECT_EQ(memo_->TopLine(), bottomTop);
    wheel(1);
    EXPECT_EQ(memo_->TopLine(), bottomTop - 3);
    key(VK_HOME);
    EXPECT_EQ(memo_->TopLine(), 0);
    // Up at the first line stays at 0.
    key(VK_UP);
    EXPECT_EQ(memo_->TopLine(), 0);
    // Page Down moves by the whole lines in view.
    key(VK_NEXT);
    EXPECT_EQ(memo_->TopLine(), inView);
    key(VK_DOWN);
    EXPECT_EQ(memo_->TopLine(), inView + 1);
    key(VK_END);
    EXPECT_EQ(memo_->TopLine(), bottomTop);
    // SB_LINEDOWN at the bottom has nowhere to go.
    bar(SB_LINEDOWN);
    EXPECT_EQ(memo_->TopLine(), bottomTop);
    bar(SB_PAGEUP);
    EXPECT_EQ(memo_->TopLine(), bottomTop - inView);

    const SCROLLINFO shown = ScrollBar();
    EXPECT_EQ(shown.nMin, 0);
    // The range covers every line and the page is the lines in view, so the largest position is
    // nMax - nPage + 1 = 59 - 6 + 1 = 54, which is bottomTop.
    EXPECT_EQ(shown.nMax, kLines - 1);
    EXPECT_EQ(shown.nPage, static_cast<UINT>(inView));
    EXPECT_EQ(shown.nPos, bottomTop - inView);

    // The same text set again still sends the view back to the top.
    memo_->SetText(Lines(kLines));
    EXPECT_EQ(memo_->TopLine(), 0);
    EXPECT_EQ(ScrollBar().nPos, 0);
    // Lines that fit leave nothing to scroll, with the bar or without.
    memo_->SetText(Lines(2));
    key(VK_END);
    EXPECT_EQ(memo_->TopLine(), 0);
    // With the bar hidden, new long text does not bring it back, yet End still scrolls.
    memo_->ShowScrollBar(false);
    EXPECT_FALSE(ScrollBarShown());
    memo_->SetText(Lines(kLines));
    EXPECT_FALSE(ScrollBarShown());
    key(VK_END);
    EXPECT_EQ(memo_->TopLine(), bottomTop);
}

TEST_F(LineMemoTest, ClicksAndCtrlCGoWhereTheyShould)
{
    memo_->SetText(L"LoseHosts\n  a\r\n");
    int clicks = 0;
    POINT asked{};
    memo_->OnClick([&clicks] { ++clicks; });
    memo_->OnContextMenu([&asked](POINT at) { asked = at; });
    ::SendMessageW(memo_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // A click counts on the button's release, not its press.
    EXPECT_EQ(clicks, 0);
    ::SendMessageW(memo_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(clicks, 1);
    ::SendMessageW(memo_->Handle(), WM_CONTEXTMENU, 0, MAKELPARAM(30, 40));
    EXPECT_EQ(asked.x, 30);
    EXPECT_EQ(asked.y, 40);

    // Emptied first so that text left on the clipboard cannot pass the checks below.
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    // GetKeyState reads this thread's key state, so setting the high bit of VK_CONTROL makes Ctrl
    // count as held for the next message; the old value is put back afterwards.
    BYTE keys[256]{};
    ::GetKeyboardState(keys);
    const BYTE control = keys[VK_CONTROL];
    ::SendMessageW(memo_->Handle(), WM_KEYDOWN, 'C', 0);
    EXPECT_EQ(test::ClipboardText(), L"") << "C alone copies nothing";
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageW(memo_->Handle(), WM_KEYDOWN, 'C', 0);
    keys[VK_CONTROL] = control;
    ::SetKeyboardState(keys);
    // The bare feed after "LoseHosts" is copied as CR LF, and the CR LF already there is kept.
    EXPECT_EQ(test::ClipboardText(), L"LoseHosts\r\n  a\r\n");
}

// A control's client area as it prints it when the window system asks.
std::vector<DWORD> Pixels(HWND control, int width, int height)
{
    // A negative height makes a top-down DIB, so row y starts at pixel y * width, one 32-bit DWORD
    // per pixel.
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = ::CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = ::SelectObject(dc, bitmap);
    ::SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                   PRF_CLIENT | PRF_ERASEBKGND);
    ::GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    // Copied out before the bitmap, which owns the bits, is deleted.
    std::vector<DWORD> pixels(first, first + static_cast<std::ptrdiff_t>(width) * height);
    ::SelectObject(dc, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return pixels;
}

// The look the pop-up had with the system's read-only edit control: the
// same margins, line height and cut at the last whole line, so the lines
// land on the same pixels (a few edge pixels of slanted glyphs may blend
// otherwise). Compared inside the edit's text rectangle.
TEST_F(LineMemoTest, DrawsItsLinesWhereTheSystemsEditControlDoes)
{
    constexpr int kWidth = 190;
    constexpr int kHeight = 95;
    const std::wstring text = L"LoseHosts\r\n  www.example.org jjj fff WWW a line too long to "
                              L"fit\r\n  192.0.2.1\r\n\r\nAppearHosts\r\n  b\r\n  c\r\n  "
                              L"d\r\n  e";
    struct Case {
        int height;
        int weight;
        bool italic;
    };
    // Normal, bold and large italic Arial, so margins, line height and slanted glyphs are all
    // compared.
    for (const Case& c : std::vector<Case>{
             {-13, FW_NORMAL, false}, {-20, FW_BOLD, false}, {-27, FW_NORMAL, true}}) {
        const GdiObject<HFONT> font(::CreateFontW(c.height, 0, 0, 0, c.weight, c.italic, FALSE,
                                                  FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
        // Made, filled and placed in the order the pop-up took.
        const HWND edit = ::CreateWindowExW(0, L"EDIT", L"",
                                            WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY |
                                                ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_VSCROLL,
                                            0, 0, 0, 0, parent_, nullptr, nullptr, nullptr);
        ASSERT_NE(edit, nullptr);
        ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
        ::SetWindowTextW(edit, text.c_str());
        ::MoveWindow(edit, 0, 0, kWidth, kHeight, TRUE);
        ::ShowScrollBar(edit, SB_VERT, FALSE);
        RECT shown{};
        ::SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&shown));
        memo_->SetFont(font.Get());
        memo_->SetText(text);
        memo_->Place(0, 0, kWidth, kHeight);

        const std::vector<DWORD> expected = Pixels(edit, kWidth, kHeight);
        const std::vector<DWORD> drawn = Pixels(memo_->Handle(), kWidth, kHeight);
        ::DestroyWindow(edit);
        int differ = 0;
        int inked = 0;
        for (int y = 0; y < kHeight; ++y) {
            // Only columns left of the edit's text rectangle are compared, across every row.
            for (int x = 0; x < shown.right; ++x) {
                const std::size_t at =
                    static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
                differ += drawn[at] != expected[at] ? 1 : 0;
                // The top-left pixel is taken as background, so inked counts the pixels the edit
                // drew text on.
                inked += expected[at] != expected[0] ? 1 : 0;
            }
        }
        // Needs real text on screen; two blank areas would otherwise match trivially.
        EXPECT_GT(inked, 500) << c.height;
        // Up to 4 differing pixels are allowed for the blended edges of slanted glyphs.
        EXPECT_LE(differ, 4) << c.height;
    }
}

} // namespace
} // namespace pelmora
