#pragma once

#include <string_view>

namespace pelmora {

// The Windows code page ("CP1252"...) that a Windows system with this
// locale ("ru_RU.UTF-8", "de_DE", "C"...) uses for its 8-bit texts, the
// ANSI code page, as Windows and Wine pick it from the language (and, for
// Chinese, the territory). A locale this table does not know, C and POSIX
// included, gives Windows-1252. Names are those of iconv.
const char* AnsiCodePageOf(std::string_view locale);

// The code page of the user's locale: LC_ALL, else LC_CTYPE, else LANG, the
// first that is set and not empty.
const char* UsersAnsiCodePage();

} // namespace pelmora
