/*
 * Shows a UTF-8 message, converted to wide text, in a modal box titled Error.
 */
#include "win32/widgets/error_box.h"

#include "core/base/windows/wide_text.h"

namespace pelmora {

void ShowErrorBox(HWND owner, const std::string& message)
{
    ::MessageBoxW(owner, WideFromUtf8(message).c_str(), L"Error", MB_OK | MB_ICONERROR);
}

} // namespace pelmora
