#include "win32/help/help_desk.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/app_paths.h"
#include "support/temp_dir.h"
#include "win32/help/help_context.h"
#include "win32/help/help_viewer.h"
#include "win32/widgets/control.h"
#include "win32/widgets/message_loop.h"
#include "win32/widgets/window.h"

namespace pelmora {
namespace {

// A plain form; `owner` makes it a dialog of that window.
class Form final : public Window {
public:
    explicit Form(HWND owner)
    {
        Create(L"PelmoraHelpTestForm", WS_OVERLAPPEDWINDOW, 0, L"Form", owner);
    }
};

// What the program's message loops do with what is queued: the help key's
// filter first.
void ServeThroughTheProgramsLoop()
{
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) && PumpMessage(nullptr)) {
    }
}

// F1 goes to the window with the keyboard focus; help opens at the context
// of that window or the nearest one around it, up to its form.
TEST(HelpKey, OpensTheContextOfTheFocusedWindowOrTheWindowsAroundIt)
{
    test::TempDir dir;
    SetExecutableDirForTesting(dir.Path());
    std::filesystem::create_directory(dir / "Help");
    test::WriteFile(dir / "Help" / "PELMORA.HLP", "[2] Pop-up\n[3] Settings\n[5] About\n");
    HelpDesk desk;

    Form owner(nullptr);
    SetHelpContext(owner.Handle(), HelpContext::Notices);
    Form settings(owner.Handle());
    SetHelpContext(settings.Handle(), HelpContext::Settings);
    const Control plain(settings.Handle(), "edPlain", 1, L"EDIT", 0);
    const Control own(settings.Handle(), "edOwn", 2, L"EDIT", 0);
    SetHelpContext(own.Handle(), HelpContext::About);
    // A dialog without a context does not borrow its owner's.
    Form silent(owner.Handle());
    const Control silentEdit(silent.Handle(), "edSilent", 3, L"EDIT", 0);

    // The cases without help come first, while there is no viewer yet; each
    // later one opens another topic than the one before.
    const struct {
        const char* name;
        HWND focus;
        bool shift;
        int topic; // 0: no help
    } cases[] = {
        {"dialog without", silentEdit.Handle(), false, 0}, {"Shift+F1", plain.Handle(), true, 0},
        {"plain control", plain.Handle(), false, 3},       {"own context", own.Handle(), false, 5},
        {"the form", settings.Handle(), false, 3},         {"owner", owner.Handle(), false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BYTE keys[256]{};
        keys[VK_SHIFT] = c.shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        ::PostMessageW(c.focus, WM_KEYDOWN, VK_F1, 1);
        ServeThroughTheProgramsLoop();
        const bool shown = desk.Viewer() != nullptr && ::IsWindowVisible(desk.Viewer()->Handle());
        EXPECT_EQ(shown, c.topic != 0);
        if (shown) {
            EXPECT_EQ(desk.Viewer()->CurrentTopic(), c.topic);
        }
    }
    BYTE keys[256]{};
    ::SetKeyboardState(keys);
    SetExecutableDirForTesting({});
}

} // namespace
} // namespace pelmora
