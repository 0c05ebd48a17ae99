#pragma once

#include <windows.h>

#include <string>

namespace pelmora {

// Hands an address (a web site, "mailto:...") to whatever the system opens
// it with, over `owner`. The outcome is not examined and nothing is shown
// when no program takes it.
void OpenInShell(HWND owner, const std::wstring& address);

} // namespace pelmora
