/*
 * Tests the About box as a form: the controls it builds against the AboutControls table, how it
 * closes, F1 inside its modal loop, and how AboutCommand keeps one box open at a time. A fixture
 * points the program folder at a temporary one that holds a help file and an empty settings file.
 * It also swaps link opening for a recorder. Close and key tests post their messages before
 * ShowModal, or from a timer, so the dialog's own loop serves them.
 */
#include "win32/app/about_box.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app/about_box_content.h"
#include "core/base/app_paths.h"
#include "core/base/windows/wide_text.h"
#include "support/temp_dir.h"
#include "win32/app/about_command.h"
#include "win32/help/help_context.h"
#include "win32/help/help_desk.h"
#include "win32/help/help_viewer.h"
#include "win32/widgets/screen_scale.h"

namespace pelmora {
namespace {

// The program's folder is a fresh one with a help file and a portable
// settings file; links are caught instead of opened.
class AboutBox : public ::testing::Test {
protected:
    // The help file holds topics 1 and 5, so the box's F1 has a topic to open. The empty
    // Pelmora.ini is the file the box names as its settings file.
    void SetUp() override
    {
        SetExecutableDirForTesting(dir_.Path());
        std::filesystem::create_directory(dir_ / "Help");
        test::WriteFile(dir_ / "Help" / "PELMORA.HLP", "[1] Contents\n[5] About\nThe box.\n");
        test::WriteFile(dir_ / "Pelmora.ini", "");
    }
    // Clears the override so later tests see the real program folder.
    void TearDown() override { SetExecutableDirForTesting({}); }

    // Each address a link would open is appended to opened_ in click order; the owner window is
    // ignored.
    TfrmAbout::LinkOpener Catcher()
    {
        return [this](HWND /*owner*/, const std::wstring& address) { opened_.push_back(address); };
    }

    // Yields null when the box has no control of that name, so a message sent to it then goes
    // nowhere.
    static HWND Of(const TfrmAbout& box, const char* name)
    {
        const Control* control = box.FindComponent(name);
        return control != nullptr ? control->Handle() : nullptr;
    }

    test::TempDir dir_;
    std::vector<std::wstring> opened_;
};

TEST_F(AboutBox, HasEveryNamedControlWithItsTextPlaceAndHelp)
{
    TfrmAbout box(nullptr, Catcher());
    EXPECT_EQ(box.Name(), "frmAbout");
    wchar_t caption[32]{};
    ::GetWindowTextW(box.Handle(), caption, 32);
    EXPECT_EQ(std::wstring(caption), L"About...");
    EXPECT_EQ(::GetWindowLongW(box.Handle(), GWL_STYLE) & WS_SYSMENU, 0);
    RECT client{};
    ::GetClientRect(box.Handle(), &client);
    EXPECT_EQ(client.right, ScaledToScreen(269));
    EXPECT_EQ(client.bottom, ScaledToScreen(344));

    // Equal counts, plus a hit for every table entry below, mean the box has exactly the table's
    // controls.
    ASSERT_EQ(box.Components().size(), AboutControls().size());
    for (const AboutControl& about : AboutControls()) {
        SCOPED_TRACE(about.name);
        const Control* control = box.FindComponent(about.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(HelpContextOf(control->Handle()), about.help);
        const RECT place = control->Bounds();
        EXPECT_EQ(place.top, ScaledToScreen(about.place.y));
        // This label's text carries the temporary folder's path, so it is checked on its own
        // below.
        if (about.name != "lbSettingsFile") {
            EXPECT_EQ(Utf8FromWide(control->Text()), about.text);
        }
        // Every text fits inside the box.
        EXPECT_LE(place.right, client.right);
    }
    EXPECT_EQ(box.Hint(*box.FindComponent("Label6")), L"support@tamsel.example");
    // The settings line names the file beside the program, whole in its tip.
    const std::wstring file = (dir_ / "Pelmora.ini").wstring();
    EXPECT_EQ(box.FindComponent("lbSettingsFile")->Text(), L"Settings file: " + file);
    EXPECT_EQ(box.Hint(*box.FindComponent("lbSettingsFile")), file);

    // A click on a link hands its address on; other labels take no clicks.
    for (const char* name : {"Label6", "lbFeedback", "Label9"}) {
        ::SendMessageW(Of(box, name), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        ::SendMessageW(Of(box, name), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    // Three labels get a click but only two addresses come back, in click order.
    const std::vector<std::wstring> expected{L"mailto:support@tamsel.example",
                                             L"https://www.tamsel.example/"};
    EXPECT_EQ(opened_, expected);
}

TEST_F(AboutBox, ClosesByOkAndByItsFrame)
{
    // Captureless lambdas convert to the plain function pointer the table holds.
    const struct {
        const char* name;
        int result;
        void (*close)(const TfrmAbout& box);
    } cases[] = {
        {"OK", Dialog::mrOK,
         [](const TfrmAbout& box) { ::PostMessageW(Of(box, "btnOK"), BM_CLICK, 0, 0); }},
        {"Alt+F4", Dialog::mrCancel,
         [](const TfrmAbout& box) { ::PostMessageW(box.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmAbout box(nullptr, Catcher());
        c.close(box);
        // The close message is already queued, so ShowModal's loop serves it and returns that
        // result.
        EXPECT_EQ(box.ShowModal(), c.result);
        EXPECT_FALSE(::IsWindowVisible(box.Handle()));
    }
}

// The open box gives the keyboard to its button, so F1 there opens the
// box's topic, from within the box's modal loop.
TEST_F(AboutBox, F1InTheOpenBoxOpensTheAboutTopic)
{
    // The desk must exist before F1 is pressed, so the key has a viewer to open.
    const HelpDesk desk;
    TfrmAbout box(nullptr, Catcher());
    ::SetTimer(box.Handle(), 1, 10, [](HWND window, UINT, UINT_PTR timer, DWORD) {
        ::KillTimer(window, timer);
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_F1, 1);
        ::PostMessageW(window, WM_CLOSE, 0, 0);
    });
    // The timer fires inside this modal loop and kills itself, so it runs once. The F1 it posts to
    // the focused button is queued ahead of WM_CLOSE, so the topic opens before the box ends.
    box.ShowModal();
    ASSERT_NE(desk.Viewer(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(desk.Viewer()->Handle()));
    EXPECT_EQ(desk.Viewer()->CurrentTopic(), 5);
}

TEST_F(AboutBox, ASecondCommandWhileTheBoxIsOpenDoesNothing)
{
    HWND mainWindow = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                        nullptr, nullptr);
    AboutCommand about(mainWindow);
    // What happens inside the box's modal loop, once it is open.
    static AboutCommand* command = nullptr;
    // Static because the timer callback cannot capture; it reads and writes these from inside the
    // box's modal loop.
    static TfrmAbout* firstBox = nullptr;
    static HWND boxOwner = nullptr;
    static bool secondOpenedNone = false;
    command = &about;
    ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR timer, DWORD) {
        ::KillTimer(nullptr, timer);
        firstBox = command->OpenBox();
        boxOwner = ::GetWindow(firstBox->Handle(), GW_OWNER);
        command->miAboutClick(); // returns at once
        secondOpenedNone = command->OpenBox() == firstBox;
        ::PostMessageW(firstBox->FindComponent("btnOK")->Handle(), BM_CLICK, 0, 0);
    });
    // Blocks in the box's modal loop; the timer callback runs there and clicks OK, which ends it.
    about.miAboutClick();

    EXPECT_NE(firstBox, nullptr);
    // The box is owned by the window given to AboutCommand.
    EXPECT_EQ(boxOwner, mainWindow);
    EXPECT_TRUE(secondOpenedNone);
    // Closed and freed: the next command opens a new box.
    EXPECT_EQ(about.OpenBox(), nullptr);
    // Cleared so the static no longer points at `about` once it goes out of scope.
    command = nullptr;
    ::DestroyWindow(mainWindow);
}

} // namespace
} // namespace pelmora
