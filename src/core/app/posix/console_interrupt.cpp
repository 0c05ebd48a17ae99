#include "core/app/console_interrupt.h"

#include <pthread.h>

#include <csignal>
#include <thread>

namespace pelmora {

// A thread of its own that waits for the signals, which every thread keeps
// blocked.
struct ConsoleInterrupt::Watcher {
    sigset_t signals{};
    std::thread thread;
};

ConsoleInterrupt::ConsoleInterrupt(HandOver& handOver)
    : handOver_(handOver), watcher_(std::make_unique<Watcher>())
{
    sigemptyset(&watcher_->signals);
    sigaddset(&watcher_->signals, SIGINT);
    sigaddset(&watcher_->signals, SIGTERM);
    sigaddset(&watcher_->signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &watcher_->signals, nullptr);
    watcher_->thread = std::thread([this] {
        int signal = 0;
        sigwait(&watcher_->signals, &signal);
        Tell(signal == SIGHUP);
    });
}

ConsoleInterrupt::~ConsoleInterrupt()
{
    // Ends the wait of a watcher that saw no signal; one that did has ended.
    pthread_kill(watcher_->thread.native_handle(), SIGHUP);
    watcher_->thread.join();
}

} // namespace pelmora
