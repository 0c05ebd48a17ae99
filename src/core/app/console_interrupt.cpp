/*
 * Sleep waits on the condition variable until its span ends or Tell, called from the system's
 * watcher, records an interrupt or a closing; Tell also notifies the hand-over.
 */
#include "core/app/console_interrupt.h"

namespace pelmora {

bool ConsoleInterrupt::Sleep(std::chrono::milliseconds span)
{
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, span, [this] { return raised_.load() || closing_; });
}

void ConsoleInterrupt::Tell(bool closing)
{
    {
        const std::lock_guard lock(mutex_);
        // A hangup counts as a closing only if no interrupt came first, so Raised keeps reporting
        // a real interrupt.
        if (closing && !raised_) {
            closing_ = true;
        } else {
            raised_ = true;
        }
    }
    wake_.notify_all();
    handOver_.Notify();
}

} // namespace pelmora
