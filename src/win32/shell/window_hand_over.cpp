/*
 * Posts the worker's steps to the owner window's thread. While a caller waits, it runs a message
 * loop of its own, so posted steps are still dispatched.
 */
#include "win32/shell/window_hand_over.h"

#include <optional>
#include <utility>

namespace pelmora {

WindowHandOver::WindowHandOver(ShowError showError) : PostedHandOver(std::move(showError)) {}

bool WindowHandOver::PostStep()
{
    // Returns false when the post fails.
    return ::PostMessageW(owner_, kStepMessage, 0, 0) != FALSE;
}

void WindowHandOver::ServeUntil(const std::function<bool()>& finished)
{
    // A quit asked for meanwhile is the outer loop's: keep it for that loop.
    std::optional<int> quit;
    MSG message{};
    while (!finished()) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // A WM_QUIT only records its code and the loop goes on; a later quit replaces an
            // earlier one.
            quit = static_cast<int>(message.wParam);
            continue;
        }
        // When GetMessage fails (-1), serving stops even though finished() is still false.
        if (got < 0) {
            break;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    if (quit) {
        ::PostQuitMessage(*quit);
    }
}

// WM_NULL does nothing when dispatched, but it wakes a GetMessage waiting in ServeUntil so that
// finished() is checked again.
void WindowHandOver::Notify()
{
    ::PostMessageW(owner_, WM_NULL, 0, 0);
}

} // namespace pelmora
