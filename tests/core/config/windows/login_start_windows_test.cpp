/*
 * These tests check the Startup-folder shortcut that starts the program at login, using a Startup
 * folder inside a temporary directory and the test binary as the program. ReadShortcut reads a
 * written .lnk back through the shell's link interfaces, which is why each test sets up COM in
 * SetUp and releases it in TearDown. The tests cover each LoginStartChange result and
 * ReadLoginStart's on and foreign flags. A shortcut whose path differs from the program only in
 * case still counts as the program's own. Any other shortcut or file is left untouched, and a
 * failed write or removal throws SettingsWriteError naming the shortcut.
 */
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <cwctype>
#include <filesystem>
#include <string>

#include "core/base/app_paths.h"
#include "core/base/path_text.h"
#include "core/base/windows/unique_handle.h"
#include "core/config/ini_file.h"
#include "core/config/login_start.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// What a shortcut says, read through the shell as Explorer reads it.
struct Shortcut {
    fs::path target;
    fs::path folder;
    std::wstring arguments;
};

// Loads the .lnk through IPersistFile and fills each field only when its getter succeeds, so a
// failure leaves that field empty. GetPath must return exactly S_OK, since it may succeed with
// S_FALSE and no path.
Shortcut ReadShortcut(const fs::path& file)
{
    Shortcut read;
    IShellLinkW* link = nullptr;
    IPersistFile* persist = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IShellLinkW, reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
        SUCCEEDED(persist->Load(file.c_str(), STGM_READ))) {
        // One buffer of 32768 wide characters, the length of the longest Windows path plus its
        // terminator, serves all three getters; answer cuts it at the first NUL.
        std::wstring text(32768, L'\0');
        const int size = static_cast<int>(text.size());
        const auto answer = [&text] { return text.substr(0, text.find(L'\0')); };
        if (link->GetPath(text.data(), size, nullptr, 0) == S_OK) {
            read.target = answer();
        }
        if (SUCCEEDED(link->GetWorkingDirectory(text.data(), size))) {
            read.folder = answer();
        }
        if (SUCCEEDED(link->GetArguments(text.data(), size))) {
            read.arguments = answer();
        }
    }
    // The interfaces are released in the reverse order of how they were obtained, and only those
    // that were obtained.
    if (persist != nullptr) {
        persist->Release();
    }
    if (link != nullptr) {
        link->Release();
    }
    return read;
}

// A Startup folder of the test's own: the prefix's real one is never
// touched. The test program stands for the running one.
class LoginStartWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An apartment-threaded COM setup, which CoCreateInstance in ReadShortcut needs.
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        fs::create_directories(startup_);
    }
    void TearDown() override { ::CoUninitialize(); }

    TempDir dir_;
    // Members start in declaration order, so dir_ exists before startup_ and file_ are built from
    // it.
    const fs::path startup_ = dir_ / "Startup";
    const fs::path file_ = startup_ / "Pelmora.lnk";
    const fs::path self_ = ExecutablePath();
};

TEST_F(LoginStartWindows, TheEntryIsPelmoraLnkInTheUsersStartupFolder)
{
    PWSTR folder = nullptr;
    // The shell's own Startup path is freed with CoTaskMemFree once it has been copied.
    ASSERT_TRUE(
        SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Startup, KF_FLAG_DEFAULT, nullptr, &folder)));
    const fs::path expected = fs::path(folder) / "Pelmora.lnk";
    ::CoTaskMemFree(folder);
    EXPECT_EQ(LoginStartFile(), expected);
}

TEST_F(LoginStartWindows, OnMakesAShortcutThatStartsThisProgramAndOffRemovesIt)
{
    // Turning off with no shortcut changes nothing and creates no file.
    EXPECT_EQ(SetLoginStart(file_, self_, false), LoginStartChange::None);
    EXPECT_FALSE(fs::exists(file_));

    EXPECT_EQ(SetLoginStart(file_, self_, true), LoginStartChange::Written);
    const Shortcut shortcut = ReadShortcut(file_);
    // The target and working folder are compared as the same files, not as spellings.
    EXPECT_TRUE(fs::equivalent(shortcut.target, self_)) << shortcut.target;
    EXPECT_TRUE(fs::equivalent(shortcut.folder, self_.parent_path())) << shortcut.folder;
    EXPECT_EQ(shortcut.arguments, L"");
    const LoginStartStatus status = ReadLoginStart(file_, self_);
    EXPECT_TRUE(status.on);
    EXPECT_FALSE(status.foreign);
    // Turning on again when the shortcut is already the program's gives None.
    EXPECT_EQ(SetLoginStart(file_, self_, true), LoginStartChange::None);

    EXPECT_EQ(SetLoginStart(file_, self_, false), LoginStartChange::Removed);
    EXPECT_FALSE(fs::exists(file_));
    // Removing the shortcut leaves the Startup folder in place.
    EXPECT_TRUE(fs::is_directory(startup_));
}

// Windows paths ignore case: the same program in capitals is still this one.
TEST_F(LoginStartWindows, AShortcutToThisProgramSpeltInCapitalsIsOurs)
{
    std::wstring capitals = self_.wstring();
    for (wchar_t& c : capitals) {
        c = static_cast<wchar_t>(std::towupper(c));
    }
    // The shortcut is written to the program's path in capitals, then read against the path as it
    // is.
    ASSERT_EQ(SetLoginStart(file_, capitals, true), LoginStartChange::Written);
    const LoginStartStatus status = ReadLoginStart(file_, self_);
    EXPECT_TRUE(status.on);
    EXPECT_FALSE(status.foreign);
    EXPECT_EQ(SetLoginStart(file_, self_, false), LoginStartChange::Removed);
}

TEST_F(LoginStartWindows, AShortcutOfAnotherProgramIsNeverChanged)
{
    // The cases are another existing copy of the program, a copy that no longer exists, and a
    // plain file with no shortcut in it; every one reads as on and foreign.
    const fs::path otherCopy = dir_ / "other copy" / "Pelmora.exe";
    fs::create_directories(otherCopy.parent_path());
    WriteFile(otherCopy, "");
    const struct {
        const char* name;
        fs::path target; // empty: a file that is no shortcut
    } cases[] = {
        {"another copy", otherCopy},
        {"a copy since removed", dir_ / "gone" / "Pelmora.exe"},
        {"no shortcut", {}},
    };
    for (const auto& c : cases) {
        fs::remove(file_);
        if (c.target.empty()) {
            WriteFile(file_, "not a shortcut");
        } else {
            ASSERT_EQ(SetLoginStart(file_, c.target, true), LoginStartChange::Written) << c.name;
        }
        const std::string before = ReadFile(file_);

        const LoginStartStatus status = ReadLoginStart(file_, self_);
        EXPECT_TRUE(status.on) << c.name;
        EXPECT_TRUE(status.foreign) << c.name;
        EXPECT_EQ(SetLoginStart(file_, self_, true), LoginStartChange::None) << c.name;
        // Turning off is Refused and turning on gives None, and the file's bytes stay the same.
        EXPECT_EQ(SetLoginStart(file_, self_, false), LoginStartChange::Refused) << c.name;
        EXPECT_EQ(ReadFile(file_), before) << c.name;
    }
}

// The message names the shortcut, and what was there stays.
TEST_F(LoginStartWindows, AShortcutThatCannotBeWrittenOrRemovedFailsWithItsName)
{
    fs::remove(startup_);
    // A file in the Startup folder's place stops the shortcut from being written.
    WriteFile(startup_, "a file where the folder should be");
    try {
        SetLoginStart(file_, self_, true);
        ADD_FAILURE() << "no error writing";
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + Utf8OfPath(file_));
    }
    EXPECT_EQ(ReadFile(startup_), "a file where the folder should be");

    // Held open by another program that lets no one delete it.
    fs::remove(startup_);
    fs::create_directories(startup_);
    ASSERT_EQ(SetLoginStart(file_, self_, true), LoginStartChange::Written);
    // The file is opened with only FILE_SHARE_READ, without delete sharing, so while the handle is
    // held the removal fails and the shortcut still reads as on.
    const UniqueHandle held(::CreateFileW(file_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held.Valid());
    try {
        SetLoginStart(file_, self_, false);
        ADD_FAILURE() << "no error removing";
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + Utf8OfPath(file_));
    }
    EXPECT_TRUE(ReadLoginStart(file_, self_).on);
}

} // namespace
} // namespace pelmora
