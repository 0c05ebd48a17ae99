/*
 * Maps a POSIX locale name to the Windows ANSI code page a system with that language would use.
 * The locale is split into language, territory and modifier, and the exceptions for Chinese
 * territories and Latin Serbian are tested before the language table. UsersAnsiCodePage takes the
 * locale from the environment in the usual precedence.
 */
#include "core/base/posix/ansi_code_page.h"

#include <array>
#include <cstdlib>

namespace pelmora {
namespace {

// One row maps a language code to the iconv-style name of its code page.
struct LanguageCodePage {
    std::string_view language;
    const char* codePage;
};

// Windows's ANSI code page by language; every other language is 1252.
constexpr std::array kCodePages{
    LanguageCodePage{"th", "CP874"},  LanguageCodePage{"ja", "CP932"},
    LanguageCodePage{"zh", "CP936"},  LanguageCodePage{"ko", "CP949"},
    LanguageCodePage{"cs", "CP1250"}, LanguageCodePage{"hu", "CP1250"},
    LanguageCodePage{"pl", "CP1250"}, LanguageCodePage{"ro", "CP1250"},
    LanguageCodePage{"hr", "CP1250"}, LanguageCodePage{"sk", "CP1250"},
    LanguageCodePage{"sl", "CP1250"}, LanguageCodePage{"sq", "CP1250"},
    LanguageCodePage{"bs", "CP1250"}, LanguageCodePage{"ru", "CP1251"},
    LanguageCodePage{"uk", "CP1251"}, LanguageCodePage{"be", "CP1251"},
    LanguageCodePage{"bg", "CP1251"}, LanguageCodePage{"mk", "CP1251"},
    LanguageCodePage{"kk", "CP1251"}, LanguageCodePage{"ky", "CP1251"},
    LanguageCodePage{"tt", "CP1251"}, LanguageCodePage{"mn", "CP1251"},
    LanguageCodePage{"sr", "CP1251"}, LanguageCodePage{"tg", "CP1251"},
    LanguageCodePage{"el", "CP1253"}, LanguageCodePage{"tr", "CP1254"},
    LanguageCodePage{"az", "CP1254"}, LanguageCodePage{"uz", "CP1254"},
    LanguageCodePage{"he", "CP1255"}, LanguageCodePage{"yi", "CP1255"},
    LanguageCodePage{"ar", "CP1256"}, LanguageCodePage{"fa", "CP1256"},
    LanguageCodePage{"ur", "CP1256"}, LanguageCodePage{"et", "CP1257"},
    LanguageCodePage{"lt", "CP1257"}, LanguageCodePage{"lv", "CP1257"},
    LanguageCodePage{"vi", "CP1258"},
};

} // namespace

// Takes "sr_RS.UTF-8@latin" as modifier "latin", then "sr_RS", language "sr" and territory "RS",
// and returns CP1250.
const char* AnsiCodePageOf(std::string_view locale)
{
    // language[_territory][.codeset][@modifier]
    const std::string_view modifier =
        locale.find('@') == std::string_view::npos ? "" : locale.substr(locale.find('@') + 1);
    // When no codeset or modifier is present, find_first_of gives npos and the whole name stays.
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::string_view language = locale.substr(0, locale.find('_'));
    const std::string_view territory =
        locale.find('_') == std::string_view::npos ? "" : locale.substr(locale.find('_') + 1);
    // Traditional Chinese regions use CP950; other "zh" locales, such as zh_CN, fall to CP936 in
    // the table.
    if (language == "zh" && (territory == "TW" || territory == "HK" || territory == "MO")) {
        return "CP950";
    }
    // Serbian in Latin letters is written in Central European's page.
    if (language == "sr" && modifier == "latin") {
        return "CP1250";
    }
    // A linear search is enough for a table of a few dozen short rows.
    for (const LanguageCodePage& row : kCodePages) {
        if (row.language == language) {
            return row.codePage;
        }
    }
    return "CP1252";
}

const char* UsersAnsiCodePage()
{
    // LC_ALL overrides LC_CTYPE, which overrides LANG; the first one set wins.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        // Read only; nothing in the program sets the environment.
        const char* value = std::getenv(name); // NOLINT(concurrency-mt-unsafe)
        // A variable that is set but empty is skipped, as the locale rules treat it as unset.
        if (value != nullptr && *value != '\0') {
            return AnsiCodePageOf(value);
        }
    }
    // "C" matches no language row, so the result is CP1252.
    return AnsiCodePageOf("C");
}

} // namespace pelmora
