#pragma once

#include <windows.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "core/monitor/worker/hand_over.h"

namespace pelmora {

// Hands the check worker's steps to the thread of the window `owner`: a
// posted kStepMessage that the worker waits for. Every message loop of that
// thread dispatches it, modal ones (menus, message boxes, dialogs) included,
// so the worker goes on while they are open. The window passes the message
// to RunStep. A step that fails releases the worker first; then `showError`
// tells the user the failure's message.
class WindowHandOver final : public HandOver {
public:
    static constexpr UINT kStepMessage = WM_APP + 1;
    using ShowError = std::function<void(const std::string& message)>;

    explicit WindowHandOver(ShowError showError);

    // The window whose thread serves the steps; set before the first one.
    void SetOwner(HWND owner) { owner_ = owner; }
    // Runs the step handed over, if it is still pending; called by the
    // owner's window procedure for kStepMessage.
    void RunStep();

    bool Synchronize(const std::function<void()>& step) override;
    void Close() override;
    void ServeUntil(const std::function<bool()>& finished) override;
    void Notify() override;

private:
    HWND owner_ = nullptr;
    ShowError showError_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool closed_ = false;
    // The step currently handed over, and whether the owner has run it.
    const std::function<void()>* pending_ = nullptr;
    bool ran_ = false;
};

} // namespace pelmora
