#include "core/status/case_fold.h"

#include "core/base/utf8.h"

namespace pelmora {
namespace {

constexpr char32_t kStrayByteBase = 0x110000;

char32_t Decode(std::string_view bytes, std::size_t at, std::size_t length)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    switch (length) {
    case 1: return byte(0);
    case 2: return (char32_t{byte(0) & 0x1FU} << 6U) | (byte(1) & 0x3FU);
    case 3:
        return (char32_t{byte(0) & 0x0FU} << 12U) | (char32_t{byte(1) & 0x3FU} << 6U) |
               (byte(2) & 0x3FU);
    default:
        return (char32_t{byte(0) & 0x07U} << 18U) | (char32_t{byte(1) & 0x3FU} << 12U) |
               (char32_t{byte(2) & 0x3FU} << 6U) | (byte(3) & 0x3FU);
    }
}

bool Between(char32_t c, char32_t first, char32_t last)
{
    return c >= first && c <= last;
}

// Latin Extended-A pairs a capital with the small letter right after it,
// in runs that start on an even or on an odd code point. U+0130 and U+0131,
// the Turkish dotted and dotless i, pair with the plain i and I instead, so
// they stay as they are.
bool IsPairedCapital(char32_t c)
{
    const bool even = c % 2 == 0;
    return (Between(c, 0x100, 0x12F) && even) || (Between(c, 0x132, 0x137) && even) ||
           (Between(c, 0x139, 0x148) && !even) || (Between(c, 0x14A, 0x177) && even) ||
           (Between(c, 0x179, 0x17E) && !even);
}

char32_t Fold(char32_t c)
{
    if (Between(c, 'A', 'Z') || (Between(c, 0xC0, 0xDE) && c != 0xD7) ||
        (Between(c, 0x391, 0x3A9) && c != 0x3A2) || Between(c, 0x410, 0x42F)) {
        return c + 0x20;
    }
    if (IsPairedCapital(c)) {
        return c + 1;
    }
    if (Between(c, 0x400, 0x40F)) {
        return c + 0x50;
    }
    switch (c) {
    case 0x178: return 0xFF;  // Ÿ
    case 0x3C2: return 0x3C3; // final sigma
    default: return c;
    }
}

} // namespace

std::u32string FoldCase(std::string_view utf8)
{
    std::u32string folded;
    folded.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t length = Utf8CharacterLength(utf8, at);
        if (length == 0) {
            folded += static_cast<char32_t>(kStrayByteBase + static_cast<unsigned char>(utf8[at]));
            ++at;
        } else {
            folded += Fold(Decode(utf8, at, length));
            at += length;
        }
    }
    return folded;
}

} // namespace pelmora
