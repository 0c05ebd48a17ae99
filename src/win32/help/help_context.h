#pragma once

#include <windows.h>

#include "core/help/help_context.h"

namespace pelmora {

// A window's help context rides on the window itself, as its context help
// identifier.
void SetHelpContext(HWND window, HelpContext context);

// The window's own context, None when it carries none.
HelpContext HelpContextOf(HWND window);

// The context that F1 in this window opens: its own, or else that of the
// nearest window around it, up to and including its form (a dialog does not
// borrow the context of the window that owns it). None when none has one.
HelpContext HelpContextFor(HWND window);

} // namespace pelmora
