/*
 * Checks TfrmStatus, the window that lists the entries of a HostList beside what a HostStatusBoard
 * recorded for them. The fixture appends three targets and records one answered check for each
 * through Record. Each Record moves the clock five seconds on and returns the board's changes. It
 * then shows the window and lets it finish drawing. The tests read cells through the ListView and
 * drive it with real header clicks, mouse and key messages. They check partial repaints, filtering
 * and sorting, and edits reported through the callback that fills edited_. Help topics,
 * translation and CSV export with its error box are checked too.
 */
#include "win32/status/status_window.h"

#include <commctrl.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/base/app_paths.h"
#include "core/base/windows/wide_text.h"
#include "core/i18n/languages.h"
#include "core/monitor/hosts/host_list.h"
#include "core/shell/host_status_board.h"
#include "support/temp_dir.h"
#include "support/win32/message_pump.h"
#include "win32/help/help_desk.h"
#include "win32/help/help_viewer.h"
#include "win32/i18n/form_translation.h"
#include "win32/widgets/message_loop.h"

namespace pelmora {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// A check that got its answer: up, one sent, none lost. For example, 2500 µs shows as "2.50 ms" in
// column 2.
EntryCheck Answered(microseconds roundTrip)
{
    EntryCheck check;
    check.checked = true;
    check.up = true;
    check.roundTrip = roundTrip;
    check.sent = 1;
    return check;
}

// One probe sent and lost, with the cause key whose text column 7 shows in the current language.
EntryCheck Silent()
{
    EntryCheck check;
    check.checked = true;
    check.sent = 1;
    check.lost = 1;
    check.causeKey = "CauseNoAnswer";
    return check;
}

// Three entries that answered once, and the window over them, open. The
// messages are the shipped English ones beside the test program.
class StatusWindow : public ::testing::Test {
protected:
    // Before the window is made, which takes its words from the language.
    static void SetUpTestSuite() { SetCurrentLanguage("English"); }

    void SetUp() override
    {
        // Append order is row order until a header is clicked: row 0 is beta.example, list index
        // 0, and alpha.example is list index 2.
        for (const char* target : {"beta.example", "192.0.2.7", "alpha.example"}) {
            hosts_.Append(target, "");
        }
        // The i-th check goes to the i-th entry.
        Record({Answered(microseconds(2500)), Answered(microseconds(700)),
                Answered(microseconds(1200))});
        window_.ShowStatus();
        Drawn();
    }

    StatusChanges Record(const std::vector<EntryCheck>& checks)
    {
        // Every Record gets a time of its own, five seconds after the previous one.
        now_ += std::chrono::seconds(5);
        board_.Record(hosts_, checks, now_);
        // Refresh reports which entries changed, and the tests pass that to StatusChanged.
        return board_.Refresh(hosts_, now_);
    }

    // Everything drawn: nothing of the list left to draw.
    void Drawn()
    {
        ::UpdateWindow(List().Handle());
        // Handles whatever else is queued, so the update region is empty before a test looks at
        // what its next step invalidates.
        test::PumpFor(milliseconds(20));
    }

    ListView& List() { return window_.StatusList(); }

    std::vector<std::string> Row(int row)
    {
        std::vector<std::string> texts;
        texts.reserve(8);
        for (int column = 0; column < 8; ++column) {
            texts.push_back(Utf8FromWide(List().CellText(row, column)));
        }
        return texts;
    }

    // The first column of every row, top to bottom.
    std::vector<std::string> Targets()
    {
        std::vector<std::string> targets;
        targets.reserve(static_cast<std::size_t>(List().RowCount()));
        for (int row = 0; row < List().RowCount(); ++row) {
            targets.push_back(Utf8FromWide(List().CellText(row, 0)));
        }
        return targets;
    }

    void ClickHeader(int column)
    {
        // The click goes to the header control at the centre of the item, as a user's click would.
        const auto header =
            reinterpret_cast<HWND>(::SendMessageW(List().Handle(), LVM_GETHEADER, 0, 0));
        RECT item{};
        ::SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column),
                       reinterpret_cast<LPARAM>(&item));
        const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        ::SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(header, WM_LBUTTONUP, 0, at);
    }

    // Keys go through the program's own message loop, whose keyboard
    // navigation serves the window.
    static void Press(HWND window, WPARAM key)
    {
        ::PostMessageW(window, WM_KEYDOWN, key, 1);
        ::PostMessageW(window, WM_KEYUP, key, 0xC0000001);
        // The key-down lParam gives a repeat count of 1; the key-up one also sets the
        // previous-state and transition bits. Draining every queued message here means both keys
        // are handled before Press returns.
        MSG waiting{};
        while (::PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
            PumpMessage(nullptr);
        }
    }

    HostList hosts_;
    HostStatusBoard board_;
    std::chrono::system_clock::time_point now_ = std::chrono::system_clock::now();
    std::vector<std::size_t> edited_;
    // Declared last so board_ and hosts_ exist first. The callback records the list index of each
    // entry the window asks to edit.
    TfrmStatus window_{board_, hosts_, [this](std::size_t index) { edited_.push_back(index); }};
};

POINT Centre(const RECT& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST_F(StatusWindow, ShowsTheRowsAndDrawsAgainOnlyTheRowThatChangedAndTheGraphs)
{
    ASSERT_EQ(List().RowCount(), 3);
    const std::vector<std::string> first = Row(0);
    EXPECT_EQ(first[0], "beta.example");
    EXPECT_EQ(first[1], MessageText("StateUp"));
    EXPECT_EQ(first[2], "2.50 ms");
    EXPECT_EQ(first[4], "0.0%");
    EXPECT_EQ(first[5], "100.0%");
    EXPECT_FALSE(first[6].empty());
    EXPECT_EQ(first[7], "");

    const StatusChanges changes =
        Record({Answered(microseconds(2500)), Silent(), Answered(microseconds(1200))});
    // Only the middle entry went from answering to silent, so only index 1 changed.
    ASSERT_EQ(changes.rows, std::vector<std::size_t>{1});
    window_.StatusChanged(changes);
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ::GetUpdateRgn(List().Handle(), region, FALSE);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 8; ++column) {
            const POINT cell = Centre(List().CellBounds(row, column));
            // Row 1 is invalidated whole, and column 3, the graph, in every row; no other cell may
            // be.
            EXPECT_EQ(::PtInRegion(region, cell.x, cell.y) != FALSE, row == 1 || column == 3)
                << "row " << row << ", column " << column;
        }
    }
    ::DeleteObject(region);

    Drawn();
    const std::vector<std::string> second = Row(1);
    EXPECT_EQ(second[1], MessageText("StateDown"));
    // A down entry shows no round trip.
    EXPECT_EQ(second[2], "");
    // Two sent, one lost: 50.0%, where the first cycle alone gave 0.0%.
    EXPECT_EQ(second[4], "50.0%");
    EXPECT_EQ(second[7], MessageText("CauseNoAnswer"));
}

TEST_F(StatusWindow, FilterAndHeaderClicksChooseTheRowsAndTheirOrder)
{
    window_.FilterField().SetText(L" EXAMPLE ");
    EXPECT_EQ(Targets(), (std::vector<std::string>{"beta.example", "alpha.example"}));

    const struct {
        int column;
        std::vector<std::string> rows;
    } clicks[] = {
        {2, {"alpha.example", "beta.example"}}, // round trip, the shorter first
        {2, {"beta.example", "alpha.example"}}, // and the other way
        {3, {"beta.example", "alpha.example"}}, // the graph sorts nothing
        {0, {"alpha.example", "beta.example"}},
    };
    // The clicks act in sequence: a second click on a column reverses its order, the graph column
    // keeps the previous order, and column 0 sorts by target.
    for (const auto& click : clicks) {
        ClickHeader(click.column);
        EXPECT_EQ(Targets(), click.rows) << "column " << click.column;
    }
    window_.FilterField().SetText(L"");
    EXPECT_EQ(Targets(), (std::vector<std::string>{"192.0.2.7", "alpha.example", "beta.example"}));
}

TEST_F(StatusWindow, DoubleClickAndEnterEditTheEntryOfTheRowShown)
{
    window_.FilterField().SetText(L"example");
    ClickHeader(0);
    ASSERT_EQ(Targets(), (std::vector<std::string>{"alpha.example", "beta.example"}));

    // Row 1 shows beta.example, which is list index 0: the callback gets the entry's index, not
    // the row's.
    const POINT second = Centre(List().CellBounds(1, 1));
    ::SendMessageW(List().Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(second.x, second.y));
    EXPECT_EQ(edited_, std::vector<std::size_t>{0});

    // Tab leads from the filter to the list; Enter there edits the row.
    window_.FilterField().Focus();
    Press(window_.FilterField().Handle(), VK_TAB);
    EXPECT_EQ(::GetFocus(), List().Handle());
    // Row 0 is now alpha.example, list index 2.
    List().Select(0);
    Press(List().Handle(), VK_RETURN);
    EXPECT_EQ(edited_, (std::vector<std::size_t>{0, 2}));

    // Escape in the list hides the window.
    Press(List().Handle(), VK_ESCAPE);
    EXPECT_FALSE(window_.IsShown());
}

TEST_F(StatusWindow, HelpButtonAndF1OpenTheWindowsTopic)
{
    const HelpDesk help;
    window_.ButtonNamed("btnHelp").Click();
    ASSERT_NE(help.Viewer(), nullptr);
    EXPECT_EQ(help.Viewer()->CurrentTopic(), static_cast<int>(HelpContext::StatusWindow));
    help.Viewer()->ContentsButton().Click();
    // Moving away first means F1 below must bring the topic back itself.
    ASSERT_NE(help.Viewer()->CurrentTopic(), static_cast<int>(HelpContext::StatusWindow));

    Press(List().Handle(), VK_F1);
    EXPECT_EQ(help.Viewer()->CurrentTopic(), static_cast<int>(HelpContext::StatusWindow));
}

TEST_F(StatusWindow, FollowsAChangeOfLanguage)
{
    const test::TempDir dir;
    std::filesystem::create_directory(dir / "Languages");
    // Only some texts are translated; the others fall back to English, as column 2's caption
    // shows. The key lvStatus(3) names column 3's header.
    test::WriteFile(dir / "Languages" / "Test.lng", "[Messages]\nStateUp=Erreichbar\n"
                                                    "[frmStatus]\nCaption=Statusfenster\n"
                                                    "lvStatus(3)=Letzte Stunde\n"
                                                    "btnClose=Schliessen\n");
    SetExecutableDirForTesting(dir.Path());
    SetCurrentLanguage("Test");
    // Re-applies texts to the open window. Row(0)[1] shows the cells are refilled too, not only
    // captions.
    TranslateAllForms();
    EXPECT_EQ(window_.Caption(), L"Statusfenster");
    EXPECT_EQ(List().Captions().at(3), L"Letzte Stunde");
    EXPECT_EQ(List().Captions().at(2), L"Round trip");
    EXPECT_EQ(window_.ButtonNamed("btnClose").Text(), L"Schliessen");
    EXPECT_EQ(Row(0)[1], "Erreichbar");

    // Puts the language back for the tests that follow.
    SetExecutableDirForTesting({});
    SetCurrentLanguage("English");
    TranslateAllForms();
    EXPECT_EQ(Row(0)[1], "Up");
}

// Runs `action` on the system's dialog box of that title once it shows,
// from inside the loop that shows it.
void WhenBoxShows(const std::wstring& title, std::function<void(HWND)> action)
{
    // Statics because a TIMERPROC is a plain function pointer, so the lambda below cannot capture.
    static std::wstring awaited;
    static std::function<void(HWND)> pending;
    awaited = title;
    pending = std::move(action);
    ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR timer, DWORD) {
        // "#32770" is the window class of the system's dialog boxes.
        if (const HWND box = ::FindWindowW(L"#32770", awaited.c_str())) {
            ::KillTimer(nullptr, timer);
            // The timer is killed before the action, so the action runs once.
            pending(box);
        }
    });
}

std::wstring ItemText(HWND box, int id)
{
    std::wstring text(1024, L'\0');
    // GetDlgItemTextW returns the number of characters copied, so the string is cut to the text;
    // longer texts stop at 1023.
    text.resize(static_cast<std::size_t>(
        ::GetDlgItemTextW(box, id, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Posted, not sent, so the box handles OK in its own loop after the action has returned.
void Confirm(HWND box)
{
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
}

TEST_F(StatusWindow, ExportWritesTheHistoryAndSaysWhyItCannot)
{
    const test::TempDir dir;
    // The save dialog offers the name; the file chosen there is written.
    std::wstring offered;
    WhenBoxShows(WideFromUtf8(MessageText("ExportTitle")), [&](HWND box) {
        // The file name field of the Explorer-style box, or of the old one.
        const int field = ::GetDlgItem(box, cmb13) != nullptr ? cmb13 : edt1;
        offered = ItemText(box, field);
        ::SetDlgItemTextW(box, field, (dir / "history.csv").wstring().c_str());
        Confirm(box);
    });
    // Click returns only after the save dialog closes; the timer fills the name field and confirms
    // meanwhile.
    window_.ButtonNamed("btnExport").Click();
    EXPECT_EQ(offered, L"pelmora-history.csv");
    const std::string csv = test::ReadFile(dir / "history.csv");
    EXPECT_EQ(csv.rfind("time,target,proxy,state,round trip,cause\r\n", 0), 0u);
    // alpha.example with an empty proxy, state up, and 1200 µs written in milliseconds as 1.200.
    EXPECT_NE(csv.find(",alpha.example,,up,1.200,"), std::string::npos);

    std::wstring said;
    WhenBoxShows(L"Error", [&](HWND box) {
        said = ItemText(box, 0xFFFF); // the message box's text
        Confirm(box);
    });
    const std::filesystem::path nowhere = dir / "no such folder" / "history.csv";
    // ExportTo skips the dialog. The folder does not exist, so the write fails and an Error box
    // names the path.
    window_.ExportTo(nowhere);
    EXPECT_EQ(said.rfind(L"Unable to write to " + nowhere.wstring(), 0), 0u) << Utf8FromWide(said);
}

} // namespace
} // namespace pelmora
