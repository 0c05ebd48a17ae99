/*
 * Checks WindowTimer against the WM_TIMER messages it posts to a message-only window: intervals of
 * zero or less never start it, re-enabling it or setting the same interval keeps the running
 * countdown, a new interval restarts it from the change, and disabling stops it. FirstTick polls
 * the queue every 5 ms, so the tick times it returns are late by a few milliseconds plus
 * scheduling.
 */
#include "win32/widgets/window_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace pelmora {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A message-only window: WM_TIMER is read straight off the queue.
class WindowTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override { ::DestroyWindow(window_); }

    // When the first tick came, waiting until `until` at most.
    std::optional<Clock::time_point> FirstTick(Clock::time_point until) const
    {
        MSG message{};
        while (Clock::now() < until) {
            // PM_REMOVE takes the message off the queue, so a later call waits for a new tick.
            if (::PeekMessageW(&message, window_, WM_TIMER, WM_TIMER, PM_REMOVE)) {
                return Clock::now();
            }
            ::Sleep(5);
        }
        return std::nullopt;
    }

    HWND window_ = nullptr;
};

TEST_F(WindowTimerTest, ZeroAndNegativeIntervalsNeverFire)
{
    for (const int interval : {0, -1, -60000}) {
        const WindowTimer timer(window_, 1, interval, true);
        EXPECT_FALSE(timer.IsTicking()) << interval;
        EXPECT_FALSE(FirstTick(Clock::now() + milliseconds(100))) << interval;
    }
}

TEST_F(WindowTimerTest, ReEnablingOrSettingTheSameIntervalKeepsTheCountdown)
{
    const auto start = Clock::now();
    WindowTimer timer(window_, 1, 1000, true);
    ::Sleep(500);
    timer.SetEnabled(true);
    timer.SetInterval(1000);
    // Had either call restarted it, the tick would come at 1500 ms.
    const auto tick = FirstTick(start + milliseconds(3000));
    ASSERT_TRUE(tick);
    // The tick is due near 1000 ms; a restart at 500 ms would move it to 1500, above this bound.
    EXPECT_LT(*tick - start, milliseconds(1300));
}

TEST_F(WindowTimerTest, ChangingTheIntervalRestartsAndDisablingStops)
{
    const auto start = Clock::now();
    WindowTimer timer(window_, 1, 1000, true);
    ::Sleep(500);
    timer.SetInterval(800);
    // Counted from the change: about 1300 ms, not 1000.
    const auto tick = FirstTick(start + milliseconds(3000));
    ASSERT_TRUE(tick);
    // Without the restart the tick would come near 1000 ms; with it, near 500 + 800 = 1300.
    EXPECT_GT(*tick - start, milliseconds(1150));

    timer.SetEnabled(false);
    EXPECT_FALSE(timer.IsTicking());
    // After disabling, no tick arrives within a further second.
    EXPECT_FALSE(FirstTick(Clock::now() + milliseconds(1000)));
}

} // namespace
} // namespace pelmora
