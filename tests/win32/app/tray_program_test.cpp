/*
 * Runs copies of the built Pelmora.exe as separate processes and drives them from outside. The
 * tests cover a second copy exiting at once, Quit ending the first, the About box opening once
 * from the tray menu, and which system DLLs stay unloaded until a dialog needs them. Each test
 * copies the program into a temporary folder with a host-free settings file, starts it there and
 * waits for its main window by class and title. Menu commands arrive as posted WM_COMMAND
 * messages; results are read back through window enumeration, a module snapshot and exit codes.
 * TearDown ends any process still running and closes every handle Start collected.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "win32/shell/main_form.h"
#include "win32/shell/tray_menu.h"

namespace pelmora {
namespace {

using Clock = std::chrono::steady_clock;

// GetModuleFileNameW returns the length it wrote, so the buffer is cut to this test executable's
// path; Pelmora.exe is expected beside it.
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
        // program_ lies in the fresh temporary folder, so the copy never meets an existing file.
        std::filesystem::copy_file(BuiltProgram(), program_);
        test::WriteFile(dir_ / "Pelmora.ini", "[HostList]\n");
    }
    void TearDown() override
    {
        // A process still running after the test is ended with exit code 99 and given up to five
        // seconds to go before its handles are closed.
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
        // Quoted so a folder path with spaces stays one argument.
        std::wstring line = L"\"" + program_.wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION run{};
        // CreateProcessW may write into the command line, hence the mutable buffer; the working
        // directory is the program's own folder.
        if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              dir_.Path().c_str(), &startup, &run)) {
            ADD_FAILURE() << "cannot start Pelmora.exe";
            return nullptr;
        }
        // Kept so TearDown can end and close it even when the test fails midway.
        runs_.push_back(run);
        return run.hProcess;
    }

    // Polls every 50 ms for up to 20 seconds. FindWindowW searches every top-level window, so any
    // window of that class and caption matches.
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

    // The program's visible About boxes.
    static std::vector<HWND> AboutBoxes(HANDLE process)
    {
        struct Search {
            DWORD process;
            std::vector<HWND> found;
        } search{::GetProcessId(process), {}};
        ::EnumWindows(
            [](HWND window, LPARAM data) {
                // Enumeration hands the Search back through the LPARAM; returning TRUE keeps it
                // going over all top-level windows.
                auto& s = *reinterpret_cast<Search*>(data);
                DWORD owner = 0;
                ::GetWindowThreadProcessId(window, &owner);
                wchar_t text[32]{};
                ::GetWindowTextW(window, text, 32);
                // A caption longer than the buffer is cut short and so never matches.
                if (owner == s.process && ::IsWindowVisible(window) &&
                    std::wstring(text) == L"About...") {
                    s.found.push_back(window);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // The condition is tested before the deadline, so one that holds when time runs out still
    // counts; it polls every 20 ms for up to 10 seconds.
    static bool WaitFor(const std::function<bool()>& condition)
    {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (Clock::now() >= end) {
                return false;
            }
            ::Sleep(20);
        }
        return true;
    }

    // Whether the process has the DLL of that name (lower case) loaded.
    static bool HasLoaded(HANDLE process, const std::wstring& dll)
    {
        // Lists the modules of that one process. `dll` must already be lower case, because only
        // the module names are lowered.
        const HANDLE snapshot =
            ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, ::GetProcessId(process));
        if (snapshot == INVALID_HANDLE_VALUE) {
            ADD_FAILURE() << "cannot list the modules of Pelmora.exe";
            return false;
        }
        MODULEENTRY32W module{};
        module.dwSize = sizeof module;
        bool found = false;
        // Stops at the first match.
        for (BOOL more = ::Module32FirstW(snapshot, &module); more && !found;
             more = ::Module32NextW(snapshot, &module)) {
            std::wstring name = module.szModule;
            std::transform(name.begin(), name.end(), name.begin(),
                           [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
            found = name == dll;
        }
        ::CloseHandle(snapshot);
        return found;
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

    // Timed from the second start, so a second copy that lingers fails.
    const auto started = Clock::now();
    const HANDLE second = Start();
    ASSERT_EQ(::WaitForSingleObject(second, 10000), WAIT_OBJECT_0);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(ExitCode(second), 0u);
    // WAIT_TIMEOUT with a zero wait means the first copy is still running.
    EXPECT_EQ(::WaitForSingleObject(first, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    ::PostMessageW(window, WM_COMMAND, TrayMenu::miQuit, 0);
    ASSERT_EQ(::WaitForSingleObject(first, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCode(first), 0u);
}

TEST_F(TrayProgram, AboutOpensFromTheMenuOnceAndClosesByOkOrItsFrame)
{
    HANDLE program = Start();
    HWND window = WaitForMainWindow();
    ASSERT_NE(window, nullptr);

    // Twice: the second About while the box is open does nothing.
    ::PostMessageW(window, WM_COMMAND, TrayMenu::miAbout, 0);
    ::PostMessageW(window, WM_COMMAND, TrayMenu::miAbout, 0);
    // Waits for the first box, then gives the second About 200 ms to open another before counting.
    ASSERT_TRUE(WaitFor([&] { return !AboutBoxes(program).empty(); }));
    ::Sleep(200);
    ASSERT_EQ(AboutBoxes(program).size(), 1u);
    HWND box = AboutBoxes(program).front();
    // The box is owned by the main window.
    EXPECT_EQ(::GetWindow(box, GW_OWNER), window);
    HWND ok = ::FindWindowExW(box, nullptr, L"BUTTON", L"OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_NE(::FindWindowExW(box, nullptr, L"STATIC", L"Tamsel Vexmon"), nullptr);
    ::PostMessageW(ok, BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return AboutBoxes(program).empty(); }));

    ::PostMessageW(window, WM_COMMAND, TrayMenu::miAbout, 0);
    ASSERT_TRUE(WaitFor([&] { return !AboutBoxes(program).empty(); }));
    ::PostMessageW(AboutBoxes(program).front(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(WaitFor([&] { return AboutBoxes(program).empty(); }));

    ::PostMessageW(window, WM_COMMAND, TrayMenu::miQuit, 0);
    EXPECT_EQ(::WaitForSingleObject(program, 10000), WAIT_OBJECT_0);
}

// The dialogs' libraries stay out of a tray program that only watches: they
// load with the first window that needs them. So does the socket library,
// with the first socket or name lookup.
TEST_F(TrayProgram, DialogLibrariesLoadWithTheFirstDialog)
{
    HANDLE program = Start();
    HWND window = WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    // Checked while the program only sits in the tray, with no hosts to probe.
    for (const wchar_t* dll : {L"comctl32.dll", L"comdlg32.dll", L"ole32.dll", L"ws2_32.dll"}) {
        EXPECT_FALSE(HasLoaded(program, dll)) << "at start: " << std::filesystem::path(dll);
    }

    ::PostMessageW(window, WM_COMMAND, TrayMenu::miAbout, 0);
    ASSERT_TRUE(WaitFor([&] { return !AboutBoxes(program).empty(); }));
    // Only comctl32 is checked once the box is open.
    EXPECT_TRUE(HasLoaded(program, L"comctl32.dll"));

    ::PostMessageW(window, WM_COMMAND, TrayMenu::miQuit, 0);
    EXPECT_EQ(::WaitForSingleObject(program, 10000), WAIT_OBJECT_0);
}

} // namespace
} // namespace pelmora
