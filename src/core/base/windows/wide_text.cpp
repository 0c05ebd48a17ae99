/*
 * Converts between UTF-8 and UTF-16 with the Windows conversion calls. Each direction first asks
 * for the output length, then fills a string of that length. With no flags, malformed input
 * becomes U+FFFD instead of failing.
 */
#include "core/base/windows/wide_text.h"

#include <windows.h>

namespace pelmora {

std::wstring WideFromUtf8(std::string_view text)
{
    // A zero length makes the conversion calls fail, so empty text returns early.
    if (text.empty()) {
        return {};
    }
    const int wide =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), wide);
    return out;
}

std::string Utf8FromWide(std::wstring_view text)
{
    if (text.empty()) {
        return {};
    }
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                            nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes,
                          nullptr, nullptr);
    return out;
}

} // namespace pelmora
