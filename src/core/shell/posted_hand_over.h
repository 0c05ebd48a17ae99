#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "core/monitor/worker/hand_over.h"

namespace pelmora {

// Hands the check worker's steps to the user-interface thread by a post
// that its event loop serves (every loop on that thread, modal ones
// included), and waits until the step ran there or the hand-over closed. A
// step that fails releases the worker first; then `showError` tells the user
// the failure's message. A front-end only posts and serves.
class PostedHandOver : public HandOver {
public:
    using ShowError = std::function<void(const std::string& message)>;

    explicit PostedHandOver(ShowError showError);

    bool Synchronize(const std::function<void()>& step) final;
    void Close() final;

    // Runs the step handed over, if it is still pending; the user-interface
    // thread calls it for each post.
    void RunStep();

protected:
    // Asks the user-interface thread to call RunStep once; false when it
    // cannot be asked, and the step is then not handed over.
    virtual bool PostStep() = 0;

private:
    ShowError showError_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool closed_ = false;
    // The step currently handed over, and whether the owner has run it.
    const std::function<void()>* pending_ = nullptr;
    bool ran_ = false;
};

} // namespace pelmora
