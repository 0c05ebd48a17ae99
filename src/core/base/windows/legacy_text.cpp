/*
 * Converts between UTF-8 and the system's ANSI code page by way of UTF-16. Each Windows conversion
 * is called twice: first with no buffer to get the length, then to fill a buffer of exactly that
 * length.
 */
#include "core/base/legacy_text.h"

#include <windows.h>

#include "core/base/windows/wide_text.h"

namespace pelmora {

std::string Utf8FromLegacy(std::string_view bytes)
{
    // The conversion calls reject a zero-length input, so empty bytes return before them.
    if (bytes.empty()) {
        return {};
    }
    const int wide =
        ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                          wide);
    return Utf8FromWide(text);
}

std::optional<std::string> LegacyFromUtf8(std::string_view text)
{
    const std::wstring wide = WideFromUtf8(text);
    // Empty text gives empty bytes rather than a refusal.
    if (wide.empty()) {
        return std::string();
    }
    // No best fit: a character the code page lacks must not turn into "?"
    // or a look-alike on disk.
    BOOL lossy = FALSE;
    const int bytes =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                              static_cast<int>(wide.size()), nullptr, 0, nullptr, &lossy);
    // lossy is set when any character had no byte in the code page, and a count of zero or less
    // means the sizing call failed; both refuse the text.
    if (bytes <= 0 || lossy) {
        return std::nullopt;
    }
    std::string out(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                          out.data(), bytes, nullptr, nullptr);
    return out;
}

} // namespace pelmora
