#pragma once

#include <windows.h>

#include <functional>

#include "core/shell/posted_hand_over.h"

namespace pelmora {

// Hands the check worker's steps to the thread of the window `owner`: a
// posted kStepMessage, which every message loop of that thread dispatches,
// modal ones (menus, message boxes, dialogs) included, so the worker goes on
// while they are open. The window passes the message to RunStep.
class WindowHandOver final : public PostedHandOver {
public:
    static constexpr UINT kStepMessage = WM_APP + 1;

    explicit WindowHandOver(ShowError showError);

    // The window whose thread serves the steps; set before the first one.
    void SetOwner(HWND owner) { owner_ = owner; }

    void ServeUntil(const std::function<bool()>& finished) override;
    void Notify() override;

protected:
    bool PostStep() override;

private:
    HWND owner_ = nullptr;
};

} // namespace pelmora
