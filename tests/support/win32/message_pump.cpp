/*
 * Drains the thread's queue with PeekMessage, tests the condition and sleeps up to 10 ms for new
 * input, repeating until the deadline. A WM_QUIT is kept in a file-wide flag, which TakeQuit reads
 * and clears.
 */
#include "support/win32/message_pump.h"

#include <windows.h>

namespace pelmora::test {
namespace {

bool quitSeen = false;

void ServePending()
{
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quitSeen = true;
            // Quit is skipped rather than dispatched, so the drain goes on serving the remaining
            // messages.
            continue;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

} // namespace

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience)
{
    const auto end = std::chrono::steady_clock::now() + patience;
    while (true) {
        ServePending();
        if (condition()) {
            return true;
        }
        // The condition is tested before the deadline, so a patience of zero still serves and
        // tests once.
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpFor(std::chrono::milliseconds span)
{
    PumpUntil([] { return false; }, span);
}

bool TakeQuit()
{
    const bool seen = quitSeen;
    quitSeen = false;
    return seen;
}

} // namespace pelmora::test
