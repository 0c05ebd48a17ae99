/*
 * Tests the help viewer that ShowHelp opens through the HelpDesk: links, Contents and Back move
 * between topics in one window. It also checks how that window and its history are reused, and the
 * cases where no viewer appears. Each test writes kHelp to Help/PELMORA.HLP under a temporary
 * program folder.
 */
#include "win32/help/help_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/base/app_paths.h"
#include "core/base/windows/wide_text.h"
#include "support/temp_dir.h"
#include "win32/help/help_desk.h"

namespace pelmora {
namespace {

using test::WriteFile;

// A line "[n] Title" starts topic n, and "{n}" in a body links to topic n; there is no topic 4.
constexpr const char* kHelp = "[1] Contents\nSee {2} and {3}.\n"
                              "[2] Pop-up and log\nReports.\n"
                              "[3] Settings\nThe settings dialog.\n"
                              "[5] About\nThe About box.\n";

// The program's folder is a temporary one whose Help/PELMORA.HLP the test
// writes; the help desk lives for one test.
class HelpViewer : public ::testing::Test {
protected:
    // Points the program folder at the temporary one, so ShowHelp reads the file written here.
    void SetUp() override
    {
        SetExecutableDirForTesting(dir_.Path());
        std::filesystem::create_directory(dir_ / "Help");
        WriteFile(file_, kHelp);
    }
    // Clears the folder override for later tests.
    void TearDown() override { SetExecutableDirForTesting({}); }

    bool Shown() const
    {
        return desk_.Viewer() != nullptr && ::IsWindowVisible(desk_.Viewer()->Handle());
    }

    // A left click on the first link to `topic`, as the mouse makes it.
    static void ClickLink(const TfrmHelp& viewer, int topic)
    {
        const std::optional<POINT> at = viewer.Topic().LinkPlace(topic);
        ASSERT_TRUE(at);
        // Offset a few pixels into the link, so the click falls inside it rather than on its edge.
        const LPARAM point = MAKELPARAM(at->x + 3, at->y + 4);
        ::SendMessageW(viewer.Topic().Handle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::SendMessageW(viewer.Topic().Handle(), WM_LBUTTONUP, 0, point);
    }

    test::TempDir dir_;
    // Declared after dir_, which it is built from, because members are set up in declaration
    // order.
    std::filesystem::path file_ = dir_ / "Help" / "PELMORA.HLP";
    HelpDesk desk_;
};

TEST_F(HelpViewer, LinksContentsAndBackMoveBetweenTopicsInOneWindow)
{
    ShowHelp(HelpContext::Settings);
    TfrmHelp* viewer = desk_.Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(viewer->CurrentTopic(), 3);
    EXPECT_EQ(viewer->Name(), "frmHelp");
    // The viewer shows the title, a blank line, then the body, with CRLF line ends.
    EXPECT_EQ(Utf8FromWide(viewer->Topic().Text()), "Settings\r\n\r\nThe settings dialog.");
    wchar_t title[100]{};
    ::GetWindowTextW(viewer->Handle(), title, 100);
    EXPECT_EQ(std::wstring(title), L"Settings - Tamsel Vexmon Help");
    // Back starts disabled, since there is no history yet.
    EXPECT_FALSE(viewer->BackButton().IsEnabled());

    viewer->ContentsButton().Click();
    EXPECT_EQ(viewer->CurrentTopic(), 1);
    // Contents is disabled while the contents topic shows.
    EXPECT_FALSE(viewer->ContentsButton().IsEnabled());
    ClickLink(*viewer, 2);
    EXPECT_EQ(viewer->CurrentTopic(), 2);
    viewer->BackButton().Click();
    EXPECT_EQ(viewer->CurrentTopic(), 1);
    ClickLink(*viewer, 3);
    EXPECT_EQ(viewer->CurrentTopic(), 3);

    // Help asked for while the viewer is open goes to the same window, and
    // Back leads to what it showed.
    ShowHelp(HelpContext::About);
    EXPECT_EQ(desk_.Viewer(), viewer);
    EXPECT_EQ(viewer->CurrentTopic(), 5);
    viewer->BackButton().Click();
    EXPECT_EQ(viewer->CurrentTopic(), 3);

    // Closed, it is only hidden, and comes back without its history.
    ::SendMessageW(viewer->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(Shown());
    ShowHelp(HelpContext::Notices);
    // The same window is shown again, and Back is disabled because its history is gone.
    EXPECT_EQ(desk_.Viewer(), viewer);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(viewer->BackButton().IsEnabled());
}

TEST_F(HelpViewer, ShowsNothingWithoutTheFileOrTheTopic)
{
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path& file)> prepare;
        HelpContext context;
    } cases[] = {
        {"no topic", [](const auto&) {}, HelpContext{4}},
        {"no context", [](const auto&) {}, HelpContext::None},
        {"no file", [](const auto& file) { std::filesystem::remove(file); }, HelpContext::HelpItem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a full file, so a file removed by an earlier case does not carry
        // over.
        WriteFile(file_, kHelp);
        c.prepare(file_);
        ShowHelp(c.context);
        EXPECT_EQ(desk_.Viewer(), nullptr);
    }

    // An open viewer stays on its topic.
    WriteFile(file_, kHelp);
    ShowHelp(HelpContext::Settings);
    std::filesystem::remove(file_);
    // With the file gone the About topic cannot be read, so the open viewer stays on topic 3.
    ShowHelp(HelpContext::About);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(desk_.Viewer()->CurrentTopic(), 3);
}

} // namespace
} // namespace pelmora
