#pragma once

#include <chrono>
#include <functional>

namespace pelmora::test {

// Serves the test thread's messages, as the program's loop would, until
// `condition` holds or `patience` is over; whether it held. A WM_QUIT met
// on the way is noted, not acted on.
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds patience = std::chrono::seconds(10));
// Serves messages for that long.
void PumpFor(std::chrono::milliseconds span);
// Whether a WM_QUIT came since the last call.
bool TakeQuit();

} // namespace pelmora::test
