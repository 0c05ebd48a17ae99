/*
 * Reads the user's decimal separator from the locale. The returned length counts the terminator,
 * so 0 on failure or 1 falls back to ".".
 */
#include "win32/widgets/locale_text.h"

#include <windows.h>

namespace pelmora {

std::wstring LocaleDecimalSeparator()
{
    wchar_t separator[8] = {};
    const int length = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    return length > 1 ? std::wstring(separator, static_cast<std::size_t>(length - 1))
                      : std::wstring(L".");
}

} // namespace pelmora
