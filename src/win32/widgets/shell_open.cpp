#include "win32/widgets/shell_open.h"

#include <shellapi.h>

namespace pelmora {

void OpenInShell(HWND owner, const std::wstring& address)
{
    // The program that opens it shows its own window; the call asks for none.
    ::ShellExecuteW(owner, L"open", address.c_str(), L"", L"", SW_HIDE);
}

} // namespace pelmora
