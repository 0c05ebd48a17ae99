#pragma once

#include <windows.h>

#include <cstdint>

namespace pelmora {

// A window timer (WM_TIMER with `id` to `owner`) with the rules the program
// relies on: an interval of 0 or less never fires; enabling an enabled timer
// does not restart its countdown; setting an interval restarts the
// countdown only when the value changes.
class WindowTimer {
public:
    WindowTimer(HWND owner, UINT_PTR id, std::int32_t interval, bool enabled);
    ~WindowTimer();
    WindowTimer(const WindowTimer&) = delete;
    WindowTimer& operator=(const WindowTimer&) = delete;

    UINT_PTR Id() const { return id_; }
    std::int32_t Interval() const { return interval_; }
    void SetInterval(std::int32_t interval);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Whether a countdown actually runs (enabled with a usable interval).
    bool IsTicking() const { return ticking_; }

private:
    void Restart();

    HWND owner_;
    UINT_PTR id_;
    std::int32_t interval_;
    bool enabled_;
    bool ticking_ = false;
};

} // namespace pelmora
