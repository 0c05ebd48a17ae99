/*
 * Walks the SettingKeys table row by row. Each row except the host lines is set to a value other
 * than its default, saved, and reloaded, and only that field may differ from a fresh Settings.
 * Bounded rows read values just beyond either bound as the default. Lookup ignores case, and an
 * unknown key throws std::out_of_range.
 */
#include "core/config/setting_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "core/config/ini_document.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A value other than the row's default that the row accepts.
std::int32_t OtherNumber(const SettingKey& row)
{
    // For a bounded row the other value is the bound that is not the default. With min 1, max 10
    // and default 10 it gives 1; with default 4 it gives 10.
    if (row.bounds) {
        return row.defaultNumber == row.bounds->max ? row.bounds->min : row.bounds->max;
    }
    // A Boolean row flips between 0 and 1. An unbounded number moves 12345 below its default, so a
    // default of 500 gives -11845.
    return row.kind == SettingKind::Boolean ? (row.defaultNumber == 0 ? 1 : 0)
                                            : row.defaultNumber - 12345;
}

TEST(SettingKeys, EveryKeyGoesIntoTheFileAndComesBackAlone)
{
    for (const SettingKey& row : SettingKeys()) {
        // Host lines are not a single key=value, so they are left to other tests.
        if (row.kind == SettingKind::HostLines) {
            continue;
        }
        SCOPED_TRACE(std::string(row.section) + "/" + std::string(row.key));
        Settings settings;
        if (row.kind == SettingKind::Text) {
            // A document holding only the bare key name, with no section and no "=", must leave
            // the default text in place.
            ReadKey(row, IniDocument::Parse(std::string(row.key) + "\n"), settings);
            EXPECT_EQ(StoredText(row, settings), row.defaultText);
            settings = Settings{};
            ReadKey(row,
                    IniDocument::Parse("[" + std::string(row.section) + "]\n" +
                                       std::string(row.key) + "=Other text\n"),
                    settings);
        } else {
            // A fresh Settings stores each numeric row's default.
            EXPECT_EQ(StoredText(row, settings), std::to_string(row.defaultNumber));
            SetNumber(row, settings, OtherNumber(row));
        }
        const std::string stored = StoredText(row, settings);
        // If the change did not take, the comparison with the reread settings below would prove
        // nothing.
        ASSERT_NE(settings, Settings{});

        const TempDir dir;
        SaveSettings(settings, dir / "Pelmora.ini");
        const std::string text = ReadFile(dir / "Pelmora.ini");
        EXPECT_NE(text.find("[" + std::string(row.section) + "]\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\n" + std::string(row.key) + "=" + stored + "\n"), std::string::npos)
            << text;
        // Only this row's field differs from a missing file's values.
        const Settings reread = LoadSettings(dir / "Pelmora.ini");
        EXPECT_EQ(reread, settings);
        EXPECT_EQ(StoredText(row, reread), stored);
    }
}

TEST(SettingKeys, ABoundedKeyTakesItsBoundsAndReadsAnythingBeyondAsTheDefault)
{
    int bounded = 0;
    for (const SettingKey& row : SettingKeys()) {
        if (!row.bounds) {
            continue;
        }
        ++bounded;
        SCOPED_TRACE(std::string(row.key));
        // The values are 64-bit, so one below an int32 minimum or one above its maximum does not
        // overflow. Both bounds are kept, and either value just beyond them reads as the default.
        const struct {
            std::int64_t written;
            std::int64_t read;
        } cases[] = {
            {row.bounds->min, row.bounds->min},
            {row.bounds->max, row.bounds->max},
            {std::int64_t{row.bounds->min} - 1, row.defaultNumber},
            {std::int64_t{row.bounds->max} + 1, row.defaultNumber},
        };
        for (const auto& c : cases) {
            const TempDir dir;
            WriteFile(dir / "Pelmora.ini", "[" + std::string(row.section) + "]\n" +
                                               std::string(row.key) + "=" +
                                               std::to_string(c.written) + "\n");
            EXPECT_EQ(StoredText(row, LoadSettings(dir / "Pelmora.ini")), std::to_string(c.read))
                << "written " << c.written;
        }
    }
    // ReportStyle, ParallelChecks, Attempts, EchoCount, SlowRoundTrip and
    // SlowLoss.
    EXPECT_EQ(bounded, 6);
}

TEST(SettingKeys, KeysAreFoundWithoutRegardToCaseAndAnUnknownOneIsAnError)
{
    // Both spellings must return the very same row, compared here by address.
    EXPECT_EQ(&FindSettingKey("checkparams", "PARALLELCHECKS"),
              &FindSettingKey("CheckParams", "ParallelChecks"));
    EXPECT_EQ(FindSettingKey("CheckParams", "Attempts").checkOption, "--attempts");
    EXPECT_THROW(FindSettingKey("View", "Language"), std::out_of_range);
}

} // namespace
} // namespace pelmora
