#include "win32/shell/main_form.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/app_paths.h"
#include "core/base/windows/wide_text.h"
#include "core/i18n/languages.h"
#include "core/shell/popup_placement.h"
#include "core/shell/popup_shape.h"
#include "support/scripted_prober.h"
#include "support/temp_dir.h"
#include "support/win32/clipboard_text.h"
#include "support/win32/message_pump.h"
#include "support/win32/while_modal.h"
#include "win32/help/help_desk.h"
#include "win32/help/help_viewer.h"
#include "win32/shell/log_window.h"

namespace pelmora {
namespace {

using std::chrono::milliseconds;
using test::PumpUntil;

// The program's folder is a fresh temporary one: its Pelmora.ini is the
// test's, and it has no language files, so every message shows its key.
// Loopback hosts answer, 192.0.2.2 is silent, anything else refuses.
class MainForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetExecutableDirForTesting(dir_.Path());
        SetCurrentLanguage("English");
        test::TakeQuit();
    }
    void TearDown() override { SetExecutableDirForTesting({}); }

    void Install(const std::string& hosts)
    {
        test::WriteFile(dir_ / "Pelmora.ini", "[HostList]\n" + hosts);
    }

    static void Command(const TfrmMain& form, UINT id)
    {
        ::SendMessageW(form.Handle(), WM_COMMAND, id, 0);
    }
    static void TrayMouse(const TfrmMain& form, UINT mouseMessage)
    {
        ::SendMessageW(form.Handle(), TfrmMain::kTrayMessage, 1, mouseMessage);
    }

    test::TempDir dir_;
    test::ScriptedProber prober_{test::LoopbackAnswers};
    TfrmLog log_;
};

// Whether the window's region holds exactly the core's spans, pixel for
// pixel, a pixel's margin around the window included.
bool RegionIsTheCoresShape(HWND window, int width, int height)
{
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    if (::GetWindowRgn(window, region) == ERROR) {
        ::DeleteObject(region);
        return false;
    }
    std::vector<std::vector<bool>> inside(static_cast<std::size_t>(height),
                                          std::vector<bool>(static_cast<std::size_t>(width)));
    for (const PixelSpan& span : PopUpRegionSpans(width, height)) {
        for (int x = span.left; x < span.right; ++x) {
            inside[static_cast<std::size_t>(span.y)][static_cast<std::size_t>(x)] = true;
        }
    }
    bool same = true;
    for (int y = -1; y <= height && same; ++y) {
        for (int x = -1; x <= width && same; ++x) {
            const bool expected = x >= 0 && y >= 0 && x < width && y < height &&
                                  inside[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            same = (::PtInRegion(region, x, y) != FALSE) == expected;
            EXPECT_TRUE(same) << "pixel " << x << "," << y;
        }
    }
    ::DeleteObject(region);
    return same;
}

TEST_F(MainForm, FirstCycleShowsThePopUpWhereTheCorePlacesAndShapesIt)
{
    Install("Item0=127.0.0.1\n");
    TfrmMain form(prober_, "Pelmora test");
    form.FormCreate(&log_);
    EXPECT_TRUE(form.Icon().Added());
    EXPECT_FALSE(form.Icon().Tip().empty()); // the host is Down until it answered
    // A new taskbar, or one only rearranged: the icon is there either way.
    ::SendMessageW(form.Handle(), TrayIcon::TaskbarCreatedMessage(), 0, 0);
    EXPECT_TRUE(form.Icon().Added());
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(form.Handle()) != FALSE; }));

    const std::string report = Utf8FromWide(form.ReportMemo().Text());
    EXPECT_NE(report.find("127.0.0.1"), std::string::npos);
    // The memo's menu copies the whole report, with the clipboard's line breaks.
    Command(form, TfrmMain::miReportCopy);
    EXPECT_EQ(test::ClipboardText(), L"AppearHosts\r\n  127.0.0.1");
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    const PopUpPlacement placement =
        PlacePopUp(PopUpLineCount(report), PopUpCharHeight(10, dpi),
                   {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)});

    RECT window{};
    ::GetWindowRect(form.Handle(), &window);
    EXPECT_EQ(
        PixelRect(window.left, window.top, window.right - window.left, window.bottom - window.top),
        placement.window);
    RECT memo{};
    ::GetWindowRect(form.ReportMemo().Handle(), &memo);
    ::MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&memo), 2);
    EXPECT_EQ(PixelRect(memo.left, memo.top, memo.right - memo.left, memo.bottom - memo.top),
              placement.memo);
    EXPECT_TRUE(
        RegionIsTheCoresShape(form.Handle(), placement.window.width, placement.window.height));
    EXPECT_TRUE(::GetWindowLongW(form.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(form.HideTimer().IsTicking());

    // The change went to the submenu, the log and the icon's tip.
    EXPECT_EQ(form.TrayItems().Picture(TrayMenu::kFirstHost), MainImage::HostUp);
    EXPECT_EQ(form.TrayItems().HostItems().Count(), 1);
    EXPECT_NE(Utf8FromWide(log_.Memo().Text()).find("127.0.0.1"), std::string::npos);
    EXPECT_TRUE(PumpUntil([&] { return form.Icon().Tip().empty(); }));

    // A click on the text hides the pop-up and stops its countdown.
    const RECT memoArea{1, 1, 1, 1};
    ::SendMessageW(form.ReportMemo().Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                   MAKELPARAM(memoArea.left, memoArea.top));
    ::SendMessageW(form.ReportMemo().Handle(), WM_LBUTTONUP, 0,
                   MAKELPARAM(memoArea.left, memoArea.top));
    EXPECT_FALSE(::IsWindowVisible(form.Handle()));
    EXPECT_FALSE(form.HideTimer().Enabled());
}

TEST_F(MainForm, StartStopDoubleClickAndQuitDoWhatTheTrayControllerSays)
{
    Install("Item0=127.0.0.1\n");
    TfrmMain form(prober_, "Pelmora test");
    form.FormCreate(&log_);
    ASSERT_TRUE(PumpUntil([&] { return form.Hosts().At(0)->State() == HostState::Up; }));

    Command(form, TrayMenu::miStart);
    EXPECT_FALSE(form.IsRunning());
    EXPECT_FALSE(form.AskTimer().Enabled());
    EXPECT_EQ(form.Hosts().At(0)->State(), HostState::Down);
    EXPECT_EQ(form.TrayItems().StartStopPicture(), MainImage::Start);
    EXPECT_EQ(form.TrayItems().StartStopCaption(), WideFromUtf8(MessageText("Start")));
    EXPECT_EQ(form.TrayItems().Picture(TrayMenu::kFirstHost), MainImage::HostDown);

    // A single click does nothing; a double-click runs the default item.
    TrayMouse(form, WM_LBUTTONDOWN);
    TrayMouse(form, WM_LBUTTONUP);
    test::PumpFor(milliseconds(100));
    EXPECT_FALSE(form.IsRunning());
    TrayMouse(form, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(form.IsRunning());
    EXPECT_TRUE(form.AskTimer().Enabled());
    EXPECT_EQ(form.TrayItems().StartStopPicture(), MainImage::Stop);
    EXPECT_EQ(form.TrayItems().StartStopCaption(), WideFromUtf8(MessageText("Stop")));
    // Start checks at once: the host is reported back.
    EXPECT_TRUE(PumpUntil([&] { return form.Hosts().At(0)->State() == HostState::Up; }));

    Command(form, TrayMenu::miQuit);
    test::PumpFor(milliseconds(50));
    EXPECT_TRUE(test::TakeQuit());
}

// The menu's items by position: their command, 0 for the separator.
std::vector<UINT> MenuItems(const Menu& menu)
{
    std::vector<UINT> items;
    for (int at = 0; at < menu.Count(); ++at) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE;
        ::GetMenuItemInfoW(menu.Handle(), static_cast<UINT>(at), TRUE, &info);
        items.push_back((info.fType & MFT_SEPARATOR) != 0 ? 0 : info.wID);
    }
    return items;
}

TEST_F(MainForm, HelpOpensTheContentsAndAboutRunsTheAboutCommand)
{
    Install("");
    std::filesystem::create_directory(dir_ / "Help");
    test::WriteFile(dir_ / "Help" / "PELMORA.HLP", "[1] Contents\n[2] Pop-up\n");
    const HelpDesk help;
    TfrmMain form(prober_, "Pelmora test");
    int abouts = 0;
    form.OnAbout([&abouts] { ++abouts; });
    const std::vector<UINT> order{
        TrayMenu::miStart,    TrayMenu::miHoststate, TrayMenu::miStatusWindow, TrayMenu::miLog,
        TrayMenu::miSettings, TrayMenu::miHelp,      TrayMenu::miAbout,        0,
        TrayMenu::miQuit};
    EXPECT_EQ(MenuItems(form.TrayItems().Main()), order);
    EXPECT_EQ(form.TrayItems().Picture(TrayMenu::miHelp), MainImage::Help);
    EXPECT_EQ(form.TrayItems().Picture(TrayMenu::miAbout), MainImage::About);

    // F1 in the open tray menu, as the menu's loop asks: on About nothing,
    // on Help the help's own topic.
    const auto f1OnItem = [&form](UINT id) {
        HELPINFO asked{};
        asked.cbSize = sizeof asked;
        asked.iContextType = HELPINFO_MENUITEM;
        asked.iCtrlId = static_cast<int>(id);
        return ::SendMessageW(form.Handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&asked));
    };
    EXPECT_TRUE(f1OnItem(TrayMenu::miAbout));
    EXPECT_TRUE(help.Viewer() == nullptr || !::IsWindowVisible(help.Viewer()->Handle()));
    EXPECT_TRUE(f1OnItem(TrayMenu::miHelp));
    ASSERT_NE(help.Viewer(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(help.Viewer()->Handle()));
    EXPECT_EQ(help.Viewer()->CurrentTopic(), 1);
    EXPECT_EQ(abouts, 0);

    Command(form, TrayMenu::miHelp);
    ASSERT_NE(help.Viewer(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(help.Viewer()->Handle()));
    EXPECT_EQ(help.Viewer()->CurrentTopic(), 1);
    Command(form, TrayMenu::miAbout);
    EXPECT_EQ(abouts, 1);
}

// Past a screenful the submenu lists the first entries and, last, how many
// more there are; that item opens the status window, which shows them all
// and follows the cycles while it is open.
TEST_F(MainForm, PastAScreenfulTheSubmenuCountsTheRestAndOpensTheStatusWindow)
{
    constexpr int kEntries = 300;
    std::string list;
    for (int i = 0; i < kEntries; ++i) {
        list += "Item" + std::to_string(i) + "=10.1." + std::to_string(i / 256) + "." +
                std::to_string(i % 256) + "\n";
    }
    Install(list);
    std::filesystem::create_directory(dir_ / "Languages");
    test::WriteFile(dir_ / "Languages" / "English.lng", "[Messages]\nMoreHosts=%1 more\n");
    SetCurrentLanguage("English");
    TfrmMain form(prober_, "Pelmora test");
    form.FormCreate(&log_);

    const Menu& items = form.TrayItems().HostItems();
    const std::vector<UINT> ids = MenuItems(items);
    ASSERT_GT(ids.size(), 1u);
    ASSERT_LT(ids.size(), static_cast<std::size_t>(kEntries));
    const std::size_t shown = ids.size() - 1;
    EXPECT_EQ(ids[shown - 1], TrayMenu::kFirstHost + shown - 1);
    EXPECT_EQ(ids.back(), TrayMenu::miMoreHosts);
    EXPECT_EQ(Utf8FromWide(items.Text(TrayMenu::miMoreHosts)),
              std::to_string(kEntries - shown) + " more");
    EXPECT_EQ(form.StatusWindow(), nullptr) << "made only when it is opened";

    Command(form, TrayMenu::miMoreHosts);
    ASSERT_NE(form.StatusWindow(), nullptr);
    EXPECT_TRUE(form.StatusWindow()->IsShown());
    ListView& rows = form.StatusWindow()->StatusList();
    EXPECT_EQ(rows.RowCount(), kEntries);
    // Every entry refuses: the first cycle's end shows it.
    EXPECT_TRUE(PumpUntil([&] { return rows.CellText(kEntries - 1, 1) == L"StateDown"; }));
}

// The child window of that class whose text begins so.
HWND ChildWithText(HWND parent, const wchar_t* windowClass, const std::wstring& start)
{
    for (HWND child = ::FindWindowExW(parent, nullptr, windowClass, nullptr); child != nullptr;
         child = ::FindWindowExW(parent, child, windowClass, nullptr)) {
        std::array<wchar_t, 256> text{};
        ::GetWindowTextW(child, text.data(), static_cast<int>(text.size()));
        if (std::wstring(text.data()).rfind(start, 0) == 0) {
            return child;
        }
    }
    return nullptr;
}

// A double-click on a row of the status window edits that entry of the
// list, whatever the filter shows; the window shows the edited list at once.
TEST_F(MainForm, ADoubleClickInTheStatusWindowEditsThatEntryOfTheList)
{
    Install("Item0=http://10.0.0.1/\nItem1=http://10.0.0.2/\n");
    TfrmMain form(prober_, "Pelmora test");
    form.FormCreate(&log_);
    Command(form, TrayMenu::miStatusWindow);
    TfrmStatus& window = *form.StatusWindow();
    window.FilterField().SetText(L"0.2");
    ListView& rows = window.StatusList();
    ASSERT_EQ(rows.RowCount(), 1);

    std::wstring editing;
    test::WhileModal([&] {
        const HWND dialog = test::ActiveModal();
        const HWND address = ChildWithText(dialog, L"Edit", L"http://");
        if (address != nullptr) {
            std::array<wchar_t, 256> text{};
            ::GetWindowTextW(address, text.data(), static_cast<int>(text.size()));
            editing = text.data();
            ::SetWindowTextW(address, L"http://10.0.0.3/");
        }
        ::SendMessageW(ChildWithText(dialog, L"Button", L"OK"), BM_CLICK, 0, 0);
    });
    const RECT row = rows.CellBounds(0, 0);
    ::SendMessageW(rows.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                   MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2));
    EXPECT_EQ(editing, L"http://10.0.0.2/");
    EXPECT_EQ(form.Hosts().At(1)->Target(), "http://10.0.0.3/");
    window.FilterField().SetText(L"");
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.CellText(1, 0), L"http://10.0.0.3/");
}

TEST_F(MainForm, QuitIsImmediateInTheMiddleOfASlowProbe)
{
    Install("Item0=192.0.2.2\n"); // silent: a real probe waits 1.5 s
    const auto start = std::chrono::steady_clock::now();
    {
        TfrmMain form(prober_, "Pelmora test");
        form.FormCreate(&log_);
        ASSERT_TRUE(PumpUntil([&] { return prober_.Started() > 0; }));
        Command(form, TrayMenu::miQuit);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1000));
}

} // namespace
} // namespace pelmora
