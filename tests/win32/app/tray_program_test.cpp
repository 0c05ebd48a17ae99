#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "win32/shell/main_form.h"
#include "win32/shell/tray_menu.h"

namespace pelmora {
namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path BuiltProgram()
{
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return std::filesystem::path(self).parent_path() / L"Pelmora.exe";
}

// A copy of Pelmora.exe in a folder of its own, whose portable Pelmora.ini
// holds no hosts: it probes nothing.
class TrayProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(BuiltProgram(), program_);
        test::WriteFile(dir_ / "Pelmora.ini", "[HostList]\n");
    }
    void TearDown() override
    {
        for (PROCESS_INFORMATION& run : runs_) {
            if (::WaitForSingleObject(run.hProcess, 0) == WAIT_TIMEOUT) {
                ::TerminateProcess(run.hProcess, 99);
                ::WaitForSingleObject(run.hProcess, 5000);
            }
            ::CloseHandle(run.hThread);
            ::CloseHandle(run.hProcess);
        }
    }

    HANDLE Start()
    {
        std::wstring line = L"\"" + program_.wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION run{};
        if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              dir_.Path().c_str(), &startup, &run)) {
            ADD_FAILURE() << "cannot start Pelmora.exe";
            return nullptr;
        }
        runs_.push_back(run);
        return run.hProcess;
    }

    static HWND WaitForMainWindow()
    {
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < end) {
            if (const HWND window = ::FindWindowW(TfrmMain::kClassName, L"Pelmora")) {
                return window;
            }
            ::Sleep(50);
        }
        return nullptr;
    }

    static DWORD ExitCode(HANDLE process)
    {
        DWORD code = 0;
        ::GetExitCodeProcess(process, &code);
        return code;
    }

    test::TempDir dir_;
    std::filesystem::path program_ = dir_ / "Pelmora.exe";
    std::vector<PROCESS_INFORMATION> runs_;
};

TEST_F(TrayProgram, ASecondCopyEndsAtOnceAndQuitEndsTheFirst)
{
    const HANDLE first = Start();
    const HWND window = WaitForMainWindow();
    ASSERT_NE(window, nullptr);

    const auto started = Clock::now();
    const HANDLE second = Start();
    ASSERT_EQ(::WaitForSingleObject(second, 10000), WAIT_OBJECT_0);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(ExitCode(second), 0u);
    EXPECT_EQ(::WaitForSingleObject(first, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    ::PostMessageW(window, WM_COMMAND, TrayMenu::miQuit, 0);
    ASSERT_EQ(::WaitForSingleObject(first, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCode(first), 0u);
}

} // namespace
} // namespace pelmora
