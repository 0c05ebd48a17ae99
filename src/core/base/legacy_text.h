#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// Texts of files written in the system's 8-bit code page (settings and
// language files of older copies), turned into the core's UTF-8: on Windows
// the ANSI code page, elsewhere the one a Windows system with the user's
// locale would use (posix/ansi_code_page.h).
std::string Utf8FromLegacy(std::string_view bytes);

// The text in that code page, or none when one of its characters has no
// place there.
std::optional<std::string> LegacyFromUtf8(std::string_view text);

} // namespace pelmora
