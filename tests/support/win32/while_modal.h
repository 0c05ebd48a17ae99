#pragma once

#include <windows.h>

#include <functional>

namespace pelmora::test {

// Runs `action` on this thread from inside the next message loop that serves
// timers: the way a test reaches a modal dialog's controls while the dialog
// runs. Actions run in the order they were given, one per timer tick.
void WhileModal(std::function<void()> action);

// The modal form this thread shows now: the visible form that is not
// disabled under another one; null when there is none.
HWND ActiveModal();

} // namespace pelmora::test
