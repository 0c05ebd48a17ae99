#include "win32/shell/log_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/windows/wide_text.h"
#include "core/i18n/languages.h"
#include "support/temp_dir.h"
#include "support/win32/clipboard_text.h"

namespace pelmora {
namespace {

std::string LogText(TfrmLog& log)
{
    return Utf8FromWide(log.Memo().Text());
}

TEST(LogWindow, KeepsTheNewestLinesUnderACountOfTheDropped)
{
    SetCurrentLanguage("English");
    TfrmLog log(3);
    // More lines at once than the log keeps.
    log.AppendLines({"1", "2", "3", "4", "5"});
    const std::string notice = MessageText("LogDropped");
    EXPECT_EQ(LogText(log), notice + " 2\r\n3\r\n4\r\n5\r\n");
    log.AppendLines({"6"});
    EXPECT_EQ(LogText(log), notice + " 3\r\n4\r\n5\r\n6\r\n");
    EXPECT_EQ(log.DroppedLines(), 3);
}

// Lines that come while the window is hidden wait until it shows; then the
// log reads as if they had gone in at once, bound and count of the dropped
// lines alike, and so do the copy and the file saved while it is hidden.
TEST(LogWindow, LinesOfAHiddenWindowShowTheSameOnceItShows)
{
    SetCurrentLanguage("English");
    TfrmLog shown(3);
    shown.ShowLog();
    TfrmLog hidden(3);
    const auto append = [&](const std::vector<std::string>& lines) {
        shown.AppendLines(lines);
        hidden.AppendLines(lines);
    };
    // More lines wait than the bound keeps, and the memo's own go too.
    append({"1", "2"});
    append({"3", "4", "5"});
    append({"6", "7", "8", "9"});
    hidden.ShowLog();
    EXPECT_EQ(LogText(hidden), LogText(shown));
    EXPECT_EQ(hidden.DroppedLines(), shown.DroppedLines());

    ::ShowWindow(hidden.Handle(), SW_HIDE);
    append({"10"});
    append({"11", "12"});
    const test::TempDir dir;
    ASSERT_TRUE(hidden.SaveTo(dir / "log.txt"));
    EXPECT_EQ(test::ReadFile(dir / "log.txt"), LogText(shown));
    EXPECT_EQ(hidden.DroppedLines(), 9);

    // Shown without a word to the window: what waited still comes first.
    hidden.AppendLines({"13"});
    ::SetWindowPos(hidden.Handle(), nullptr, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    hidden.AppendLines({"14"});
    EXPECT_TRUE(LogText(hidden).ends_with("\r\n12\r\n13\r\n14\r\n")) << LogText(hidden);
}

TEST(LogWindow, TypedTextStaysAndClosingOnlyHides)
{
    TfrmLog log;
    log.AppendLines({"9:05:07. Host appeared: 192.0.2.1 \xE2\x82\xAC"});
    log.Memo().Append(L"a note");
    log.AppendLines({"9:06:07. Host lost: 192.0.2.1"});
    EXPECT_EQ(LogText(log), "9:05:07. Host appeared: 192.0.2.1 \xE2\x82\xAC\r\na note\r\n"
                            "9:06:07. Host lost: 192.0.2.1\r\n");

    log.ShowLog();
    EXPECT_TRUE(::IsWindowVisible(log.Handle()));
    ::SendMessageW(log.Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(log.Handle()));
    ASSERT_TRUE(::IsWindow(log.Handle()));
    log.ShowLog();
    EXPECT_NE(LogText(log).find("a note"), std::string::npos);

    RECT client{};
    ::GetClientRect(log.Handle(), &client);
    EXPECT_EQ(client.right, 276);
    EXPECT_EQ(client.bottom, 423);
}

TEST(LogWindow, CopyCommandAndSaveTakeTheWholeLog)
{
    TfrmLog log;
    log.AppendLines({"9:05:07. Host appeared: 192.0.2.1", "9:06:07. Host lost: \xC3\xBC.example"});
    const std::string whole = LogText(log);

    ::SendMessageW(log.Handle(), WM_COMMAND, TfrmLog::miLogCopy, 0);
    EXPECT_EQ(Utf8FromWide(test::ClipboardText()), whole);

    const test::TempDir dir;
    EXPECT_TRUE(log.SaveTo(dir / "log.txt"));
    EXPECT_EQ(test::ReadFile(dir / "log.txt"), whole);
    EXPECT_FALSE(log.SaveTo(dir / "no such folder" / "log.txt"));
}

} // namespace
} // namespace pelmora
