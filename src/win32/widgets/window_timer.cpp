/*
 * Keeps one Win32 timer in step with an interval and an enabled flag. Each setter returns early on
 * an unchanged value, so only a real change reaches Restart. Restart always stops any running
 * countdown before it decides whether to start a new one.
 */
#include "win32/widgets/window_timer.h"

namespace pelmora {

WindowTimer::WindowTimer(HWND owner, UINT_PTR id, std::int32_t interval, bool enabled)
    : owner_(owner), id_(id), interval_(interval), enabled_(enabled)
{
    Restart();
}

WindowTimer::~WindowTimer()
{
    // The timer is killed only when SetTimer actually succeeded, so a failed start leaves nothing
    // to stop.
    if (ticking_) {
        ::KillTimer(owner_, id_);
    }
}

void WindowTimer::SetInterval(std::int32_t interval)
{
    if (interval == interval_) {
        return;
    }
    interval_ = interval;
    Restart();
}

void WindowTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    Restart();
}

void WindowTimer::Restart()
{
    if (ticking_) {
        ::KillTimer(owner_, id_);
        ticking_ = false;
    }
    if (enabled_ && interval_ > 0) {
        // ticking_ follows SetTimer's result, so a refused start reads as not ticking. An interval
        // of 0 or less skips the call entirely, since the cast to UINT would turn a negative value
        // into a huge one.
        ticking_ = ::SetTimer(owner_, id_, static_cast<UINT>(interval_), nullptr) != 0;
    }
}

} // namespace pelmora
