/*
 * Copies the string with its null into movable global memory and hands it over as CF_UNICODETEXT.
 * The memory is freed here on each path where the clipboard did not take it.
 */
#include "win32/widgets/clipboard.h"

#include <cstring>

namespace pelmora {

bool CopyToClipboard(HWND owner, const std::wstring& text)
{
    // Counts the terminating null: five characters take 12 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) {
        return false;
    }
    std::memcpy(::GlobalLock(memory), text.c_str(), bytes);
    ::GlobalUnlock(memory);
    if (!::OpenClipboard(owner)) {
        ::GlobalFree(memory);
        return false;
    }
    ::EmptyClipboard();
    // The clipboard owns the memory once it took it.
    const bool taken = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    ::CloseClipboard();
    if (!taken) {
        ::GlobalFree(memory);
    }
    return taken;
}

} // namespace pelmora
