/*
 * Turns any bytes into valid UTF-8 that can be read back to the same bytes: Utf8CharacterLength
 * decides at each position whether a well-formed character starts there, which is copied whole, or
 * not, and then one byte is written as backslash, x and two hex digits.
 */
#include "core/base/reversible_text.h"

#include <cstddef>

#include "core/base/utf8.h"

namespace pelmora {
namespace {

void AppendByteEscape(std::string& text, unsigned char byte)
{
    constexpr std::string_view kHex = "0123456789ABCDEF";
    text += "\\x";
    // High nibble first: byte 0xE9 gives "E" then "9", so "\xE9".
    text += kHex[byte >> 4U];
    text += kHex[byte & 0x0FU];
}

} // namespace

std::string ReversibleText(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = Utf8CharacterLength(bytes, i);
        if (length == 0) {
            // Only the one byte is escaped, so the next byte is judged afresh and a valid
            // character right after it still stands as it is.
            AppendByteEscape(text, static_cast<unsigned char>(bytes[i]));
            ++i;
        } else if (bytes[i] == '\\' && i + 1 < bytes.size() && bytes[i + 1] == 'x') {
            // Otherwise a name that holds "\xE9" itself would read back as
            // the byte.
            AppendByteEscape(text, '\\');
            ++i;
        } else {
            text.append(bytes, i, length);
            i += length;
        }
    }
    return text;
}

} // namespace pelmora
