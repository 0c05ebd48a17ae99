/*
 * Tests the main form's Settings command from start to finish. Each test installs a settings file
 * and two language files into a temporary program folder and starts the form over scripted probes.
 * It then queues a handler with WhenModalOpens before calling miSettingsClick, so the handler
 * drives the modal dialog while it is open. Once the dialog closes, the test checks the host list,
 * timer intervals, running settings, translated captions and the bytes written to disk. The
 * save-failure and read-only tests mount private tmpfs folders and remount them read-only, and
 * they are skipped when that is not allowed.
 */
#include "gui/shell/settings_command.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "core/base/app_paths.h"
#include "core/config/posix/autostart_entry.h"
#include "core/i18n/languages.h"
#include "gui/config/settings_dialog.h"
#include "gui/i18n/form_translation.h"
#include "gui/shell/app_timer.h"
#include "gui/shell/log_window.h"
#include "gui/shell/main_form.h"
#include "support/gui/find_control.h"
#include "support/gui/modal_dialog.h"
#include "support/legacy_code_page.h"
#include "support/private_mounts.h"
#include "support/scoped_env.h"
#include "support/scripted_prober.h"
#include "support/skip_without_root.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using test::ClickButton;
using test::FindControl;
using test::ReadFile;
using test::TempDir;
using test::WhenModalOpens;
using test::WriteFile;

// Turns the window that a modal handler receives into the settings dialog, recording a test
// failure when some other window opened instead.
TfrmSettings& AsSettings(QWidget& window)
{
    auto* dialog = qobject_cast<TfrmSettings*>(&window);
    EXPECT_NE(dialog, nullptr);
    return *dialog;
}

// Finds a spin box by object name and sets it; QSpinBox clamps any value outside its range, so
// tests pick values the dialog accepts.
void SetField(QWidget& dialog, const char* name, int value)
{
    FindControl<QSpinBox>(dialog, name)->setValue(value);
}

// The running program over scripted probes, with its folder, settings file
// and two languages of the test's own. No timer starts a cycle: only the one
// at start and those the test asks for run.
class SettingsCommand : public ::testing::Test {
protected:
    // Points the program folder and XDG_CONFIG_HOME into the temporary folder, so the settings
    // file, the configuration home and the autostart entry all stay inside it.
    void SetUp() override
    {
        SetExecutableDirForTesting(dir_.Path());
        configHome_.emplace("XDG_CONFIG_HOME", (dir_ / "config").string());
    }
    // Destroys the form first, while the test's folders and environment still apply, and only then
    // restores the program folder and the environment.
    void TearDown() override
    {
        form_.reset();
        SetExecutableDirForTesting({});
        configHome_.reset();
    }

    // The login entry file, derived from the same configuration home that SetUp puts in
    // XDG_CONFIG_HOME.
    std::filesystem::path AutostartFile() const { return AutostartFilePath(dir_ / "config"); }

    // Each host line must end in "\n" because it is pasted directly before the [CheckParams]
    // section; popUpInterval becomes the hide timer's interval, and the two language files differ
    // only in the miLog caption, so a language switch shows in the tray menu.
    void Install(const std::string& hosts, int popUpInterval = 5000)
    {
        std::filesystem::create_directory(dir_ / "Languages");
        WriteFile(dir_ / "Languages" / "Test.lng", "[frmMain]\nmiLog=Test log\n");
        WriteFile(dir_ / "Languages" / "Other.lng", "[frmMain]\nmiLog=Other log\n");
        WriteFile(dir_ / "Pelmora.ini",
                  "[HostList]\n" + hosts + "[CheckParams]\nCheckPeriod=0\nPopUpInterval=" +
                      std::to_string(popUpInterval) +
                      "\nParallelChecks=40\nAttempts=3\n[General]\nLanguage=Test\n"
                      // The balloon even without a tray here.
                      "[View]\nReportStyle=1\n");
    }

    // Starts the program and lets its first cycle end.
    void Start()
    {
        // The language name is loaded and applied before FormCreate, so the first captions already
        // come from Test.lng; the worker falling asleep marks the end of the first cycle, waited
        // for up to 10 s.
        form_ = std::make_unique<TfrmMain>(prober_);
        LoadLanguageNameAndRetranslate();
        form_->FormCreate(&log_);
        ASSERT_TRUE(QTest::qWaitFor([this] { return form_->Worker()->IsAsleep(); }, 10000));
        form_->memReportClick();
    }

    // Snapshots each entry as a target and proxy pair, where an empty proxy string means the entry
    // has none.
    std::vector<std::pair<std::string, std::string>> Hosts() const
    {
        std::vector<std::pair<std::string, std::string>> hosts;
        hosts.reserve(form_->Hosts().Count());
        for (std::size_t i = 0; i < form_->Hosts().Count(); ++i) {
            hosts.emplace_back(form_->Hosts().At(i)->Target(), form_->Hosts().At(i)->Proxy());
        }
        return hosts;
    }

    // Also true for an empty list, since the loop then finds nothing that is not Down.
    bool AllDown() const
    {
        for (std::size_t i = 0; i < form_->Hosts().Count(); ++i) {
            if (form_->Hosts().At(i)->State() != HostState::Down) {
                return false;
            }
        }
        return true;
    }

    // Reads the tray menu's miLog caption, which comes from the current language file, for example
    // "Test log" or "Other log".
    QString LogItemCaption() const
    {
        return form_->TrayMenu()->findChild<QAction*>(QStringLiteral("miLog"))->text();
    }

    // Declared before form_ along with log_ and prober_, so the folder, the log window and the
    // prober the form uses are all built before it.
    TempDir dir_;
    std::optional<test::ScopedEnv> configHome_;
    TfrmLog log_;
    // Passed to TfrmMain's constructor, and it answers according to test::LoopbackAnswers.
    test::ScriptedProber prober_{test::LoopbackAnswers};
    std::unique_ptr<TfrmMain> form_;
};

// Item1's proxy port 70000 does not fit 16 bits and is read as 70000 - 65536 = 4464; Item2's port
// "80x" is no number, so that entry loses its proxy.
TEST_F(SettingsCommand, OkRebuildsTheListWithEveryEntryDownAndSavesIt)
{
    Install("Item0=127.0.0.1\n"
            "Item1=http://192.0.2.9/ 10.0.0.1:70000\n"
            "Item2=http://192.0.2.8/ 10.0.0.2:80x\n");
    Start();
    ASSERT_EQ(form_->Hosts().At(0)->State(), HostState::Up);

    WhenModalOpens([this](QWidget& window) {
        TfrmSettings& dialog = AsSettings(window);
        // While the dialog is shown, OpenSettingsDialog returns it; once the command returns, it
        // gives nullptr.
        EXPECT_EQ(OpenSettingsDialog(), &dialog);
        EXPECT_EQ(FindControl<QListWidget>(dialog, "lbSettings")->currentRow(), 0);
        ASSERT_EQ(dialog.HostLineCount(), 3);
        EXPECT_EQ(dialog.HostLineText(1), "http://192.0.2.9/");
        EXPECT_EQ(dialog.HostLineProxy(1), (TProxyRecord{"10.0.0.1", 70000 - 65536}));
        // A proxy whose port is no number shows as none.
        EXPECT_EQ(dialog.HostLineProxy(2), std::nullopt);
        // Edited reads the dialog's current fields back into a Settings value, which should match
        // what was loaded from the file.
        const Settings shown = dialog.Edited();
        EXPECT_EQ(shown.popUpInterval, 5000);
        EXPECT_EQ(shown.checkPeriod, 0);
        EXPECT_EQ(shown.parallelChecks, 40U);
        EXPECT_EQ(shown.attempts, 3);
        EXPECT_EQ(shown.font, form_->Font());
        EXPECT_EQ(FindControl<QComboBox>(dialog, "cbLang")->currentText(), QStringLiteral("Test"));

        // A second Settings click while the dialog is open does nothing.
        form_->miSettingsClick();
        // The dialog is a child of the form, so finding exactly one child shows that no second
        // dialog was made.
        EXPECT_EQ(form_->findChildren<TfrmSettings*>().size(), 1);

        SetField(dialog, "sePopUpInt", 7000);
        SetField(dialog, "seParallelChecks", 7);
        SetField(dialog, "seAttempts", 2);
        ClickButton(dialog, "btnOK");
    });
    form_->miSettingsClick();

    EXPECT_EQ(OpenSettingsDialog(), nullptr);
    EXPECT_TRUE(form_->findChildren<TfrmSettings*>().empty());
    EXPECT_EQ(
        Hosts(),
        (std::vector<std::pair<std::string, std::string>>{
            {"127.0.0.1", ""}, {"http://192.0.2.9/", "10.0.0.1:4464"}, {"http://192.0.2.8/", ""}}));
    EXPECT_TRUE(AllDown());
    // PopUpInterval drives the hide timer; the ask timer stays at 0 because the file has
    // CheckPeriod=0.
    EXPECT_EQ(form_->HideTimer()->Interval(), 7000);
    EXPECT_EQ(form_->AskTimer()->Interval(), 0);
    EXPECT_EQ(form_->RunningSettings().parallelChecks, 7U);
    EXPECT_EQ(form_->RunningSettings().attempts, 2);
    const std::string saved = ReadFile(dir_ / "Pelmora.ini");
    // The wrapped port 4464 is what gets written back, and Item2 is saved with no proxy at all.
    EXPECT_NE(saved.find("Item1=http://192.0.2.9/ 10.0.0.1:4464\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Item2=http://192.0.2.8/\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("PopUpInterval=7000\nParallelChecks=7\nAttempts=2\n"), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("Language=Test\n"), std::string::npos) << saved;

    // Every entry is new, so the next cycle reports the reachable one again.
    form_->Worker()->Wake();
    // Wake runs one cycle, and the form shows when it reports; only the loopback entry is listed
    // as appeared.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form_->isVisible(); }, 10000));
    EXPECT_EQ(form_->ReportMemo()->toPlainText(), QStringLiteral("AppearHosts\n  127.0.0.1"));
}

// The language switches as soon as it is typed and is undone on Cancel; a font chosen through the
// dialog takes effect at once and survives Cancel.
TEST_F(SettingsCommand, CancelReadsTheLanguageBackAndKeepsAChosenFont)
{
    Install("Item0=127.0.0.1\n");
    Start();
    const std::string before = ReadFile(dir_ / "Pelmora.ini");
    EXPECT_EQ(LogItemCaption(), QStringLiteral("Test log"));

    WhenModalOpens([this](QWidget& dialog) {
        auto* language = FindControl<QComboBox>(dialog, "cbLang");
        // Clears the editable combo box first, so the typed text replaces the current name instead
        // of adding to it.
        language->clearEditText();
        QTest::keyClicks(language, QStringLiteral("Other"));
        EXPECT_EQ(CurrentLanguage(), "Other");
        EXPECT_EQ(LogItemCaption(), QStringLiteral("Other log"));

        SetField(dialog, "sePopUpInt", 1);
        SetField(dialog, "seParallelChecks", 1);
        // Queued inside the first handler, so it catches the font chooser that btnFontInPopUp
        // opens, not the settings dialog.
        WhenModalOpens([](QWidget& chooser) {
            FindControl<QFontComboBox>(chooser, "cbFace")
                ->setEditText(QStringLiteral("Chosen Face"));
            chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        ClickButton(dialog, "btnFontInPopUp");
        EXPECT_EQ(form_->Font().name, "Chosen Face");
        ClickButton(dialog, "btnCancel");
    });
    form_->miSettingsClick();

    EXPECT_EQ(OpenSettingsDialog(), nullptr);
    EXPECT_EQ(CurrentLanguage(), "Test");
    EXPECT_EQ(LogItemCaption(), QStringLiteral("Test log"));
    EXPECT_EQ(form_->Font().name, "Chosen Face");
    EXPECT_EQ(form_->ReportMemo()->font().family(), QStringLiteral("Chosen Face"));
    // The spin box values set before Cancel are dropped: the interval stays at 5000 and parallel
    // checks at 40.
    EXPECT_EQ(form_->HideTimer()->Interval(), 5000);
    EXPECT_EQ(form_->RunningSettings().parallelChecks, 40U);
    ASSERT_EQ(form_->Hosts().Count(), 1U);
    EXPECT_EQ(form_->Hosts().At(0)->State(), HostState::Up);
    // Cancel writes nothing, so the file stays byte for byte the same.
    EXPECT_EQ(ReadFile(dir_ / "Pelmora.ini"), before);
}

// Skips Start, because Start waits for the worker to sleep, and this test needs OK clicked while
// the cycle is still running.
TEST_F(SettingsCommand, OkWhileACycleRunsRebuildsOnlyAfterItsEnd)
{
    Install("Item0=127.0.0.1\nItem1=192.0.2.2\n");
    // Loads only the language name, without the retranslation that Start does.
    LoadLanguageName();
    form_ = std::make_unique<TfrmMain>(prober_);
    form_->FormCreate(&log_);
    // The first entry has been reported; the silent one keeps the cycle busy.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return form_->Hosts().At(0)->State() == HostState::Up; }, 10000));
    ASSERT_FALSE(form_->Worker()->IsAsleep());

    // OK with no edits still replaces the list; the checks below show that this waited for the
    // running cycle to finish.
    WhenModalOpens([](QWidget& dialog) { ClickButton(dialog, "btnOK"); });
    form_->miSettingsClick();

    // The cycle ended, and reported against the old list, before the new
    // list took its place.
    EXPECT_TRUE(form_->Worker()->IsAsleep());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->ReportMemo()->toPlainText(), QStringLiteral("AppearHosts\n  127.0.0.1"));
    EXPECT_EQ(form_->Hosts().Count(), 2U);
    EXPECT_TRUE(AllDown());
}

// Both settings files sit on a read-only mount, so the save fails; the message names the
// configuration home file, and the dialog's values still take effect.
TEST_F(SettingsCommand, ASaveThatFailsIsReportedAndTheNewValuesStay)
{
    std::string whyNot;
    if (!test::EnterPrivateMounts(&whyNot)) {
        test::SkipWithoutRoot(whyNot);
        return;
    }
    // A small private tmpfs over the temporary folder, so the later read-only remount affects only
    // this test's files.
    ASSERT_TRUE(test::MountTmpfs(dir_.Path(), 1024, &whyNot)) << whyNot;
    Install("Item0=127.0.0.1\nItem1=192.0.2.7\n");
    // The file beside the program and the one in the configuration home
    // alike: no place is left to save into.
    std::filesystem::create_directories(dir_ / "config" / "Pelmora");
    WriteFile(dir_ / "config" / "Pelmora" / "Pelmora.ini", ReadFile(dir_ / "Pelmora.ini"));
    const std::string before = ReadFile(dir_ / "Pelmora.ini");
    // Remounted only after both files are written, so the program can read them but not replace
    // either one.
    ASSERT_TRUE(test::RemountReadOnly(dir_.Path(), &whyNot)) << whyNot;
    Start();

    QString message;
    WhenModalOpens([&message](QWidget& dialog) {
        FindControl<QListWidget>(dialog, "lbxHosts")->setCurrentRow(1);
        ClickButton(dialog, "btnDelete");
        SetField(dialog, "sePopUpInt", 900);
        WhenModalOpens([&message](QWidget& box) {
            message = qobject_cast<QMessageBox*>(&box)->text();
            box.close();
        });
        ClickButton(dialog, "btnOK");
    });
    form_->miSettingsClick();

    EXPECT_EQ(message.toStdString(),
              "Unable to write to " + (dir_ / "config" / "Pelmora" / "Pelmora.ini").string());
    EXPECT_EQ(ReadFile(dir_ / "Pelmora.ini"), before);
    EXPECT_EQ(ReadFile(dir_ / "config" / "Pelmora" / "Pelmora.ini"), before);
    EXPECT_EQ(Hosts(), (std::vector<std::pair<std::string, std::string>>{{"127.0.0.1", ""}}));
    EXPECT_EQ(form_->HideTimer()->Interval(), 900);
    EXPECT_EQ(OpenSettingsDialog(), nullptr);

    // The worker was released and the command still works.
    form_->Worker()->Wake();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form_->isVisible(); }, 10000));
    bool opened = false;
    WhenModalOpens([&opened](QWidget& dialog) {
        opened = true;
        ClickButton(dialog, "btnCancel");
    });
    form_->miSettingsClick();
    EXPECT_TRUE(opened);
}

// An installed program cannot write beside itself: the first save goes to
// the configuration home, into a folder made for it, and the read-only file
// beside the program gave the first values.
TEST_F(SettingsCommand, WithoutAWritableFileBesideTheProgramTheSaveGoesToTheConfigurationHome)
{
    // Only the program's own folder is read-only here; the configuration home under dir_ stays
    // writable.
    std::string whyNot;
    if (!test::EnterPrivateMounts(&whyNot)) {
        test::SkipWithoutRoot(whyNot);
        return;
    }
    const auto program = dir_ / "bin";
    std::filesystem::create_directories(program);
    ASSERT_TRUE(test::MountTmpfs(program, 64, &whyNot)) << whyNot;
    // The [Site] section is unknown to the dialog and is expected to be carried over into the file
    // saved in the configuration home.
    WriteFile(program / "Pelmora.ini", "[HostList]\nItem0=127.0.0.1\n[CheckParams]\n"
                                       "CheckPeriod=0\n[Site]\nOwner=ops\n");
    ASSERT_TRUE(test::RemountReadOnly(program, &whyNot)) << whyNot;
    SetExecutableDirForTesting(program);
    Start();
    EXPECT_EQ(Hosts(), (std::vector<std::pair<std::string, std::string>>{{"127.0.0.1", ""}}));

    WhenModalOpens([](QWidget& dialog) {
        SetField(dialog, "sePopUpInt", 900);
        ClickButton(dialog, "btnOK");
    });
    form_->miSettingsClick();

    const std::string saved = ReadFile(dir_ / "config" / "Pelmora" / "Pelmora.ini");
    EXPECT_NE(saved.find("Item0=127.0.0.1\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("PopUpInterval=900\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Owner=ops\n"), std::string::npos) << saved;
    // The program folder still holds only its original file, so nothing was written beside the
    // program.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program),
                            std::filesystem::directory_iterator()),
              1);
    // After that save, SettingsFilePath points at the configuration home copy.
    EXPECT_EQ(SettingsFilePath(), dir_ / "config" / "Pelmora" / "Pelmora.ini");
}

TEST_F(SettingsCommand, StartAtLoginWritesAndRemovesTheLoginEntryOfThisProgram)
{
    Install("");
    Start();
    // Each call checks that the box shows whether an entry exists, sets the wanted state and
    // clicks OK; the final (false, false) call checks that OK with the box unchecked and no entry
    // works too.
    const auto toggle = [this](bool expectedBefore, bool wanted) {
        WhenModalOpens([=](QWidget& dialog) {
            auto* box = FindControl<QCheckBox>(dialog, "cbAutostart");
            EXPECT_EQ(box->isChecked(), expectedBefore);
            box->setChecked(wanted);
            ClickButton(dialog, "btnOK");
        });
        form_->miSettingsClick();
    };
    toggle(false, true);
    const std::string entry = ReadFile(AutostartFile());
    // The entry launches this program: its Exec line holds ExecValue of the running executable's
    // path.
    EXPECT_NE(entry.find("\nExec=" + ExecValue(ExecutablePath()) + "\n"), std::string::npos)
        << entry;
    toggle(true, false);
    EXPECT_FALSE(std::filesystem::exists(AutostartFile()));
    toggle(false, false);
}

TEST_F(SettingsCommand, StartAtLoginLeavesAnotherCopysEntryAndSaysSo)
{
    Install("");
    // An entry whose Exec points at a different executable, which counts as another copy's.
    const std::string other = "[Desktop Entry]\nExec=/usr/bin/Pelmora\n";
    std::filesystem::create_directories(AutostartFile().parent_path());
    WriteFile(AutostartFile(), other);
    Start();

    QString message;
    WhenModalOpens([&message](QWidget& dialog) {
        auto* box = FindControl<QCheckBox>(dialog, "cbAutostart");
        // Any existing entry shows as checked, but unchecking it leaves the file alone because the
        // entry is not this program's.
        EXPECT_TRUE(box->isChecked());
        box->setChecked(false);
        WhenModalOpens([&message](QWidget& error) {
            message = qobject_cast<QMessageBox*>(&error)->text();
            error.close();
        });
        ClickButton(dialog, "btnOK");
    });
    form_->miSettingsClick();

    EXPECT_EQ(message.toStdString(), "AutostartElsewhere\n" + AutostartFile().string());
    EXPECT_EQ(ReadFile(AutostartFile()), other);
    // The rest of the dialog's values were saved all the same.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Pelmora.ini"));
}

// A settings file of an older copy in Windows-1252: the dialog shows its
// entries as that code page reads them, and OK writes back the bytes of
// every entry the user left alone.
TEST_F(SettingsCommand, OkKeepsTheBytesOfALegacyFilesUntouchedEntries)
{
    // Reads the host names through code page 1252; the test stops unless that code page could be
    // chosen.
    const test::LegacyCodePage western(1252);
    ASSERT_TRUE(western.Chosen());
    Install("Item0=caf\xE9.local\nItem1=127.0.0.1\nItem2=na\xEFve\x81.local\n");
    Start();

    WhenModalOpens([](QWidget& dialog) {
        auto* hosts = FindControl<QListWidget>(dialog, "lbxHosts");
        ASSERT_EQ(hosts->count(), 3);
        // Each raw byte of the file is shown as the chosen code page converts it, compared here in
        // UTF-8.
        EXPECT_EQ(hosts->item(0)->text(), QString::fromUtf8("caf\xC3\xA9.local"));
        EXPECT_EQ(hosts->item(2)->text(), QString::fromUtf8("na\xC3\xAFve\xC2\x81.local"));
        hosts->setCurrentRow(1);
        ClickButton(dialog, "btnDelete");
        ClickButton(dialog, "btnOK");
    });
    form_->miSettingsClick();

    const std::string saved = ReadFile(dir_ / "Pelmora.ini");
    // After the middle entry is deleted, the others are renumbered Item0 and Item1 but keep their
    // original bytes.
    EXPECT_NE(saved.find("[HostList]\nItem0=caf\xE9.local\nItem1=na\xEFve\x81.local\n"),
              std::string::npos)
        << saved;
}

// A language file of an older copy in Windows-1251 shows in Cyrillic.
TEST_F(SettingsCommand, ALegacyLanguageFileIsShownInItsCodePage)
{
    // Reads the language file through code page 1251; the test stops unless that code page could
    // be chosen.
    const test::LegacyCodePage cyrillic(1251);
    ASSERT_TRUE(cyrillic.Chosen());
    Install("");
    // "Журнал" (log) in Windows-1251.
    WriteFile(dir_ / "Languages" / "Test.lng", "[frmMain]\r\nmiLog=\xC6\xF3\xF0\xED\xE0\xEB\r\n");
    Start();
    EXPECT_EQ(LogItemCaption(),
              QString::fromUtf8("\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB"));
}

} // namespace
} // namespace pelmora
