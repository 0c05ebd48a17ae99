/*
 * Opens the clipboard, copies the CF_UNICODETEXT data while its handle is locked, and unlocks and
 * closes again; any failure leaves the text empty.
 */
#include "support/win32/clipboard_text.h"

#include <windows.h>

namespace pelmora::test {

std::wstring ClipboardText()
{
    std::wstring text;
    if (::OpenClipboard(nullptr)) {
        if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
            text = static_cast<const wchar_t*>(::GlobalLock(data));
            ::GlobalUnlock(data);
        }
        ::CloseClipboard();
    }
    return text;
}

} // namespace pelmora::test
