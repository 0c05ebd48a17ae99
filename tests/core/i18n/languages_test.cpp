/*
 * Tests message lookup from a language file in the Languages folder beside the executable
 * directory, which each test points at a fresh temporary folder. Covered are falling back to the
 * key, case-insensitive keys, trimmed and unquoted values, rereading after an edit, reuse of a
 * file that has rested, the language name from Pelmora.ini, a leading byte order mark, and the
 * shipped English file. Every test depends on two process-wide settings, the executable directory
 * and the current language, so the fixture sets and resets both.
 */
#include "core/i18n/languages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/base/app_paths.h"
#include "support/settled_stamp.h"
#include "support/source_dir.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using test::TempDir;
using test::WriteFile;

// Each test starts with an empty Languages folder; TearDown clears both global settings so no
// later test sees this folder or language.
class Languages : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetExecutableDirForTesting(dir_.Path());
        std::filesystem::create_directory(dir_ / "Languages");
    }
    void TearDown() override
    {
        SetExecutableDirForTesting({});
        SetCurrentLanguage({});
    }

    TempDir dir_;
};

TEST_F(Languages, MessageTextFallsBackToTheKeyAndKeepsEmptyTexts)
{
    // The value of AppearHost loses its outer blanks and one pair of quotes; Stop has an empty
    // value, which is kept and not replaced by the key; LoseHost lies outside [Messages], so it
    // falls back to its key.
    WriteFile(dir_ / "Languages" / "English.lng", "[Messages]\n"
                                                  "AppearHost=  \"came back:\"  \n"
                                                  "Stop=\n"
                                                  "[frmMain]\n"
                                                  "LoseHost=not a message\n");
    SetCurrentLanguage("English");
    EXPECT_EQ(MessageText("AppearHost"), "came back:");
    // Keys match regardless of case.
    EXPECT_EQ(MessageText("appearhost"), "came back:");
    EXPECT_EQ(MessageText("Stop"), "");
    EXPECT_EQ(MessageText("LoseHost"), "LoseHost");

    // A language without a file gives every message as its key.
    SetCurrentLanguage("Missing");
    EXPECT_EQ(MessageText("AppearHost"), "AppearHost");
    // An empty name still forms a path, Languages/.lng, and no such file exists.
    SetCurrentLanguage("");
    EXPECT_EQ(LanguageFilePath(CurrentLanguage()), dir_ / "Languages" / ".lng");
    EXPECT_EQ(MessageText("AppearHost"), "AppearHost");
}

TEST_F(Languages, MessageTextReadsTheFileAfreshEachTime)
{
    // The language is set before its file exists, yet the first lookup finds the text, so the file
    // is read at lookup time.
    SetCurrentLanguage("English");
    WriteFile(dir_ / "Languages" / "English.lng", "[Messages]\nLoseHost=lost\n");
    EXPECT_EQ(MessageText("LoseHost"), "lost");
    // "lost" and "gone" are the same length, so the file size alone cannot show the edit.
    WriteFile(dir_ / "Languages" / "English.lng", "[Messages]\nLoseHost=gone\n");
    EXPECT_EQ(MessageText("LoseHost"), "gone");
}

// A language file that has rested is read once for many messages; an edit
// of it, of the same size, or its removal still counts at the next message.
TEST_F(Languages, MessageTextFollowsAnEditOfAFileThatHadRested)
{
    SetCurrentLanguage("English");
    const std::filesystem::path file = dir_ / "Languages" / "English.lng";
    WriteFile(file, "[Messages]\nLoseHost=lost\n");
    // Windows goes by the write time alone; POSIX by the change time too,
    // which only waiting moves past.
    const auto anHourAgo = std::filesystem::last_write_time(file) - 1h;
    // Setting the write time an hour back makes the file count as rested, and the test stops
    // unless its stamp settles.
    std::filesystem::last_write_time(file, anHourAgo);
    ASSERT_TRUE(test::StampOnceSettled(file).has_value());
    // Two lookups in a row; the second may reuse the document kept from the first.
    EXPECT_EQ(MessageText("LoseHost"), "lost");
    EXPECT_EQ(MessageText("LoseHost"), "lost");

    WriteFile(file, "[Messages]\nLoseHost=gone\n");
    EXPECT_EQ(MessageText("LoseHost"), "gone");

    // Once the file is removed, lookups fall back to the key.
    std::filesystem::remove(file);
    EXPECT_EQ(MessageText("LoseHost"), "LoseHost");
}

// An edit no stamp shows, a rewrite of the same size that puts the old
// write time back (Windows goes by the write time), counts once the kept
// document is a few seconds old.
TEST_F(Languages, AnEditTheStampMissesCountsWithinSeconds)
{
    SetCurrentLanguage("English");
    const std::filesystem::path file = dir_ / "Languages" / "English.lng";
    WriteFile(file, "[Messages]\nLoseHost=lost\n");
    const auto anHourAgo = std::filesystem::last_write_time(file) - 1h;
    std::filesystem::last_write_time(file, anHourAgo);
    ASSERT_TRUE(test::StampOnceSettled(file).has_value());
    const auto readAt = std::chrono::steady_clock::now();
    EXPECT_EQ(MessageText("LoseHost"), "lost");

    WriteFile(file, "[Messages]\nLoseHost=gone\n");
    // The old write time is put back, so on Windows the stamp matches the kept one.
    std::filesystem::last_write_time(file, anHourAgo);
    ASSERT_TRUE(test::StampOnceSettled(file).has_value());
    // The sleep lasts a little over five seconds past the first read, which assumes the kept
    // document is checked again within that time.
    std::this_thread::sleep_until(readAt + 5s + 100ms);
    EXPECT_EQ(MessageText("LoseHost"), "gone");
}

TEST_F(Languages, LanguageNameComesFromTheSettingsFileBesideTheExecutable)
{
    // The temporary folder has no Pelmora.ini, so the default English applies.
    LoadLanguageName();
    EXPECT_EQ(CurrentLanguage(), "English"); // no file

    WriteFile(dir_ / "Pelmora.ini", "[General]\nLanguage=Deutsch\n");
    LoadLanguageName();
    EXPECT_EQ(CurrentLanguage(), "Deutsch");

    // An empty Language value is taken as it stands, not replaced by English.
    WriteFile(dir_ / "Pelmora.ini", "[General]\nLanguage=\n");
    LoadLanguageName();
    EXPECT_EQ(CurrentLanguage(), "");
}

TEST_F(Languages, AByteOrderMarkBeforeTheFirstSectionIsSkipped)
{
    // A UTF-8 byte order mark and CRLF line ends.
    WriteFile(dir_ / "Languages" / "Marked.lng", "\xEF\xBB\xBF[Messages]\r\nStop=Halt\r\n");
    SetCurrentLanguage("Marked");
    EXPECT_EQ(MessageText("Stop"), "Halt");
}

TEST_F(Languages, ShippedEnglishFileNamesEveryMessageKey)
{
    // The source tree is used as the executable directory, so the shipped Languages/English.lng is
    // read.
    SetExecutableDirForTesting(test::kSourceDir);
    SetCurrentLanguage("English");
    for (const char* key :
         {"Start", "Stop", "AppearHost", "LoseHost", "LoseHosts", "AppearHosts", "SlowHost",
          "NormalHost", "LossPercent", "NewIP", "NewHTTP", "NewLAN", "EditIP", "EditHTTP",
          "EditLAN", "InputIP", "InputHost", "InputLAN", "AutostartElsewhere"}) {
        const std::string text = MessageText(key);
        // Text that differs from the key proves the key is present; non-empty text proves it has a
        // translation.
        EXPECT_NE(text, key) << key;
        EXPECT_FALSE(text.empty()) << key;
    }
}

} // namespace
} // namespace pelmora
