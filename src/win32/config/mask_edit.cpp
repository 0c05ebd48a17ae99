/*
 * Turns the edit control into the IP field by subclassing it through the common controls'
 * SetWindowSubclass, with this object as the reference data so the static Procedure can reach it.
 * While Masked holds, keys, characters and clicks go to the IpFieldEditor, and after each change
 * Show rewrites the control's text and caret from the editor. Paste, cut, clear and undo beep and
 * are dropped. When the field is not masked, every message goes on to the default procedure
 * untouched.
 */
#include "win32/config/mask_edit.h"

#include <commctrl.h>

#include "core/base/windows/wide_text.h"

namespace pelmora {

// Subclass id 1 and this procedure are the pair the destructor removes.
MaskEdit::MaskEdit(HWND parent, std::string name, int id) : TextField(parent, std::move(name), id)
{
    ::SetWindowSubclass(Handle(), &MaskEdit::Procedure, 1, reinterpret_cast<DWORD_PTR>(this));
}

// The derived destructor runs before TextField's, so the subclass is taken off while this object
// is still whole.
MaskEdit::~MaskEdit()
{
    ::RemoveWindowSubclass(Handle(), &MaskEdit::Procedure, 1);
}

void MaskEdit::SetIpRules(bool on)
{
    // Only stores the flag; Procedure checks Masked on every message, so the change takes effect
    // with the next one.
    ipRules_ = on;
}

void MaskEdit::SetProgramText(const std::wstring& text)
{
    // The editor takes the text first, because whether it fits the positions (IsFreeText) decides
    // Masked below.
    editor_.SetProgramText(Utf8FromWide(text));
    if (Masked()) {
        Show();
    } else {
        SetText(text);
    }
}

void MaskEdit::Show()
{
    SetText(WideFromUtf8(editor_.Text()));
    // The masked text is ASCII, so its byte indexes are character indexes.
    const auto caret = static_cast<WPARAM>(editor_.Caret());
    ::SendMessageW(Handle(), EM_SETSEL, caret, static_cast<LPARAM>(caret));
}

bool MaskEdit::EraseSelection()
{
    // EM_GETSEL gives the selection's start and end as character indexes; equal values mean only a
    // caret.
    DWORD first = 0;
    DWORD last = 0;
    ::SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&first),
                   reinterpret_cast<LPARAM>(&last));
    if (first == last) {
        return false;
    }
    // Character indexes pass unchanged as editor positions because the masked text is ASCII.
    editor_.Erase(first, last);
    return true;
}

// Returns -1 for any key it does not handle, so Procedure passes keys such as the up arrow on to
// the control.
LRESULT MaskEdit::Key(WPARAM key)
{
    switch (key) {
    case VK_DELETE:
        // Delete removes the selection when there is one, otherwise one position at the caret.
        if (!EraseSelection()) {
            editor_.Delete();
        }
        break;
    case VK_LEFT: editor_.MoveLeft(); break;
    case VK_RIGHT: editor_.MoveRight(); break;
    case VK_HOME: editor_.MoveHome(); break;
    case VK_END: editor_.MoveEnd(); break;
    default: return -1;
    }
    // Every handled key redraws the text and caret from the editor.
    Show();
    return 0;
}

LRESULT MaskEdit::Character(wchar_t character)
{
    switch (character) {
    case L'\b':
        // Backspace works like Delete: it removes the selection if there is one, else the position
        // before the caret.
        if (!EraseSelection()) {
            editor_.Backspace();
        }
        break;
    case 0x1B: editor_.Escape(); break;
    default:
        // Any other character below 0x20 is swallowed, so it never reaches the control.
        if (character < 0x20) {
            return 0; // Enter, Tab and the other controls type nothing here
        }
        // The editor refuses a character by returning false; the field then beeps and keeps its
        // text and caret.
        if (!editor_.Type(Utf8FromWide(std::wstring(1, character)))) {
            ::MessageBeep(MB_OK);
            return 0;
        }
        break;
    }
    Show();
    return 0;
}

LRESULT CALLBACK MaskEdit::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR /*id*/, DWORD_PTR data)
{
    auto* self = reinterpret_cast<MaskEdit*>(data);
    // Checked on every message, so switching the rules or holding free text turns the masked
    // handling off at once.
    if (!self->Masked()) {
        return ::DefSubclassProc(window, message, wParam, lParam);
    }
    switch (message) {
    // Adding DLGC_WANTMESSAGE for an Escape key-down keeps the dialog from taking Escape as
    // Cancel. lParam may be null, which the check allows for.
    case WM_GETDLGCODE: {
        // Escape belongs to the field, which puts its text back.
        const auto* pending = reinterpret_cast<const MSG*>(lParam);
        const LRESULT code = ::DefSubclassProc(window, message, wParam, lParam);
        return pending != nullptr && pending->message == WM_KEYDOWN && pending->wParam == VK_ESCAPE
                   ? code | DLGC_WANTMESSAGE
                   : code;
    }
    case WM_SETFOCUS: {
        // The default procedure runs first so the control has the focus before the editor's text
        // and caret are shown.
        const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
        self->editor_.Focus();
        self->Show();
        return result;
    }
    case WM_KEYDOWN:
        if (const LRESULT handled = self->Key(wParam); handled != -1) {
            return handled;
        }
        break;
    case WM_CHAR: return self->Character(static_cast<wchar_t>(wParam));
    // The default click places the caret first; its position is then passed to the editor and
    // shown as the editor settles it.
    case WM_LBUTTONUP: {
        const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
        DWORD first = 0;
        ::SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&first), 0);
        self->editor_.PlaceCaret(first);
        self->Show();
        return result;
    }
    // Each of these would change the text outside the editor, so they only beep.
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO: ::MessageBeep(MB_OK); return 0;
    default: break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

} // namespace pelmora
