#pragma once

#include <string>

namespace pelmora {

// The user's locale's decimal separator; "." when the locale gives none.
std::wstring LocaleDecimalSeparator();

} // namespace pelmora
