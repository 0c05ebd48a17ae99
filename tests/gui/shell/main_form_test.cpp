/*
 * Drives the main form with a scripted prober in a fresh program folder: its tray menu, the
 * hosts-state submenu, the status window opened from it, and the log window's menu bar used when
 * no notification area exists or one arrives late. It also covers stopping and restarting checks
 * and the balloon pop-up's place, shape, lifetime and text. Each test writes the settings file
 * with Install before building the form, and FormCreate with a log window starts the checking.
 * Results come in asynchronously, so tests spin the event loop with WaitFor until a condition
 * holds.
 */
#include "gui/shell/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/base/app_paths.h"
#include "core/config/host_lines.h"
#include "core/i18n/languages.h"
#include "gui/shell/app_timer.h"
#include "gui/shell/image_list.h"
#include "gui/shell/log_window.h"
#include "gui/shell/status_window.h"
#include "support/gui/find_control.h"
#include "support/gui/modal_dialog.h"
#include "support/scripted_prober.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using namespace Qt::StringLiterals;
using test::TempDir;
using test::WhenModalOpens;
using test::WriteFile;

// The program's folder is a fresh temporary one: its Pelmora.ini is the
// test's, and it has no language files, so every message shows its key.
// Loopback hosts answer, 192.0.2.2 is silent, anything else refuses.
class MainForm : public ::testing::Test {
protected:
    // The program folder is process-wide; TearDown points it back so other tests read their own.
    void SetUp() override
    {
        SetExecutableDirForTesting(dir_.Path());
        SetCurrentLanguage("English");
    }
    void TearDown() override { SetExecutableDirForTesting({}); }

    // Hosts go under [HostList] as ItemN lines; extra comes after them, so it must open its own
    // section.
    void Install(const std::string& hosts, const std::string& extra = {})
    {
        // Reports go to the balloon even without a tray here.
        WriteFile(dir_ / "Pelmora.ini", "[View]\nReportStyle=1\n[HostList]\n" + hosts + extra);
    }

    // A lost host's report in the balloon, whatever the screen's tray
    // would choose.
    static void ShowBalloonReport(TfrmMain& form)
    {
        // Default settings with only the report style changed.
        Settings balloon;
        balloon.reportStyle = ReportStyle::Balloon;
        form.ApplySettings(balloon);
        form.Tray().ShowReport("LoseHosts\r\n  a\r\n\r\n");
    }

    // Spins the event loop until the condition holds or ms pass, returning whether it held.
    static bool WaitFor(const std::function<bool()>& condition, int ms = 5000)
    {
        return QTest::qWaitFor(condition, ms);
    }

    TempDir dir_;
    test::ScriptedProber prober_{test::LoopbackAnswers};
};

// Icons are compared by cache key: an equal key means the very icon MainImageIcon hands out.
qint64 KeyOf(const QIcon& icon)
{
    return icon.cacheKey();
}

TEST_F(MainForm, TrayMenuHasItsItemsInOrderWithTheirPictures)
{
    Install("");
    TfrmMain form(prober_);
    const QList<QAction*> items = form.TrayMenu()->actions();
    // Seven items, a separator and Quit.
    ASSERT_EQ(items.size(), 9);
    struct Expected {
        const char* name;
        const char* caption;
        std::optional<MainImage> image;
    };
    // The form starts running, so the start item reads "Stop"; the trailing space of the
    // hosts-state caption is expected as it stands.
    const Expected expected[] = {{"miStart", "Stop", MainImage::Stop},
                                 {"miHoststate", "Hosts state ", MainImage::HostsState},
                                 {"miStatusWindow", "Status window...", std::nullopt},
                                 {"miLog", "Log", MainImage::Log},
                                 {"miSettings", "Settings", MainImage::Settings},
                                 {"miHelp", "Help", MainImage::Help},
                                 {"miAbout", "About", MainImage::About}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(items[i]->objectName(), QLatin1String(expected[i].name));
        EXPECT_EQ(items[i]->text(), QLatin1String(expected[i].caption));
        if (expected[i].image) {
            EXPECT_EQ(KeyOf(items[i]->icon()), KeyOf(MainImageIcon(*expected[i].image)));
        } else {
            EXPECT_TRUE(items[i]->icon().isNull());
        }
    }
    EXPECT_TRUE(items[7]->isSeparator());
    EXPECT_EQ(items[7]->objectName(), QStringLiteral("N1"));
    EXPECT_EQ(items[8]->objectName(), QStringLiteral("miQuit"));
    EXPECT_TRUE(items[8]->icon().isNull());
    EXPECT_EQ(form.TrayMenu()->defaultAction(), form.StartStopAction());
}

TEST_F(MainForm, HostsStateMirrorsTheListWithStatePicturesAndProxyTips)
{
    // The second entry is an http target followed by a proxy, which shows as that item's tooltip.
    Install("Item0=127.0.0.1\nItem1=http://192.0.2.9/ 127.0.0.1:1\n",
            "[CheckParams]\nCheckPeriod=0\n");
    TfrmMain form(prober_);
    TfrmLog log;
    form.FormCreate(&log);
    QList<QAction*> items = form.HostStateMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(items[1]->toolTip(), QStringLiteral("127.0.0.1:1"));
    // Before any cycle, every host shows the down picture.
    EXPECT_EQ(KeyOf(items[0]->icon()), KeyOf(MainImageIcon(MainImage::HostDown)));

    // The first cycle finds the loopback host and reports it.
    ASSERT_TRUE(WaitFor([&] { return form.isVisible(); }));
    EXPECT_EQ(KeyOf(items[0]->icon()), KeyOf(MainImageIcon(MainImage::HostUp)));
    EXPECT_EQ(KeyOf(items[1]->icon()), KeyOf(MainImageIcon(MainImage::HostDown)));
    // The host that answered shows how fast, in the shortcut column; the
    // one that did not shows its address alone.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^127\.0\.0\.1\t\d+\.\d\d ms$)"))
                    .match(items[0]->text())
                    .hasMatch())
        << items[0]->text().toStdString();
    EXPECT_EQ(items[1]->text(), QStringLiteral("http://192.0.2.9/"));
    EXPECT_EQ(form.ReportMemo()->toPlainText(), QStringLiteral("AppearHosts\n  127.0.0.1"));
    EXPECT_TRUE(log.Memo()->toPlainText().contains(QStringLiteral(". AppearHost 127.0.0.1\n")));
}

// However long the list, the submenu fits the screen: what fits, then an
// item with the count of the rest, which opens the status window. A cycle
// touches an item only when its caption or picture changed.
TEST_F(MainForm, PastAScreenfulTheSubmenuShowsWhatFitsAndHowManyMore)
{
    std::filesystem::create_directory(dir_ / "Languages");
    // A language file with MoreHosts lets the overflow item's count be read from "%1 more".
    WriteFile(dir_ / "Languages" / "English.lng", "[Messages]\nMoreHosts=%1 more\n");
    Install("");
    TfrmMain form(prober_);
    std::vector<HostLine> lines;
    lines.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        // 1000 addresses: the third octet is i / 250 and the fourth i % 250, so i = 999 gives
        // 10.0.3.249.
        lines.push_back({"10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250), ""});
    }
    ReplaceHostList(form.Hosts(), lines);

    QMenu* menu = form.HostStateMenu();
    // Popping up at the origin lays the menu out against a real screen.
    menu->popup(QPoint(0, 0));
    const QList<QAction*> items = menu->actions();
    // The last action is the overflow item, so shown counts only the host items.
    const auto shown = static_cast<int>(items.size()) - 1;
    ASSERT_GT(shown, 5);
    EXPECT_EQ(items[shown - 1]->text(),
              QString::fromStdString(lines[static_cast<std::size_t>(shown - 1)].target));
    // For example, if 40 hosts fit, the last item reads "960 more".
    EXPECT_EQ(items.back()->text(), u"%1 more"_s.arg(1000 - shown));
    const int available = menu->screen()->availableGeometry().height();
    EXPECT_LE(menu->sizeHint().height(), available);
    // One more item of the first item's height would pass the available height, so the menu holds
    // as many as fit.
    EXPECT_GT(menu->sizeHint().height() + menu->actionGeometry(items[0]).height(), available)
        << "room for one more";
    menu->hide();

    // Counts the changed signals of the first item across the updates below.
    QSignalSpy touched(items[0], &QAction::changed);
    // 1000 µs changes the caption to "1.00 ms" once; 1001 µs rounds to the same text, Down is the
    // picture it already has, and host 999 has no item in the menu, so only one change is
    // expected.
    form.Hosts().SetLastRoundTrip(0, std::chrono::microseconds(1000));
    form.Hosts().SetLastRoundTrip(0, std::chrono::microseconds(1001)); // "1.00 ms" again
    form.Hosts().SetState(0, HostState::Down);                         // the picture it has
    form.Hosts().SetLastRoundTrip(999, std::chrono::microseconds(1000));
    form.Hosts().SetState(999, HostState::Up);
    EXPECT_EQ(touched.count(), 1);
    EXPECT_EQ(items[0]->text(), u"10.0.0.0\t1.00 ms"_s);

    // Triggering the overflow item opens the status window with all 1000 rows.
    items.back()->trigger();
    ASSERT_NE(form.StatusWindow(), nullptr);
    EXPECT_TRUE(form.StatusWindow()->isVisible());
    EXPECT_EQ(form.StatusWindow()->List()->model()->rowCount(), 1000);
}

// The window follows the cycles while it is open and is told nothing while
// closed; a double-click edits the entry of its row, and the rows follow
// the edited list at once.
TEST_F(MainForm, TheStatusWindowFollowsTheCyclesAndEditsTheEntryOfARow)
{
    Install("Item0=127.0.0.1\nItem1=http://10.0.0.9/\n", "[CheckParams]\nCheckPeriod=0\n");
    TfrmMain form(prober_);
    TfrmLog log;
    form.FormCreate(&log);
    // Waits for the worker to sleep after its cycle and for the pop-up to show.
    ASSERT_TRUE(WaitFor([&] { return form.Worker()->IsAsleep() && form.isVisible(); }));
    form.StatusWindowAction()->trigger();
    TfrmStatus* window = form.StatusWindow();
    QAbstractItemModel* model = window->List()->model();
    const auto text = [model](int row, int column) {
        return model->index(row, column).data().toString();
    };
    ASSERT_EQ(model->rowCount(), 2);
    // Column 1 holds the state, shown by its message key here.
    EXPECT_EQ(text(0, 1), u"StateUp"_s);
    EXPECT_EQ(text(1, 1), u"StateDown"_s);

    window->close();
    QSignalSpy told(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    std::vector<EntryCheck> checks(2);
    // Only the second entry carries a result, with a round trip of 5000 µs.
    checks[1] = {true, true, false, std::chrono::microseconds(5000), 1, 0, {}, {}};
    form.Tray().CycleChecked(checks);
    // A closed window's model gets neither data changes nor resets.
    EXPECT_EQ(told.count() + reset.count(), 0);
    // Reopening resets the model once, so the last cycle's round trip appears.
    form.miStatusWindowClick();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(text(1, 2), u"5.00 ms"_s);

    // Sorted by host the other way, the web address stands first.
    QHeaderView* header = window->List()->horizontalHeader();
    // Middle of the first header section, the host column.
    const QPoint hostColumn(header->sectionSize(0) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, hostColumn);
    // The first click sorts by host and the second reverses it.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, hostColumn);
    std::string prefill;
    // Runs once the edit dialog opens modally: it records the prefilled address, types a new one
    // and presses OK.
    WhenModalOpens([&prefill](QWidget& dialog) {
        auto* field = dialog.findChild<QLineEdit*>(u"edHTTP"_s);
        prefill = field->text().toStdString();
        field->setText(u"http://10.0.0.8/"_s);
        test::ClickButton(dialog, "btnOK");
    });
    const QPoint firstRow = window->List()->visualRect(model->index(0, 0)).center();
    // The first press selects; the double-click follows it.
    QTest::mouseClick(window->List()->viewport(), Qt::LeftButton, {}, firstRow);
    QTest::mouseDClick(window->List()->viewport(), Qt::LeftButton, {}, firstRow);
    EXPECT_EQ(prefill, "http://10.0.0.9/");
    // Row 0 of the reversed view is entry 1 of the list, so the edit has to go through the sort to
    // the right entry.
    EXPECT_EQ(form.Hosts().At(1)->Target(), "http://10.0.0.8/");
    EXPECT_EQ(text(0, 0), u"http://10.0.0.8/"_s);
}

TEST_F(MainForm, WithoutANotificationAreaTheLogWindowCarriesTheMenu)
{
    Install("");
    TfrmMain form(prober_);
    TfrmLog log;
    // Headless runs have no tray, which this test needs.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()); // headless
    // A zero wait makes the form give up on the tray at once.
    form.SetTrayWatch(&QSystemTrayIcon::isSystemTrayAvailable, std::chrono::milliseconds(0));
    form.FormCreate(&log);
    ASSERT_TRUE(WaitFor([&] { return log.isVisible(); }));
    EXPECT_TRUE(log.Memo()->toPlainText().startsWith(QStringLiteral("No notification area")));
    const QList<QMenuBar*> bars = log.findChildren<QMenuBar*>();
    ASSERT_EQ(bars.size(), 1);
    // The menu bar's first menu is the tray menu itself, not a copy.
    EXPECT_EQ(bars[0]->actions().value(0)->menu(), form.TrayMenu());
}

// Started with the desktop, the program often comes before the panel: it
// checks while it waits, and a tray that comes even after it gave up and
// showed its window still takes it in.
TEST_F(MainForm, ATrayThatComesLaterTakesTheProgramIn)
{
    Install("Item0=127.0.0.1\n", "[CheckParams]\nCheckPeriod=0\n");
    TfrmMain form(prober_);
    TfrmLog log;
    bool tray = false;
    // The watch reads the flag and waits 1500 ms before giving up.
    form.SetTrayWatch([&tray] { return tray; }, std::chrono::milliseconds(1500));
    const auto* icon = form.findChild<QSystemTrayIcon*>();
    form.FormCreate(&log);

    // Waiting: no window, no icon, and the first cycle reports all the same.
    ASSERT_TRUE(WaitFor([&] { return form.Worker()->IsAsleep() && form.isVisible(); }));
    EXPECT_FALSE(log.isVisible());
    EXPECT_FALSE(icon->isVisible());

    // Once the wait is over, the log window shows with the tray menu in its menu bar.
    ASSERT_TRUE(WaitFor([&] { return log.isVisible(); }));
    EXPECT_EQ(log.MenuBar()->actions().value(0)->menu(), form.TrayMenu());

    // The watch keeps checking after giving up, so turning the flag on must still bring the icon.
    tray = true;
    ASSERT_TRUE(WaitFor([&] { return icon->isVisible(); }));
    // Taking the program into the tray removes the log window's menu bar.
    EXPECT_EQ(log.MenuBar(), nullptr);
    EXPECT_TRUE(log.findChildren<QMenuBar*>().isEmpty());
    EXPECT_EQ(icon->contextMenu(), form.TrayMenu());
}

TEST_F(MainForm, StopMarksEveryHostDownAndStartReportsThemAgain)
{
    Install("Item0=127.0.0.1\n", "[CheckParams]\nCheckPeriod=0\n");
    TfrmMain form(prober_);
    TfrmLog log;
    form.FormCreate(&log);
    ASSERT_TRUE(WaitFor([&] { return form.Worker()->IsAsleep() && form.isVisible(); }));
    // Clicking the report hides the pop-up and stops its hide timer.
    form.memReportClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.HideTimer()->Enabled());

    // miStartClick toggles; this first call stops the checks.
    form.miStartClick();
    EXPECT_FALSE(form.IsRunning());
    EXPECT_FALSE(form.AskTimer()->Enabled());
    EXPECT_EQ(form.Hosts().At(0)->State(), HostState::Down);
    EXPECT_EQ(form.StartStopAction()->text(), QStringLiteral("Start"));
    EXPECT_EQ(KeyOf(form.StartStopAction()->icon()), KeyOf(MainImageIcon(MainImage::Start)));
    EXPECT_EQ(KeyOf(form.HostStateMenu()->actions()[0]->icon()),
              KeyOf(MainImageIcon(MainImage::HostDown)));
    EXPECT_EQ(form.HostStateMenu()->actions()[0]->text(), QStringLiteral("127.0.0.1"))
        << "a stopped host keeps no round trip";

    // The second call starts them again, and the next cycle reports the host up.
    form.miStartClick();
    EXPECT_TRUE(form.IsRunning());
    EXPECT_TRUE(form.AskTimer()->Enabled());
    EXPECT_EQ(form.StartStopAction()->text(), QStringLiteral("Stop"));
    EXPECT_EQ(KeyOf(form.StartStopAction()->icon()), KeyOf(MainImageIcon(MainImage::Stop)));
    ASSERT_TRUE(WaitFor([&] { return form.isVisible(); }));
    EXPECT_EQ(form.Hosts().At(0)->State(), HostState::Up);
}

TEST_F(MainForm, PopUpSitsBottomRightShapedAsABalloon)
{
    Install("");
    TfrmMain form(prober_);
    ShowBalloonReport(form);
    // The full screen geometry, not the available area; adding 1 to right() and bottom() gives the
    // outer edges.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form.width(), 245);
    EXPECT_EQ(form.geometry().right() + 1, screen.right() + 1 - 5);
    EXPECT_EQ(form.geometry().bottom() + 1, screen.bottom() + 1 - 35);
    // The memo is inset 10 px, so 245 - 20 gives 225 wide, and it is 40 px shorter than the form,
    // leaving room below.
    EXPECT_EQ(form.ReportMemo()->geometry(), QRect(10, 10, 225, form.height() - 40));
    const QRegion mask = form.mask();
    // The tail's tip is on the bottom row, 71 px in from the right; the top-left corner and a
    // point near the bottom left lie outside the shape.
    EXPECT_TRUE(mask.contains(QPoint(form.width() - 71, form.height() - 1))); // the tail's tip
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(20, form.height() - 5)));
}

TEST_F(MainForm, AHiddenPopUpFreesItsWindowAndTextAndTheNextReportShowsItTheSame)
{
    Install("");
    TfrmMain form(prober_);
    ShowBalloonReport(form);
    // Waits for the native window to exist before the pop-up is hidden.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect geometry = form.geometry();
    const QRegion mask = form.mask();
    form.memReportClick();
    QCoreApplication::processEvents();
    // Once events are processed, the hidden pop-up has no native window and an empty memo.
    EXPECT_EQ(form.windowHandle(), nullptr);
    EXPECT_TRUE(form.ReportMemo()->document()->isEmpty());

    form.Tray().ShowReport("LoseHosts\r\n  a\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Shown again, the window gets the same place and shape as before.
    EXPECT_EQ(form.geometry(), geometry);
    EXPECT_EQ(form.mask(), mask);
    // CRLF becomes LF, and the three line ends of the report become two.
    EXPECT_EQ(form.ReportMemo()->toPlainText(), QStringLiteral("LoseHosts\n  a\n"));
}

TEST_F(MainForm, ASecondReportKeepsTheFirstCountdown)
{
    Install("", "[CheckParams]\nPopUpInterval=1000\n");
    TfrmMain form(prober_);
    TfrmLog log;
    // Loads the written file so PopUpInterval takes effect.
    form.ApplySettings(LoadSettings(dir_ / "Pelmora.ini"));
    form.Tray().ShowReport("AppearHosts\r\n  a");
    QTest::qWait(300);
    form.Tray().ShowReport("AppearHosts\r\n  a\r\n  b\r\n  c");
    // After 300 ms of a 1000 ms countdown, the second report leaves it running, so less than 800
    // ms remain.
    EXPECT_LT(form.HideTimer()->RemainingMs(), 800);
    EXPECT_TRUE(WaitFor([&] { return !form.isVisible(); }, 2000));
}

TEST_F(MainForm, TheIcmpHintIsLoggedShownAndCarriedByTheNextReport)
{
    Install("", "[CheckParams]\nCheckPeriod=0\n");
    TfrmMain form(prober_);
    TfrmLog log;
    form.FormCreate(&log);
    form.Tray().IcmpNotPermitted("Not permitted: do this");
    EXPECT_TRUE(log.Memo()->toPlainText().contains(QStringLiteral(". Not permitted: do this\n")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.ReportMemo()->toPlainText(), QStringLiteral("Not permitted: do this"));
    form.Tray().ShowReport("AppearHosts\r\n  a");
    EXPECT_EQ(form.ReportMemo()->toPlainText(),
              QStringLiteral("Not permitted: do this\n\nAppearHosts\n  a"));
    form.Tray().ShowReport("AppearHosts\r\n  b");
    EXPECT_EQ(form.ReportMemo()->toPlainText(), QStringLiteral("AppearHosts\n  b"));
}

TEST_F(MainForm, ClosingInTheMiddleOfASlowProbeIsPrompt)
{
    Install("Item0=http://192.0.2.2/\n");
    auto form = std::make_unique<TfrmMain>(prober_);
    TfrmLog log;
    form->FormCreate(&log);
    // Gives the worker time to get into the probe before the form is destroyed.
    QTest::qWait(200);
    EXPECT_FALSE(form->Worker()->IsAsleep());
    const auto start = std::chrono::steady_clock::now();
    // Destroying the form must not wait for the probe to run out.
    form.reset();
    // The connect alone would take 3 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
}

} // namespace
} // namespace pelmora
