#include "win32/shell/window_hand_over.h"

#include <exception>
#include <optional>
#include <utility>

#include "core/base/error_message.h"

namespace pelmora {

WindowHandOver::WindowHandOver(ShowError showError) : showError_(std::move(showError)) {}

bool WindowHandOver::Synchronize(const std::function<void()>& step)
{
    std::unique_lock lock(mutex_);
    if (closed_) {
        return false;
    }
    pending_ = &step;
    ran_ = false;
    if (!::PostMessageW(owner_, kStepMessage, 0, 0)) {
        pending_ = nullptr;
        return false;
    }
    done_.wait(lock, [this] { return ran_ || closed_; });
    if (!ran_) {
        pending_ = nullptr;
    }
    return ran_;
}

void WindowHandOver::RunStep()
{
    const std::function<void()>* taken = nullptr;
    {
        const std::lock_guard guard(mutex_);
        taken = pending_;
        pending_ = nullptr;
    }
    if (taken == nullptr) {
        return; // abandoned
    }
    std::exception_ptr failure;
    try {
        (*taken)();
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard guard(mutex_);
        ran_ = true;
        done_.notify_all();
    }
    if (failure) {
        showError_(ErrorMessage(failure));
    }
}

void WindowHandOver::Close()
{
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        // A step the owner has not taken up yet never runs.
        pending_ = nullptr;
    }
    done_.notify_all();
}

void WindowHandOver::ServeUntil(const std::function<bool()>& finished)
{
    // A quit asked for meanwhile is the outer loop's: keep it for that loop.
    std::optional<int> quit;
    MSG message{};
    while (!finished()) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            quit = static_cast<int>(message.wParam);
            continue;
        }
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

void WindowHandOver::Notify()
{
    ::PostMessageW(owner_, WM_NULL, 0, 0);
}

} // namespace pelmora
