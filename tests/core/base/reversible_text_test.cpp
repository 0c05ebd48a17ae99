#include "core/base/reversible_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "core/base/utf8.h"

namespace pelmora {
namespace {

using namespace std::string_view_literals;

std::optional<unsigned> HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    return std::nullopt;
}

// The reading the header documents: each "\x" and two hex digits is that
// byte, anything else stands for itself.
std::string BytesOfReversibleText(std::string_view text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 2) == "\\x" && i + 3 < text.size() && HexValue(text[i + 2]) &&
            HexValue(text[i + 3])) {
            bytes += static_cast<char>(*HexValue(text[i + 2]) * 16 + *HexValue(text[i + 3]));
            i += 3;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

TEST(ReversibleText, KeepsValidTextAndEscapesEveryOtherByte)
{
    const struct {
        std::string_view bytes;
        std::string_view text;
    } cases[] = {
        {""sv, ""sv},
        {"web.example"sv, "web.example"sv},
        {R"(\\server\share)"sv, R"(\\server\share)"sv}, // no "x" after a backslash
        {"caf\xC3\xA9.local"sv, "caf\xC3\xA9.local"sv},
        {"\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"sv, "\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"sv},
        {"a\0b"sv, "a\0b"sv},
        {"caf\xE9.local"sv, R"(caf\xE9.local)"sv}, // Windows-1252 e acute
        {"caf\xE8.local"sv, R"(caf\xE8.local)"sv}, // and e grave stays another
        {"\x80"sv, R"(\x80)"sv},                   // lone continuation
        {"\xC3"sv, R"(\xC3)"sv},                   // cut at the end
        {"\xE6\x9D"sv, R"(\xE6\x9D)"sv},
        {"\xE6\x9Dz"sv, R"(\xE6\x9Dz)"sv},               // cut before ASCII
        {"\xE6\xC3\xA9"sv, "\\xE6\xC3\xA9"sv},           // cut before a valid character
        {"\xC0\xAF"sv, R"(\xC0\xAF)"sv},                 // overlong "/"
        {"\xE0\x80\xAF"sv, R"(\xE0\x80\xAF)"sv},         // overlong, three bytes
        {"\xF0\x80\x80\xAF"sv, R"(\xF0\x80\x80\xAF)"sv}, // overlong, four bytes
        {"\xED\xA0\x80"sv, R"(\xED\xA0\x80)"sv},         // surrogate U+D800
        {"\xF4\x90\x80\x80"sv, R"(\xF4\x90\x80\x80)"sv}, // above U+10FFFF
        {"\xFF\xFE"sv, R"(\xFF\xFE)"sv},
        {R"(\x)"sv, R"(\x5Cx)"sv},
        {R"(\\x)"sv, R"(\\x5Cx)"sv},
        {R"(caf\xE9)"sv, R"(caf\x5CxE9)"sv}, // the escape's own letters
        {"\\\xE9"sv, R"(\\xE9)"sv},          // a backslash, then the byte
        {R"(\X41 \)"sv, R"(\X41 \)"sv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        const std::string text = ReversibleText(c.bytes);
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(IsValidUtf8(text));
        EXPECT_EQ(BytesOfReversibleText(text), c.bytes);
    }
}

// Random bytes, drawn mostly from the ones that make escapes, valid
// characters and broken ones, read back as they were: so no two texts of
// different bytes are the same.
TEST(ReversibleText, AnyBytesReadBackAsTheyWere)
{
    constexpr std::string_view kTricky = "\\xX0E9aF\x80\xA9\xBF\xC3\xE6\x9D\xED\xA0\xF0\x9F\xF4\x90"
                                         "\xC0\xFF"sv;
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<std::size_t> tricky(0, kTricky.size() - 1);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        for (int n = length(random); n > 0; --n) {
            bytes +=
                anyByte(random) < 64 ? static_cast<char>(anyByte(random)) : kTricky[tricky(random)];
        }
        const std::string text = ReversibleText(bytes);
        ASSERT_TRUE(IsValidUtf8(text)) << testing::PrintToString(bytes);
        ASSERT_EQ(BytesOfReversibleText(text), bytes) << testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace pelmora
