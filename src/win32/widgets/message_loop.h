#pragma once

#include <windows.h>

#include <functional>

namespace pelmora {

// What every message loop of the program offers a message before anything
// else (the help key); true when it took the message.
void SetMessageFilter(std::function<bool(const MSG&)> filter);

// Waits for one message and handles it: the filter, then the keyboard
// navigation of `dialog` (null: none), then the window it is for. False
// once the program is asked to end; the request then stays queued for the
// outermost loop.
bool PumpMessage(HWND dialog);

// Runs the program's main loop until it is asked to end; the exit code.
int RunMessageLoop();

} // namespace pelmora
