#include "core/app/console_interrupt.h"

#include <windows.h>

namespace pelmora {
namespace {

// The console calls its handlers on a thread it starts for each event; the
// handler finds the object here, under the lock, so that the object may go
// while an event comes.
std::mutex currentMutex;
ConsoleInterrupt::Watcher* current = nullptr;

} // namespace

struct ConsoleInterrupt::Watcher {
    ConsoleInterrupt* owner = nullptr;

    // Ctrl+C, Ctrl+Break, the console window closing, logoff and shutdown
    // all end the run as an interrupt.
    static BOOL WINAPI Handle(DWORD event)
    {
        switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: {
            const std::lock_guard lock(currentMutex);
            if (current != nullptr) {
                current->owner->Tell(false);
            }
            return TRUE;
        }
        default: return FALSE;
        }
    }
};

ConsoleInterrupt::ConsoleInterrupt(HandOver& handOver)
    : handOver_(handOver), watcher_(std::make_unique<Watcher>())
{
    watcher_->owner = this;
    {
        const std::lock_guard lock(currentMutex);
        current = watcher_.get();
    }
    ::SetConsoleCtrlHandler(&Watcher::Handle, TRUE);
}

ConsoleInterrupt::~ConsoleInterrupt()
{
    ::SetConsoleCtrlHandler(&Watcher::Handle, FALSE);
    const std::lock_guard lock(currentMutex);
    current = nullptr;
}

} // namespace pelmora
