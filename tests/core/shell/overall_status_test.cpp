/*
 * Tests OverallStatus, which counts down entries by index and picks the tray picture, and its
 * tooltip. The first test runs steps in order on one shared status, each checking what all earlier
 * steps left behind. The fixture writes a language file into a temporary executable folder and
 * selects it, so Tooltip reads the HostsDown text from disk. TearDown resets both globals for
 * later tests.
 */
#include "core/shell/overall_status.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/base/app_paths.h"
#include "core/i18n/languages.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

TEST(OverallStatus, CountsDownHostsAndPicksThePicture)
{
    OverallStatus status;
    // The steps share status, so their order matters: moving one changes what the others expect.
    const struct {
        const char* step;
        std::function<void()> act;
        std::size_t down;
        TrayState state;
    } cases[] = {
        {"empty list", [] {}, 0, TrayState::AllUp},
        {"two entries, both down at first",
         [&] {
             // Appended entries take the next index, so these are 0 and 1 in the Changed calls
             // below.
             status.Appended(HostState::Down);
             status.Appended(HostState::Down);
         },
         2, TrayState::SomeDown},
        {"one comes up", [&] { status.Changed(0, HostState::Up); }, 1, TrayState::SomeDown},
        {"the same change again counts once", [&] { status.Changed(0, HostState::Up); }, 1,
         TrayState::SomeDown},
        {"both up", [&] { status.Changed(1, HostState::Up); }, 0, TrayState::AllUp},
        {"an index past the list changes nothing", [&] { status.Changed(7, HostState::Down); }, 0,
         TrayState::AllUp},
        {"stopped wins over a down host",
         [&] {
             // Entry 1 goes down before stopping, so the count is 1 under Stopped and still 1
             // after the restart.
             status.Changed(1, HostState::Down);
             status.SetRunning(false);
         },
         1, TrayState::Stopped},
        {"started again", [&] { status.SetRunning(true); }, 1, TrayState::SomeDown},
        {"an entry appended up", [&] { status.Appended(HostState::Up); }, 1, TrayState::SomeDown},
        {"one slow while one is down", [&] { status.Changed(2, HostState::Up, true); }, 1,
         TrayState::SomeDown},
        {"none down, one slow: yellow", [&] { status.Changed(1, HostState::Up); }, 0,
         TrayState::SomeSlow},
        {"slow going down counts as down only", [&] { status.Changed(2, HostState::Down, true); },
         1, TrayState::SomeDown},
        {"back up, not slow", [&] { status.Changed(2, HostState::Up); }, 0, TrayState::AllUp},
        {"the list rebuilt empty", [&] { status.Reset(); }, 0, TrayState::AllUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        c.act();
        EXPECT_EQ(status.DownCount(), c.down);
        EXPECT_EQ(status.State(), c.state);
    }
}

// The "HostsDown" text comes from the current language, read when the
// status is made and again with each hint, as a language was just applied.
class OverallStatusTooltip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder and Test.lng exist before the executable directory points at dir_, so
        // SetCurrentLanguage finds the file.
        std::filesystem::create_directory(dir_ / "Languages");
        Speak("%1 of %2 hosts down");
        SetExecutableDirForTesting(dir_.Path());
        SetCurrentLanguage("Test");
    }
    void TearDown() override
    {
        // Clears both globals so no later test reads this temporary folder or language.
        SetExecutableDirForTesting({});
        SetCurrentLanguage("");
    }
    void Speak(const std::string& hostsDown)
    {
        // Rewrites the file; the new text is read only on the next SetHint, which is why each case
        // below calls SetHint after Speak.
        test::WriteFile(dir_ / "Languages" / "Test.lng",
                        "[Messages]\nHostsDown=" + hostsDown + "\n");
    }

    test::TempDir dir_;
};

TEST_F(OverallStatusTooltip, IsTheHintThenTheDownCountWhileAnyIsDown)
{
    OverallStatus status;
    // No hint and nothing down: the tooltip is empty.
    EXPECT_EQ(status.Tooltip(), "");
    status.SetHint("Pelmora");
    EXPECT_EQ(status.Tooltip(), "Pelmora");
    status.Appended(HostState::Down);
    status.Appended(HostState::Up);
    status.Appended(HostState::Down);
    // Three appended, two of them down: %1 becomes 2 and %2 becomes 3.
    EXPECT_EQ(status.Tooltip(), "Pelmora\n2 of 3 hosts down");
    const struct {
        const char* hint;
        const char* hostsDown;
        const char* tip;
    } cases[] = {
        {"", "%1 of %2 hosts down", "2 of 3 hosts down"},
        // Another language's order, a placeholder twice, none at all.
        {"", "%2: %1 weg", "3: 2 weg"},
        {"", "%1/%2 (%1)", "2/3 (2)"},
        {"Pelmora", "down", "Pelmora\ndown"},
    };
    for (const auto& c : cases) {
        Speak(c.hostsDown);
        status.SetHint(c.hint);
        EXPECT_EQ(status.Tooltip(), c.tip) << c.hostsDown;
    }
    status.SetRunning(false);
    // The hint from the last case stays, but the count goes away even though two entries are still
    // down.
    EXPECT_EQ(status.Tooltip(), "Pelmora") << "stopped shows no count";
}

} // namespace
} // namespace pelmora
