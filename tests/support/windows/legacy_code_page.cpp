#include "support/legacy_code_page.h"

#include <windows.h>

namespace pelmora::test {

// The ANSI code page is the process's, fixed at its start (under Wine by
// the locale it was started in).
struct LegacyCodePage::Choice {};

LegacyCodePage::LegacyCodePage(unsigned codePage) : chosen_(::GetACP() == codePage) {}

LegacyCodePage::~LegacyCodePage() = default;

} // namespace pelmora::test
