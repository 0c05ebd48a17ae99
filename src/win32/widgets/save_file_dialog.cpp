/*
 * Shows the common "Save as" dialog over a wide-character buffer that starts out holding the
 * suggested name, and returns the path the user chose. It returns nothing whenever the dialog call
 * reports failure, and cancelling is one such case.
 */
#include "win32/widgets/save_file_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace pelmora {

std::optional<std::filesystem::path> AskFileToSave(HWND owner, const std::wstring& title,
                                                   const std::wstring& suggestedName)
{
    // The buffer holds 32768 characters so that long paths fit. The copy stops one character short
    // of the end, so the zero-filled buffer always stays terminated; a longer suggested name is
    // cut off rather than overrunning it.
    std::vector<wchar_t> file(32768, L'\0');
    std::copy_n(suggestedName.begin(), std::min(suggestedName.size(), file.size() - 1),
                file.begin());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = title.c_str();
    // OFN_NOCHANGEDIR keeps the dialog from changing the process's current directory.
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!::GetSaveFileNameW(&dialog)) {
        return std::nullopt;
    }
    return std::filesystem::path(file.data());
}

} // namespace pelmora
