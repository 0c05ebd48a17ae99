#include "support/legacy_code_page.h"

#include <optional>
#include <string>

#include "support/scoped_env.h"

namespace pelmora::test {

// A locale whose Windows counterpart has that ANSI code page; it need not
// be installed, the code page is taken from its name.
struct LegacyCodePage::Choice {
    ScopedEnv all;
    explicit Choice(const char* locale) : all("LC_ALL", std::string(locale)) {}
};

LegacyCodePage::LegacyCodePage(unsigned codePage)
{
    const char* locale = codePage == 1251   ? "ru_RU.UTF-8"
                         : codePage == 1250 ? "pl_PL.UTF-8"
                         : codePage == 1252 ? "en_US.UTF-8"
                                            : nullptr;
    if (locale != nullptr) {
        choice_ = std::make_unique<Choice>(locale);
        chosen_ = true;
    }
}

LegacyCodePage::~LegacyCodePage() = default;

} // namespace pelmora::test
