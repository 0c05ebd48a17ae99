/*
 * Checks Utf8FromLegacy and LegacyFromUtf8 against the system's 8-bit code page, one test per
 * page, each skipped unless LegacyCodePage reports that page is the one in use. Every case must
 * convert both ways, and a character the page lacks must give nullopt rather than a substitute.
 */
#include "core/base/legacy_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/legacy_code_page.h"

namespace pelmora {
namespace {

using test::LegacyCodePage;

TEST(LegacyText, WesternBytesBecomeTheirCharactersAndBack)
{
    const LegacyCodePage western(1252);
    if (!western.Chosen()) {
        GTEST_SKIP() << "this system's 8-bit code page is not Windows-1252";
    }
    const struct {
        std::string_view bytes;
        std::string_view text;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xE9", "caf\xC3\xA9"},                   // e acute
        {"\x80 5", "\xE2\x82\xAC 5"},                 // the euro sign of 0x80
        {"\x81\x8D\x8F", "\xC2\x81\xC2\x8D\xC2\x8F"}, // left out: C1 controls
        {"", ""},
    };
    // Each pair is checked in both directions, so a byte that is not in the page must also come
    // back from its UTF-8 form; the empty case gives empty both ways.
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8FromLegacy(c.bytes), c.text);
        EXPECT_EQ(LegacyFromUtf8(c.text), std::string(c.bytes));
    }
    // No best fit: a character the page lacks is refused, not made "?".
    EXPECT_EQ(LegacyFromUtf8("\xE6\x9D\xB1"), std::nullopt);
    EXPECT_EQ(LegacyFromUtf8("\xD0\x9F"), std::nullopt);
}

TEST(LegacyText, CyrillicBytesBecomeTheirCharactersAndBack)
{
    const LegacyCodePage cyrillic(1251);
    if (!cyrillic.Chosen()) {
        GTEST_SKIP() << "this system's 8-bit code page is not Windows-1251";
    }
    EXPECT_EQ(Utf8FromLegacy("\xCF\xF0\xE8\xE2\xE5\xF2"),
              "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    EXPECT_EQ(LegacyFromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"),
              std::string("\xCF\xF0\xE8\xE2\xE5\xF2"));
    EXPECT_EQ(Utf8FromLegacy("\x98"), "\xC2\x98"); // the one byte 1251 leaves out
    // E acute is not in 1251, so text holding it is refused.
    EXPECT_EQ(LegacyFromUtf8("caf\xC3\xA9"), std::nullopt);
}

} // namespace
} // namespace pelmora
