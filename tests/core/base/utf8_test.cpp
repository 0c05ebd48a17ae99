#include "core/base/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace pelmora {
namespace {

TEST(Utf8, TellsWellFormedTextFromEveryKindOfBadSequence)
{
    using namespace std::string_view_literals;
    const struct {
        std::string_view bytes;
        bool valid;
    } cases[] = {
        {""sv, true},
        {"plain ascii"sv, true},
        {"caf\xC3\xA9"sv, true},              // two bytes
        {"\xE6\x9D\xB1\xE4\xBA\xAC"sv, true}, // three
        {"\xF0\x9F\x98\x80"sv, true},         // four
        {"\xF4\x8F\xBF\xBF"sv, true},         // U+10FFFF, the last
        {"a\0b"sv, true},                     // NUL is a character
        {"caf\xE9"sv, false},                 // Windows-1252 e acute
        {"\x80"sv, false},                    // stray continuation
        {"\xC3"sv, false},                    // cut at the end
        {"\xE6\x9D"sv, false},                // cut at the end
        {"\xC3\x28"sv, false},                // continuation missing
        {"\xC0\xAF"sv, false},                // overlong "/"
        {"\xE0\x80\xAF"sv, false},            // overlong, three bytes
        {"\xF0\x80\x80\xAF"sv, false},        // overlong, four bytes
        {"\xED\xA0\x80"sv, false},            // surrogate U+D800
        {"\xF4\x90\x80\x80"sv, false},        // above U+10FFFF
        {"\xF5\x80\x80\x80"sv, false},        // no such lead byte
        {"\xE6\x9D\x41"sv, false},            // third byte not continuation
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(std::string(c.bytes));
    }
}

} // namespace
} // namespace pelmora
