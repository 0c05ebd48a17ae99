/*
 * Runs queued actions from a thread timer, so a test can act while a modal loop that dispatches
 * messages blocks its call. WhileModal appends an action and starts one 20 ms timer if none is
 * running. Each tick runs one action, in order, and the first tick that finds the queue empty
 * kills the timer. ActiveModal searches this thread's windows for a visible, enabled window of the
 * program's dialog class.
 */
#include "support/win32/while_modal.h"

#include <windows.h>

#include <deque>
#include <string_view>
#include <utility>

namespace pelmora::test {
namespace {

std::deque<std::function<void()>>& Pending()
{
    static std::deque<std::function<void()>> pending;
    return pending;
}

UINT_PTR timer = 0;

void CALLBACK Tick(HWND /*window*/, UINT /*message*/, UINT_PTR /*id*/, DWORD /*time*/)
{
    if (Pending().empty()) {
        ::KillTimer(nullptr, timer);
        timer = 0;
        return;
    }
    // The action is taken off the queue before it runs, so an action that queues more or opens its
    // own modal loop finds a consistent queue.
    std::function<void()> action = std::move(Pending().front());
    Pending().pop_front();
    action();
}

} // namespace

void WhileModal(std::function<void()> action)
{
    Pending().push_back(std::move(action));
    if (timer == 0) {
        timer = ::SetTimer(nullptr, 0, 20, &Tick);
    }
}

HWND ActiveModal()
{
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            // Names longer than 31 characters are cut short and never match. Returning TRUE
            // continues the walk, so the last matching window wins.
            wchar_t className[32] = {};
            ::GetClassNameW(window, className, 32);
            if (std::wstring_view(className) == L"PelmoraDialog" && ::IsWindowVisible(window) &&
                ::IsWindowEnabled(window)) {
                *reinterpret_cast<HWND*>(result) = window;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace pelmora::test
