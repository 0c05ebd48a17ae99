#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "core/monitor/worker/hand_over.h"

namespace pelmora {

// Ctrl+C and termination requests to the console checker, taken beside the
// main thread so that it is told at whatever it waits for: SIGINT, SIGTERM
// and SIGHUP on Linux (posix/), the console's control events on Windows
// (windows/).
class ConsoleInterrupt {
public:
    // Made before any other thread: on Linux the signals are blocked here,
    // so every later thread inherits the mask and only the watcher takes
    // them.
    explicit ConsoleInterrupt(HandOver& handOver);
    ConsoleInterrupt(const ConsoleInterrupt&) = delete;
    ConsoleInterrupt& operator=(const ConsoleInterrupt&) = delete;
    ~ConsoleInterrupt();

    bool Raised() const { return raised_.load(); }

    // Waits up to `span`; returns false when interrupted, or when the run
    // is to end without an interrupt (a hangup).
    bool Sleep(std::chrono::milliseconds span);

    // The system's watcher, in the system's folder.
    struct Watcher;

private:
    // From the watcher: an interrupt, or the end of the run without one.
    void Tell(bool closing);

    HandOver& handOver_;
    std::atomic<bool> raised_{false};
    bool closing_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::unique_ptr<Watcher> watcher_;
};

} // namespace pelmora
