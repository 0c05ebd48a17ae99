/*
 * Checks which Windows ANSI code page name a POSIX locale name maps to, and which locale variable
 * gives the user's locale.
 */
#include "core/base/posix/ansi_code_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/scoped_env.h"

namespace pelmora {
namespace {

TEST(AnsiCodePage, FollowsTheLocalesLanguageAsWindowsDoes)
{
    const struct {
        const char* locale;
        std::string_view codePage;
    } cases[] = {
        {"ru_RU.UTF-8", "CP1251"}, {"uk_UA", "CP1251"},
        {"de_DE.UTF-8", "CP1252"}, {"pl_PL.ISO-8859-2", "CP1250"},
        {"el_GR.UTF-8", "CP1253"}, {"ja_JP.eucJP", "CP932"},
        {"zh_CN.UTF-8", "CP936"},  {"zh_TW.UTF-8", "CP950"},
        {"sr_RS@latin", "CP1250"}, {"sr_RS.UTF-8", "CP1251"},
        {"C", "CP1252"},           {"POSIX", "CP1252"},
        {"C.UTF-8", "CP1252"},     {"", "CP1252"},
        {"xx_YY", "CP1252"},
    };
    // The language decides and the charset suffix does not (pl_PL.ISO-8859-2 gives CP1250);
    // Serbian turns on the @latin modifier, and C, POSIX, empty and unknown names fall back to
    // CP1252.
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiCodePageOf(c.locale), c.codePage) << c.locale;
    }
}

TEST(AnsiCodePage, TheUsersIsTheFirstLocaleVariableSet)
{
    // LC_ALL set but empty counts as not set, so LC_CTYPE's el_GR decides and gives CP1253.
    const test::ScopedEnv all("LC_ALL", std::string());
    const test::ScopedEnv type("LC_CTYPE", std::string("el_GR.UTF-8"));
    const test::ScopedEnv lang("LANG", std::string("ru_RU.UTF-8"));
    EXPECT_EQ(std::string_view(UsersAnsiCodePage()), "CP1253");
    {
        const test::ScopedEnv noType("LC_CTYPE", std::nullopt);
        // Without LC_CTYPE, LANG's ru_RU gives CP1251; leaving the block restores LC_CTYPE.
        EXPECT_EQ(std::string_view(UsersAnsiCodePage()), "CP1251");
    }
    const test::ScopedEnv noLang("LANG", std::nullopt);
    const test::ScopedEnv noType("LC_CTYPE", std::nullopt);
    // With LC_ALL empty and both LANG and LC_CTYPE unset, the CP1252 fallback applies.
    EXPECT_EQ(std::string_view(UsersAnsiCodePage()), "CP1252");
}

} // namespace
} // namespace pelmora
