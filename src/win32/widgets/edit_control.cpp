/*
 * Wraps a system multi-line edit control, made as a child of the given parent and destroyed with
 * the object. Append and Replace both select a range and replace the selection; Append uses an
 * empty range at the end. Asking for a context menu puts a procedure in front of the control's
 * own, once, with this object in the window's user data so the static procedure can find it. The
 * destructor restores the control's own procedure before destroying the window.
 */
#include "win32/widgets/edit_control.h"

#include <windowsx.h>

#include <stdexcept>
#include <utility>

namespace pelmora {

// Made with no size; Place gives it one.
EditControl::EditControl(HWND parent, DWORD style)
    : edit_(::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | style, 0, 0,
                              0, 0, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr))
{
    if (edit_ == nullptr) {
        throw std::runtime_error("Cannot create an edit control");
    }
    // The control's own limit (32 K characters) would stop a long log; the
    // log bounds itself.
    ::SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
}

EditControl::~EditControl()
{
    if (original_ != nullptr) {
        ::SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    }
    ::DestroyWindow(edit_);
}

std::wstring EditControl::Text() const
{
    // The buffer is one longer than the reported length, for the terminator, and the string is
    // then cut to the count actually copied: 5 characters give a buffer of 6 and a result of 5.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(edit_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(edit_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void EditControl::SetText(const std::wstring& text)
{
    ::SetWindowTextW(edit_, text.c_str());
}

void EditControl::Append(const std::wstring& text)
{
    // An empty selection at the last index puts the caret at the end, so the replacement inserts
    // there; FALSE keeps the change out of the undo buffer.
    const auto end = static_cast<WPARAM>(::GetWindowTextLengthW(edit_));
    ::SendMessageW(edit_, EM_SETSEL, end, static_cast<LPARAM>(end));
    ::SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
}

void EditControl::Replace(int from, int to, const std::wstring& text)
{
    ::SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(from), static_cast<LPARAM>(to));
    ::SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

int EditControl::LineCount() const
{
    return static_cast<int>(::SendMessageW(edit_, EM_GETLINECOUNT, 0, 0));
}

int EditControl::LineStart(int line) const
{
    return static_cast<int>(::SendMessageW(edit_, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
}

int EditControl::LineLength(int line) const
{
    // EM_LINELENGTH takes a character index, not a line number, hence the line's start.
    return static_cast<int>(
        ::SendMessageW(edit_, EM_LINELENGTH, static_cast<WPARAM>(LineStart(line)), 0));
}

void EditControl::SetFont(HFONT font)
{
    ::SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void EditControl::Place(int x, int y, int width, int height)
{
    ::MoveWindow(edit_, x, y, width, height, TRUE);
}

void EditControl::OnContextMenu(std::function<void(POINT)> asked)
{
    contextMenu_ = std::move(asked);
    Subclass();
}

// The plain way of user32, not the common controls' subclass helper: the
// tray program makes its memos at start, and the helper's library would
// load with them (more memory than everything else the program holds then).
void EditControl::Subclass()
{
    // Only the first call installs the procedure; later calls find it in place, with the new
    // callback already stored. The user data is set before the swap so that the first message
    // through Procedure finds this object.
    if (original_ == nullptr) {
        ::SetWindowLongPtrW(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        original_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
            edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditControl::Procedure)));
    }
}

LRESULT CALLBACK EditControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<EditControl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_CONTEXTMENU && self->contextMenu_) {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // From the keyboard: the control's corner.
        if (at.x == -1 && at.y == -1) {
            RECT frame{};
            ::GetWindowRect(window, &frame);
            at = {frame.left, frame.top};
        }
        self->contextMenu_(at);
        // Returning without calling the control's procedure keeps its own menu from opening.
        return 0;
    }
    return ::CallWindowProcW(self->original_, window, message, wParam, lParam);
}

} // namespace pelmora
