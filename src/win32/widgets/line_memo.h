#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "win32/widgets/window.h"

namespace pelmora {

// A read-only memo, child of `parent`, that keeps its text as lines and
// draws only the lines in view: a long text costs its lines' bounds once,
// not a layout of every line (Wine's edit control puts each line it holds
// through its text shaper, shown or not). Lines are not wrapped; what passes the right
// edge is cut. The background and the text colour are the parent's answer
// to WM_CTLCOLORSTATIC, as for a read-only edit control. Ctrl+C copies the
// whole text. Texts are wide: the caller converts at its edge.
class LineMemo final : public Window {
public:
    explicit LineMemo(HWND parent);

    // The text as it was given.
    const std::wstring& Text() const { return text_; }
    // The text with CR LF between its lines, as the clipboard has it.
    std::wstring ClipboardText() const;
    // Every LF ends a line (a CR before it belongs to the break); only text
    // after the last break makes one more. The view goes back to the top.
    void SetText(std::wstring text);
    int LineCount() const { return static_cast<int>(lines_.size()); }
    // The line at the top of the view.
    int TopLine() const { return top_; }
    // The font stays the caller's; it must outlive its use here.
    void SetFont(HFONT font);
    void Place(int x, int y, int width, int height);
    // The vertical scroll bar shows when the caller says so, whether or not
    // the lines fit; without it the wheel and the keys still scroll.
    void ShowScrollBar(bool shown);
    // Runs `clicked` when the left button is released over the memo.
    void OnClick(std::function<void()> clicked) { clicked_ = std::move(clicked); }
    // Runs `asked` with the screen point where the user asked for a context
    // menu.
    void OnContextMenu(std::function<void(POINT)> asked) { contextMenu_ = std::move(asked); }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Line {
        std::size_t start;
        std::size_t length;
    };

    // The lines `area` crosses, on `dc`.
    void Draw(HDC dc, const RECT& area);
    // The lines that fit whole in the view, at least one.
    int LinesInView() const;
    void ScrollTo(int top);
    void Scrolled(WORD request);
    void KeyDown(WPARAM key);
    void UpdateScrollBar();
    void ContextMenu(LPARAM at);

    std::wstring text_;
    std::vector<Line> lines_;
    int top_ = 0;
    HFONT font_ = nullptr;
    int lineHeight_ = 1;
    // The client area's size as WM_SIZE told it: under Wine each query of a
    // window's rectangles may ask the server about the display settings.
    int width_ = 0;
    int height_ = 0;
    // Left and right, as the system's edit control has them.
    int margin_ = 0;
    bool scrollBar_ = false;
    std::function<void()> clicked_;
    std::function<void(POINT)> contextMenu_;
};

} // namespace pelmora
