#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace pelmora {

// The system's modal "Save as" dialog over `owner`, offering
// `suggestedName`; the file chosen, or nothing when the user cancelled.
std::optional<std::filesystem::path> AskFileToSave(HWND owner, const std::wstring& title,
                                                   const std::wstring& suggestedName);

} // namespace pelmora
