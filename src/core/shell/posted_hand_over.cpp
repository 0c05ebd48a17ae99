/*
 * Lets the worker thread run a step on the user-interface thread and block until it has run.
 * Synchronize stores the step's address under the mutex, posts, and waits on done_. RunStep takes
 * the address, runs the step outside the lock and signals. Close ends any wait and drops a step
 * not yet taken.
 */
#include "core/shell/posted_hand_over.h"

#include <exception>
#include <utility>

#include "core/base/error_message.h"

namespace pelmora {

PostedHandOver::PostedHandOver(ShowError showError) : showError_(std::move(showError)) {}

bool PostedHandOver::Synchronize(const std::function<void()>& step)
{
    std::unique_lock lock(mutex_);
    if (closed_) {
        return false;
    }
    pending_ = &step;
    ran_ = false;
    if (!PostStep()) {
        pending_ = nullptr;
        return false;
    }
    done_.wait(lock, [this] { return ran_ || closed_; });
    if (!ran_) {
        pending_ = nullptr;
    }
    return ran_;
}

void PostedHandOver::RunStep()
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
    // The exception is caught so that ran_ is still set and the waiting worker still wakes.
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
    // The error is shown only after the worker is released, so a modal message cannot keep it
    // waiting.
    if (failure) {
        showError_(ErrorMessage(failure));
    }
}

void PostedHandOver::Close()
{
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        // A step the owner has not taken up yet never runs.
        pending_ = nullptr;
    }
    done_.notify_all();
}

} // namespace pelmora
