/*
 * Cuts UTF-8 text to the longest prefix that fits a limit in UTF-16 units, counting a four-byte
 * character as two units and any other character, a stray byte included, as one. TrayTip applies
 * the tip limit.
 */
#include "core/shell/tray_tip.h"

#include "core/base/utf8.h"

namespace pelmora {

std::string FitUtf16Units(std::string_view text, std::size_t limit)
{
    std::size_t units = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = Utf8CharacterLength(text, at);
        // Four bytes of UTF-8 are a surrogate pair in UTF-16.
        const std::size_t width = length == 4 ? 2 : 1;
        if (units + width > limit) {
            break;
        }
        units += width;
        // A length of 0 marks a byte that is no UTF-8; stepping one byte past it keeps the loop
        // moving.
        at += length == 0 ? 1 : length;
    }
    return std::string(text.substr(0, at));
}

std::string TrayTip(std::string_view text)
{
    return FitUtf16Units(text, kTrayTipLength);
}

} // namespace pelmora
