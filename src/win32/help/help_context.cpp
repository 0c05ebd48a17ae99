/*
 * Keeps a window's help context in its context help identifier; HelpContextFor climbs from a
 * window through its parents to the first one that carries a context.
 */
#include "win32/help/help_context.h"

namespace pelmora {

void SetHelpContext(HWND window, HelpContext context)
{
    ::SetWindowContextHelpId(window, static_cast<DWORD>(context));
}

HelpContext HelpContextOf(HWND window)
{
    return HelpContext{static_cast<int>(::GetWindowContextHelpId(window))};
}

HelpContext HelpContextFor(HWND window)
{
    for (HWND at = window; at != nullptr; at = ::GetParent(at)) {
        if (const HelpContext context = HelpContextOf(at); context != HelpContext::None) {
            return context;
        }
        // Past a form, GetParent names its owner.
        if ((::GetWindowLongW(at, GWL_STYLE) & WS_CHILD) == 0) {
            // A window without WS_CHILD ends the climb, after its own context has been checked.
            break;
        }
    }
    return HelpContext::None;
}

} // namespace pelmora
