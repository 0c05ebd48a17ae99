/*
 * Tests SettingsSequence, which runs the settings dialog and the one-entry host dialog through a
 * fake front end, over a real host list, a settings file in a temporary folder and a running check
 * worker. Each test scripts the dialog's answer through FakeFront's callbacks, calls Run or
 * EditHost, and then checks what the front recorded, the host list, the saved ini file and the
 * autostart entry. Fixture members are built in declaration order, so the sequence gets hosts_,
 * running_ and front_ already built, and the worker is built last from the prober, queue and sink
 * it is linked to.
 */
#include "core/shell/settings_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/app_paths.h"
#include "core/config/host_lines.h"
#include "core/config/posix/autostart_entry.h"
#include "core/i18n/languages.h"
#include "core/monitor/hosts/host_list.h"
#include "core/monitor/worker/check_hosts.h"
#include "core/monitor/worker/hand_over_queue.h"
#include "support/scoped_env.h"
#include "support/scripted_prober.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using test::Answer;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The windows as the command sees them: the dialog answers with what the
// test chose, and every call is written down.
class FakeFront final : public SettingsFront {
public:
    // Records the values the dialog opened with, then returns whatever the test's callback gives;
    // std::nullopt plays the part of Cancel.
    std::optional<SettingsChoice> EditSettings(const SettingsChoice& values) override
    {
        shown.push_back(values);
        return dialog(values);
    }
    // onApply lets a test look at other state, such as whether the worker sleeps, at the moment
    // the settings take effect.
    void ApplySettings(const Settings& settings) override
    {
        applied.push_back(settings);
        if (onApply) {
            onApply();
        }
    }
    // The same record-then-answer pattern for the single-entry dialog that EditHost opens.
    std::optional<HostLine> EditHostLine(const HostLine& line) override
    {
        lines.push_back(line);
        return hostDialog(line);
    }
    void Retranslate() override { ++retranslations; }
    void ShowError(const std::string& message) override { errors.push_back(message); }

    // Callbacks a test sets to script the answers; the vectors and the counter below keep every
    // call in order so tests can assert counts and arguments.
    std::function<std::optional<SettingsChoice>(const SettingsChoice&)> dialog;
    std::function<std::optional<HostLine>(const HostLine&)> hostDialog;
    std::vector<HostLine> lines;
    std::function<void()> onApply;
    std::vector<SettingsChoice> shown;
    std::vector<Settings> applied;
    int retranslations = 0;
    std::vector<std::string> errors;
};

// Drops log lines and keeps each report, so a test can count the cycles that reported.
class ReportSink final : public CheckSink {
public:
    void AppendLogLine(const std::string& /*line*/) override {}
    void ShowReport(const std::string& report) override { reports.push_back(report); }
    std::vector<std::string> reports;
};

// Its probes end only after the time an echo waits.
constexpr const char* kSilentHost = "192.0.2.2";

// The program's folder and its configuration home are the test's; the
// settings file beside the program is the one read and written.
class SettingsSequenceTest : public ::testing::Test {
protected:
    // Writes an ini whose language is "Saved", so Cancel has a stored language to return to, and
    // gives running_ a non-default attempts value that EditHost's test checks survives an edit.
    void SetUp() override
    {
        SetExecutableDirForTesting(dir_.Path());
        WriteFile(dir_ / "Pelmora.ini", "[General]\nLanguage=Saved\n");
        LoadLanguageName();
        running_.popUpInterval = 700;
        running_.attempts = 3;
        ReplaceHostList(hosts_, {{"10.0.0.1", ""}, {"http://10.0.0.7/", "10.0.0.1:3128"}});
        // Both hosts start Down; the OK test sets one Up to show that replacing the list resets
        // every state.
        hosts_.SetAllDown();
        // With the worker known, the sequence can wait for a running cycle to end before it
        // replaces the list.
        sequence_.SetWorker(&worker_);
    }
    void TearDown() override
    {
        // Ends the worker before the members it was built from are destroyed.
        worker_.Stop();
        SetExecutableDirForTesting({});
    }

    std::vector<HostLine> Lines() const { return HostLinesOf(hosts_); }

    TempDir dir_;
    // XDG_CONFIG_HOME points into the temp folder for the fixture's lifetime, so the autostart
    // entry and the config-home settings file land there.
    test::ScopedEnv configHome_{"XDG_CONFIG_HOME", (dir_ / "config").string()};
    HostList hosts_;
    Settings running_;
    FakeFront front_;
    SettingsSequence sequence_{hosts_, running_, front_};
    // Every name but kSilentHost answers Up at once; kSilentHost keeps a cycle busy.
    test::ScriptedProber prober_{[](const ProbeJob& job) {
        return test::ProbedName(job) == kSilentHost ? Answer::Silent : Answer::Up;
    }};
    HandOverQueue handOver_;
    ReportSink sink_;
    TCheckHosts worker_{test::ScriptedLinks(hosts_, prober_, handOver_, sink_)};
};

TEST_F(SettingsSequenceTest, OkReplacesTheListAppliesTheWholeValueAndSavesIt)
{
    // Set Up so the loop after Run shows the new list starts with every host Down.
    hosts_.SetState(0, HostState::Up);
    SetCurrentLanguage("Chosen");
    SettingsChoice edited;
    front_.dialog = [&edited](const SettingsChoice& values) {
        edited = values;
        edited.settings.hosts.push_back({"//pc1", ""});
        edited.settings.checkPeriod = 1234;
        edited.settings.language = "Typed";
        edited.startAtLogin = true;
        return edited;
    };
    sequence_.Run();

    ASSERT_EQ(front_.shown.size(), 1U);
    Settings expectedShown = running_;
    expectedShown.hosts = {{"10.0.0.1", ""}, {"http://10.0.0.7/", "10.0.0.1:3128"}};
    expectedShown.language = "Chosen";
    // The dialog opens with the running values, the current hosts, the language in effect
    // ("Chosen", not the saved "Saved") and startAtLogin false, as no autostart entry exists yet
    // in the fresh config home.
    EXPECT_EQ(front_.shown[0], (SettingsChoice{expectedShown, false}));

    EXPECT_EQ(Lines(), edited.settings.hosts);
    for (std::size_t i = 0; i < hosts_.Count(); ++i) {
        EXPECT_EQ(hosts_.At(i)->State(), HostState::Down);
    }
    EXPECT_EQ(front_.applied, std::vector<Settings>{edited.settings});
    // The language in effect is saved, whatever the field last held.
    Settings saved = edited.settings;
    saved.language = "Chosen";
    EXPECT_EQ(LoadSettings(dir_ / "Pelmora.ini"), saved);
    // ReadAutostart reads the entry under the test's config home back as on, since the dialog
    // ticked startAtLogin.
    EXPECT_TRUE(ReadAutostart(AutostartFilePath(dir_ / "config"), ExecutablePath()).on);
    EXPECT_TRUE(front_.errors.empty());
    EXPECT_EQ(front_.retranslations, 0);
    EXPECT_FALSE(sequence_.IsOpen());
}

// The dialog changes the current language and then cancels; the expected result is the saved
// language back in effect, one retranslation, nothing applied, the hosts unchanged and the ini
// byte for byte as before.
TEST_F(SettingsSequenceTest, CancelReadsTheLanguageBackAndChangesNothingElse)
{
    const std::string before = ReadFile(dir_ / "Pelmora.ini");
    front_.dialog = [](const SettingsChoice&) {
        SetCurrentLanguage("Tried");
        return std::nullopt;
    };
    sequence_.Run();

    EXPECT_EQ(CurrentLanguage(), "Saved");
    EXPECT_EQ(front_.retranslations, 1);
    EXPECT_TRUE(front_.applied.empty());
    EXPECT_EQ(Lines(), front_.shown.at(0).settings.hosts);
    EXPECT_EQ(ReadFile(dir_ / "Pelmora.ini"), before);
    EXPECT_TRUE(front_.errors.empty());
}

TEST_F(SettingsSequenceTest, OneDialogAtATimeAndAnErrorLeavesTheCommandUsable)
{
    front_.dialog = [this](const SettingsChoice&) -> std::optional<SettingsChoice> {
        // Run inside the dialog must not open a second one: shown stays at one entry.
        sequence_.Run(); // a second click while the dialog is open
        EXPECT_TRUE(sequence_.IsOpen());
        // The thrown message must reach ShowError, and IsOpen must be false again afterwards so a
        // later Run opens the dialog.
        throw std::runtime_error("no dialog today");
    };
    sequence_.Run();
    EXPECT_EQ(front_.shown.size(), 1U);
    EXPECT_EQ(front_.errors, std::vector<std::string>{"no dialog today"});
    EXPECT_FALSE(sequence_.IsOpen());

    front_.dialog = [](const SettingsChoice&) { return std::nullopt; };
    sequence_.Run();
    EXPECT_EQ(front_.shown.size(), 2U);
}

// A folder where each settings file should be: the save is refused and said
// so, and what the dialog gave is in effect all the same.
TEST_F(SettingsSequenceTest, AFailedSaveIsReportedAfterTheValuesTookEffect)
{
    // A directory where the program-folder ini was, and one where the config-home copy would go,
    // so neither can be written.
    std::filesystem::remove(dir_ / "Pelmora.ini");
    std::filesystem::create_directories(dir_ / "Pelmora.ini");
    std::filesystem::create_directories(dir_ / "config" / "Pelmora" / "Pelmora.ini");
    front_.dialog = [](const SettingsChoice& values) {
        SettingsChoice edited = values;
        edited.settings.hosts.clear();
        return edited;
    };
    sequence_.Run();

    // The message names the path SettingsFiles reports as the write target, and the cleared list
    // and the apply still happened.
    EXPECT_EQ(front_.errors,
              std::vector<std::string>{"Unable to write to " + SettingsFiles().write.string()});
    EXPECT_EQ(hosts_.Count(), 0U);
    EXPECT_EQ(front_.applied.size(), 1U);
}

// The list is replaced only once the cycle under way has ended and reported
// against the old list.
TEST_F(SettingsSequenceTest, OkWhileACycleRunsWaitsForItsEnd)
{
    // A third host that answers only after the echo wait keeps the cycle busy; serving until host
    // 0 is Up shows the cycle has begun, and the assert shows it has not ended.
    hosts_.Append(kSilentHost, "");
    worker_.Wake();
    handOver_.ServeUntil([this] { return hosts_.At(0)->State() == HostState::Up; });
    ASSERT_FALSE(worker_.IsAsleep());

    bool asleepWhenApplied = false;
    front_.onApply = [&] { asleepWhenApplied = worker_.IsAsleep(); };
    // The dialog returns the values unchanged, yet OK still replaces the list, which is why host 0
    // ends up Down.
    front_.dialog = [](const SettingsChoice& values) { return values; };
    sequence_.Run();

    // Apply ran only once the worker slept, and the one report is from the cycle that ran against
    // the old list.
    EXPECT_TRUE(asleepWhenApplied);
    EXPECT_EQ(sink_.reports.size(), 1U);
    EXPECT_EQ(hosts_.Count(), 3U);
    EXPECT_EQ(hosts_.At(0)->State(), HostState::Down);
}

// The status window edits one entry: the dialog gets that entry's line, and
// a changed line is put into effect and saved like the settings dialog's OK;
// Cancel, an unchanged line or a bad index change nothing.
TEST_F(SettingsSequenceTest, EditHostReplacesThatEntryAlone)
{
    // Each row gives the index, the dialog's answer, the list expected afterwards and how often
    // the dialog opens; index 5 is past the two entries, so the dialog never opens.
    const HostLine web{"http://10.0.0.7/", "10.0.0.1:3128"};
    const struct {
        const char* what;
        std::size_t index;
        std::optional<HostLine> answer;
        std::vector<HostLine> after;
        std::size_t shown;
    } cases[] = {
        {"cancel", 1, std::nullopt, {{"10.0.0.1", ""}, web}, 1},
        {"unchanged", 1, web, {{"10.0.0.1", ""}, web}, 1},
        {"no such entry", 5, HostLine{"x", ""}, {{"10.0.0.1", ""}, web}, 0},
        {"edited",
         1,
         HostLine{"http://10.0.0.8/", ""},
         {{"10.0.0.1", ""}, {"http://10.0.0.8/", ""}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from the same two-entry list, so rows do not depend on one another.
        ReplaceHostList(hosts_, {{"10.0.0.1", ""}, web});
        front_.lines.clear();
        front_.applied.clear();
        front_.hostDialog = [&c](const HostLine&) { return c.answer; };
        sequence_.EditHost(c.index);
        EXPECT_EQ(front_.lines.size(), c.shown);
        if (c.shown > 0) {
            EXPECT_EQ(front_.lines[0], web);
        }
        EXPECT_EQ(Lines(), c.after);
        // Only a row whose expected list differs from the starting one counts as saved, and only
        // "edited" does; it must apply once and write the new hosts to the ini.
        const bool saved = c.after != std::vector<HostLine>{{"10.0.0.1", ""}, web};
        EXPECT_EQ(front_.applied.size(), saved ? 1U : 0U);
        if (saved) {
            EXPECT_EQ(LoadSettings(dir_ / "Pelmora.ini").hosts, c.after);
            // attempts is 3 only because SetUp set it on running_.
            EXPECT_EQ(front_.applied[0].attempts, 3) << "the other values stay";
        }
    }
    EXPECT_FALSE(sequence_.IsOpen());
}

} // namespace
} // namespace pelmora
