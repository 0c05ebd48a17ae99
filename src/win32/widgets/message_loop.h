#pragma once

#include <windows.h>

#include <functional>

namespace pelmora {

// What every message loop of the program offers a message before anything
// else (the help key); true when it took the message.
void SetMessageFilter(std::function<bool(const MSG&)> filter);

// A form that is not modal takes Tab, the arrow keys, Enter and Escape as
// a modal one does, in every message loop, while it is added.
void AddModelessForm(HWND form);
void RemoveModelessForm(HWND form);

// Waits for one message and handles it: the filter, then the keyboard
// navigation of `dialog` (null: none) or of the modeless form the message is
// for, then the window it is for. False once the program is asked to end;
// the request then stays queued for the outermost loop.
bool PumpMessage(HWND dialog);

// Runs the program's main loop until it is asked to end; the exit code.
int RunMessageLoop();

} // namespace pelmora
