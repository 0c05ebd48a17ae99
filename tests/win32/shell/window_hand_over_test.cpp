/*
 * Checks that WindowHandOver runs a worker thread's step on the thread of its owner window.
 * Synchronize, called from the worker, waits while the window's procedure answers kStepMessage by
 * calling RunStep. HandOverWindow plays the main window. The fixture declares errors_, then the
 * hand-over, then the window, so each member exists before the next one uses it. The tests cover
 * plain and modal loops, Close abandoning a step not yet run, a throwing step, and ServeUntil
 * leaving a WM_QUIT for the outer loop.
 */
#include "win32/shell/window_hand_over.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/win32/message_pump.h"

namespace pelmora {
namespace {

using test::PumpUntil;

// A window whose procedure serves the hand-over, as the main window does.
class HandOverWindow {
public:
    explicit HandOverWindow(WindowHandOver& handOver)
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"HandOverTestWindow";
        ::RegisterClassW(&windowClass);
        window_ = ::CreateWindowExW(0, L"HandOverTestWindow", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                    nullptr, windowClass.hInstance, nullptr);
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&handOver));
        handOver.SetOwner(window_);
    }
    ~HandOverWindow() { ::DestroyWindow(window_); }
    HandOverWindow(const HandOverWindow&) = delete;
    HandOverWindow& operator=(const HandOverWindow&) = delete;

    HWND Handle() const { return window_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* handOver =
            reinterpret_cast<WindowHandOver*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        // Only the step message, and only once the pointer is set, runs a step; everything else
        // gets default handling.
        if (message == WindowHandOver::kStepMessage && handOver != nullptr) {
            handOver->RunStep();
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    HWND window_;
};

class WindowHandOverTest : public ::testing::Test {
protected:
    std::vector<std::string> errors_;
    // The callback collects each message a failing step reports, in order.
    WindowHandOver handOver_{[this](const std::string& message) { errors_.push_back(message); }};
    HandOverWindow window_{handOver_};
};

TEST_F(WindowHandOverTest, StepRunsOnTheWindowThreadWhileTheWorkerWaits)
{
    const DWORD uiThread = ::GetCurrentThreadId();
    // Atomic because the test must not assume which thread writes it until the last check proves
    // it was the UI thread.
    std::atomic<DWORD> ranOn{0};
    auto worker = std::async(std::launch::async, [&] {
        return handOver_.Synchronize([&] { ranOn = ::GetCurrentThreadId(); });
    });
    // The worker stays blocked until this thread dispatches the posted step; without pumping here
    // the step would never run.
    ASSERT_TRUE(PumpUntil([&] { return ranOn != 0; }));
    EXPECT_TRUE(worker.get());
    EXPECT_EQ(ranOn, uiThread);
}

// A modal loop (here a message box's) serves steps too, so the worker goes
// on while a menu or dialog is open.
TEST_F(WindowHandOverTest, ModalLoopsServeSteps)
{
    std::atomic<bool> ranInside{false};
    std::thread worker([&] {
        handOver_.Synchronize([&] {
            ranInside = true;
            ::PostMessageW(::FindWindowW(nullptr, L"HandOverModal"), WM_CLOSE, 0, 0);
        });
    });
    ::MessageBoxW(window_.Handle(), L"served?", L"HandOverModal", MB_OK);
    worker.join();
    EXPECT_TRUE(ranInside);
}

TEST_F(WindowHandOverTest, ClosingAbandonsTheStepNotYetRun)
{
    std::atomic<bool> ran{false};
    auto worker =
        std::async(std::launch::async, [&] { return handOver_.Synchronize([&] { ran = true; }); });
    ::Sleep(50); // the step is posted, nobody serves it
    handOver_.Close();
    // Close releases the waiting worker, and Synchronize returns false for the abandoned step.
    EXPECT_FALSE(worker.get());
    // Pumping now delivers the stale step message; the abandoned step must still not run.
    test::PumpFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(ran);
    // Once closed, Synchronize refuses at once with false and waits for nothing.
    EXPECT_FALSE(handOver_.Synchronize([&] { ran = true; }));
}

TEST_F(WindowHandOverTest, FailingStepReleasesTheWorkerThenReportsItsMessage)
{
    auto worker = std::async(std::launch::async, [&] {
        return handOver_.Synchronize([] { throw std::runtime_error("Host not found."); });
    });
    ASSERT_TRUE(PumpUntil([&] { return !errors_.empty(); }));
    // The throw does not reach the worker: it still gets true, and the text goes to errors_
    // through the constructor's callback.
    EXPECT_TRUE(worker.get());
    EXPECT_EQ(errors_, std::vector<std::string>{"Host not found."});
}

TEST_F(WindowHandOverTest, ServeUntilKeepsAQuitForTheOuterLoop)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // The step runs on the UI thread, so the WM_QUIT lands in the queue that ServeUntil is
        // pumping.
        handOver_.Synchronize([&] { ::PostQuitMessage(7); });
        done = true;
        // Wakes ServeUntil so it checks the predicate again now that done is set.
        handOver_.Notify();
    });
    handOver_.ServeUntil([&] { return done.load(); });
    worker.join();
    MSG message{};
    // The quit, with its exit code 7, is still queued: ServeUntil did not consume it.
    ASSERT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

} // namespace
} // namespace pelmora
