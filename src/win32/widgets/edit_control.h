#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace pelmora {

// A multi-line edit control, child of `parent`, that goes with the object.
// Texts are wide: the caller converts at its edge.
class EditControl {
public:
    EditControl(HWND parent, DWORD style);
    ~EditControl();
    EditControl(const EditControl&) = delete;
    EditControl& operator=(const EditControl&) = delete;

    HWND Handle() const { return edit_; }

    std::wstring Text() const;
    void SetText(const std::wstring& text);
    // Puts `text` at the very end and the caret after it, in view.
    void Append(const std::wstring& text);
    // Puts `text` in place of the characters [from, to).
    void Replace(int from, int to, const std::wstring& text);
    int LineCount() const;
    // The character index where the line starts.
    int LineStart(int line) const;
    // The number of characters on the line, its break not counted.
    int LineLength(int line) const;
    void SetFont(HFONT font);
    void Place(int x, int y, int width, int height);
    // Runs `asked` with the screen point where the user asked for a context
    // menu, instead of the control's own menu.
    void OnContextMenu(std::function<void(POINT)> asked);

private:
    void Subclass();
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND edit_;
    // The control's own procedure, once this one is in front of it.
    WNDPROC original_ = nullptr;
    std::function<void(POINT)> contextMenu_;
};

} // namespace pelmora
