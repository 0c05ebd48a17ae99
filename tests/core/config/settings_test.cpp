/*
 * These tests drive LoadSettings and SaveSettings on an INI file in a fresh temporary folder. They
 * check the defaults of a missing file, how unreadable or out-of-range numbers fall back to
 * defaults, and how every key of the host list is read. On saving, they check that keys and
 * sections the program does not own are kept, that the host list moves to the end, and that a byte
 * order mark and CRLF endings survive. A load never rewrites the file, a folder in the file's
 * place makes a save throw SettingsWriteError, and a save to a new path can carry over foreign
 * keys from the file that was read.
 */
#include "core/config/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/config/ini_file.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Turns the host lines into target and proxy pairs, so a failed comparison prints both texts.
std::vector<std::pair<std::string, std::string>> HostsOf(const Settings& settings)
{
    std::vector<std::pair<std::string, std::string>> hosts;
    hosts.reserve(settings.hosts.size());
    for (const HostLine& line : settings.hosts) {
        hosts.emplace_back(line.target, line.proxy);
    }
    return hosts;
}

TEST(Settings, MissingFileGivesDefaultsAndFirstSaveWritesThemAll)
{
    TempDir dir;
    // A file that does not exist yields exactly a default-constructed Settings.
    Settings settings = LoadSettings(dir / "Pelmora.ini");
    EXPECT_EQ(settings, Settings{});
    EXPECT_TRUE(settings.hosts.empty());
    EXPECT_EQ(settings.font, PopUpFont{});
    EXPECT_EQ(settings.font.name, "MS Sans Serif");
    EXPECT_EQ(settings.checkPeriod, 60000);
    EXPECT_EQ(settings.popUpInterval, 5000);
    EXPECT_EQ(settings.parallelChecks, kDefaultParallelChecks);
    EXPECT_EQ(settings.attempts, 1);

    SaveSettings(settings, dir / "Pelmora.ini");
    // With no hosts the save writes no HostList section; the sections come out as View,
    // CheckParams and General, in that order.
    EXPECT_EQ(ReadFile(dir / "Pelmora.ini"), "[View]\n"
                                             "FontStyleBold=0\n"
                                             "FontStyleItalic=0\n"
                                             "FontSize=10\n"
                                             "FontColor=0\n"
                                             "FontName=MS Sans Serif\n"
                                             "ReportStyle=0\n"
                                             "[CheckParams]\n"
                                             "CheckPeriod=60000\n"
                                             "PopUpInterval=5000\n"
                                             "ParallelChecks=1000\n"
                                             "Attempts=1\n"
                                             "EchoCount=1\n"
                                             "SlowRoundTrip=0\n"
                                             "SlowLoss=0\n"
                                             "[General]\n"
                                             "Language=English\n");
}

// Out of range counts as unreadable; loading alone never writes the file.
TEST(Settings, ParallelChecksOutsideOneTo100000ReadsAsTheDefault)
{
    // Hex is read with a "0x" or "$" prefix, and blanks and a "+" are allowed: 0x186A0 is 100000
    // and $10 is 16. 4294967297 is 2^32 + 1 and reads as the default rather than wrapping to 1.
    const struct {
        const char* line; // nullptr: no such key
        std::size_t expected;
    } cases[] = {
        {nullptr, 1000},
        {"ParallelChecks=1", 1},
        {"ParallelChecks=1000", 1000},
        {"ParallelChecks=100000", 100000},
        {"ParallelChecks=0x186A0", 100000},
        {"ParallelChecks=$10", 16},
        {"ParallelChecks=  +7  ", 7},
        {"ParallelChecks=0", 1000},
        {"ParallelChecks=-5", 1000},
        {"ParallelChecks=100001", 1000},
        {"ParallelChecks=0x186A1", 1000},
        {"ParallelChecks=4294967297", 1000},
        {"ParallelChecks=abc", 1000},
        {"ParallelChecks=", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line == nullptr ? "absent" : c.line);
        TempDir dir;
        // The CheckPeriod key before ParallelChecks shows that a bad ParallelChecks value leaves
        // the other keys alone.
        const std::string text =
            std::string("[CheckParams]\nCheckPeriod=5\n") + (c.line ? c.line : "") + "\n";
        WriteFile(dir / "Pelmora.ini", text);
        const Settings settings = LoadSettings(dir / "Pelmora.ini");
        EXPECT_EQ(settings.parallelChecks, c.expected);
        EXPECT_EQ(settings.checkPeriod, 5);
        // The file's bytes stay as written, since loading never writes.
        EXPECT_EQ(ReadFile(dir / "Pelmora.ini"), text);
    }
}

TEST(Settings, AttemptsOutsideOneToTenReadAsOne)
{
    // 0xA reads as 10; 4294967299 is 2^32 + 3 and reads as 1, not as a wrapped 3.
    const struct {
        const char* line; // nullptr: no such key
        std::int32_t expected;
    } cases[] = {
        {nullptr, 1},        {"Attempts=1", 1},    {"Attempts=3", 3},
        {"Attempts=10", 10}, {"Attempts=0xA", 10}, {"Attempts=0", 1},
        {"Attempts=-2", 1},  {"Attempts=11", 1},   {"Attempts=4294967299", 1},
        {"Attempts=two", 1}, {"Attempts=", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line == nullptr ? "absent" : c.line);
        TempDir dir;
        const std::string text = std::string("[CheckParams]\n") + (c.line ? c.line : "") + "\n";
        WriteFile(dir / "Pelmora.ini", text);
        const Settings settings = LoadSettings(dir / "Pelmora.ini");
        EXPECT_EQ(settings.attempts, c.expected);
        EXPECT_EQ(ReadFile(dir / "Pelmora.ini"), text);
    }
}

TEST(Settings, ReportStyleOutsideItsFourValuesReadsAsAutomatic)
{
    // Only 0 to 3 map to a style; any other number, or a word, reads as Automatic.
    const struct {
        const char* value;
        ReportStyle expected;
    } cases[] = {
        {"0", ReportStyle::Automatic},    {"1", ReportStyle::Balloon},
        {"2", ReportStyle::Notification}, {"3", ReportStyle::Both},
        {"4", ReportStyle::Automatic},    {"-1", ReportStyle::Automatic},
        {"both", ReportStyle::Automatic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TempDir dir;
        WriteFile(dir / "Pelmora.ini", std::string("[View]\nReportStyle=") + c.value + "\n");
        const Settings settings = LoadSettings(dir / "Pelmora.ini");
        EXPECT_EQ(settings.reportStyle, c.expected);
    }
}

TEST(Settings, LoadReadsEveryKeyOfTheHostListInFileOrder)
{
    TempDir dir;
    // Every key of HostList is read whatever its name, "Zeta" and both "Item2" and "item2"
    // included. Values are trimmed, a blank value is skipped, and the first blank splits target
    // from proxy, so the proxy keeps "proxy:80 with blanks".
    WriteFile(dir / "Pelmora.ini", "[HostList]\n"
                                   "Item0=  10.0.0.1  \n"
                                   "Item1=   \n"
                                   "Zeta=http://10.0.0.7/ 10.0.0.1:3128\n"
                                   "Item2=http://a/ proxy:80 with blanks\n"
                                   "item2=//pc1\n"
                                   "[View]\n"
                                   "FontStyleBold=2\n"
                                   "FontStyleItalic=x\n"
                                   "FontSize=$C\n"
                                   "FontColor=255\n"
                                   "FontName=Arial\n"
                                   "[CheckParams]\n"
                                   "CheckPeriod=0x3E8\n"
                                   "PopUpInterval=abc\n");
    const Settings settings = LoadSettings(dir / "Pelmora.ini");
    EXPECT_EQ(HostsOf(settings), (std::vector<std::pair<std::string, std::string>>{
                                     {"10.0.0.1", ""},
                                     {"http://10.0.0.7/", "10.0.0.1:3128"},
                                     {"http://a/", "proxy:80 with blanks"},
                                     {"//pc1", ""}}));
    const PopUpFont font = settings.font;
    // FontStyleBold=2 reads as bold, "x" reads as not italic, $C gives size 12, 0x3E8 gives a
    // period of 1000, and "abc" leaves PopUpInterval at 5000.
    EXPECT_TRUE(font.bold);
    EXPECT_FALSE(font.italic);
    EXPECT_EQ(font.size, 12);
    EXPECT_EQ(font.color, 255);
    EXPECT_EQ(font.name, "Arial");
    EXPECT_EQ(settings.checkPeriod, 1000);
    EXPECT_EQ(settings.popUpInterval, 5000);
}

TEST(Settings, SaveKeepsForeignKeysAndMovesTheHostListToTheEnd)
{
    TempDir dir;
    // A hand-written comment, a stale Item7, a non-0/1 bold flag, a foreign key in View and a
    // foreign section all meet one save here.
    WriteFile(dir / "Pelmora.ini", "; written by hand\n"
                                   "[HostList]\n"
                                   "Item0=old\n"
                                   "Item7=gone\n"
                                   "[View]\n"
                                   "FontStyleBold=2\n"
                                   "Extra=kept\n"
                                   "[Mine]\n"
                                   "a=b\n");
    Settings settings = LoadSettings(dir / "Pelmora.ini");
    settings.hosts = {{"http://10.0.0.7/", "10.0.0.1:3128"}, {"//pc1", ""}};
    // A check period of -1 is written as it stands; only loading applies bounds.
    settings.checkPeriod = -1;
    settings.parallelChecks = 25;
    settings.attempts = 4;
    settings.echoCount = 5;
    settings.slowRoundTrip = 250;
    settings.slowLoss = 20;
    settings.reportStyle = ReportStyle::Notification;
    settings.language = "Deutsch";
    SaveSettings(settings, dir / "Pelmora.ini");

    // The comment stays first and HostList is dropped from its old place, Item7 with it, and
    // rewritten after [Mine] and numbered from Item0. In View, bold is rewritten as 1, Extra stays
    // where it was, and the missing keys follow it. CheckParams and General, absent before, come
    // last.
    EXPECT_EQ(ReadFile(dir / "Pelmora.ini"), "; written by hand\n"
                                             "[View]\n"
                                             "FontStyleBold=1\n"
                                             "Extra=kept\n"
                                             "FontStyleItalic=0\n"
                                             "FontSize=10\n"
                                             "FontColor=0\n"
                                             "FontName=MS Sans Serif\n"
                                             "ReportStyle=2\n"
                                             "[Mine]\n"
                                             "a=b\n"
                                             "[HostList]\n"
                                             "Item0=http://10.0.0.7/ 10.0.0.1:3128\n"
                                             "Item1=//pc1\n"
                                             "[CheckParams]\n"
                                             "CheckPeriod=-1\n"
                                             "PopUpInterval=5000\n"
                                             "ParallelChecks=25\n"
                                             "Attempts=4\n"
                                             "EchoCount=5\n"
                                             "SlowRoundTrip=250\n"
                                             "SlowLoss=20\n"
                                             "[General]\n"
                                             "Language=Deutsch\n");

    // Reading back the written file gives the saved settings, foreign keys aside.
    EXPECT_EQ(LoadSettings(dir / "Pelmora.ini"), settings);
}

TEST(Settings, LargeHostListSurvivesARoundTrip)
{
    TempDir dir;
    Settings settings;
    // 5000 hosts are written as Item0 to Item4999 and must all read back in order.
    for (int i = 0; i < 5000; ++i) {
        settings.hosts.push_back({"host-" + std::to_string(i) + ".example", ""});
    }
    SaveSettings(settings, dir / "Pelmora.ini");
    EXPECT_EQ(LoadSettings(dir / "Pelmora.ini"), settings);
}

TEST(Settings, FolderWhereTheFileShouldBeReadsAsDefaultsAndRefusesASave)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "Pelmora.ini");
    // A folder where the file should be reads as defaults, and the save that follows throws
    // without replacing it.
    const Settings settings = LoadSettings(dir / "Pelmora.ini");
    EXPECT_EQ(settings.checkPeriod, 60000);
    EXPECT_THROW(SaveSettings(settings, dir / "Pelmora.ini"), SettingsWriteError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Pelmora.ini"));
}

TEST(Settings, AByteOrderMarkKeepsTheHostListAndASaveWritesOneHostList)
{
    TempDir dir;
    const std::string bom = "\xEF\xBB\xBF";
    // The byte order mark sits right before the first section, and the lines end in CRLF.
    WriteFile(dir / "Pelmora.ini", bom + "[HostList]\r\nItem0=10.0.0.1\r\n[General]\r\n");
    Settings settings = LoadSettings(dir / "Pelmora.ini");
    EXPECT_EQ(HostsOf(settings),
              (std::vector<std::pair<std::string, std::string>>{{"10.0.0.1", ""}}));

    settings.hosts.push_back({"10.0.0.2", ""});
    SaveSettings(settings, dir / "Pelmora.ini");
    const std::string saved = ReadFile(dir / "Pelmora.ini");
    // Once HostList has moved to the end, the mark now leads [General]. It is written only once,
    // the lines keep CRLF, and the one HostList holds both hosts.
    EXPECT_TRUE(saved.starts_with(bom + "[General]\r\n")) << saved;
    EXPECT_EQ(saved.find(bom, 1), std::string::npos) << saved;
    EXPECT_EQ(saved.find("[HostList]"), saved.rfind("[HostList]")) << saved;
    EXPECT_NE(saved.find("[HostList]\r\nItem0=10.0.0.1\r\nItem1=10.0.0.2\r\n"), std::string::npos)
        << saved;
}

// The first save of a program whose read-only file gave the first values:
// the new file, in a folder made for it, keeps what the old one held beyond
// the program's own keys.
TEST(Settings, SaveIntoANewFolderKeepsTheForeignKeysOfTheFileReadFrom)
{
    TempDir dir;
    WriteFile(dir / "Pelmora.ini", "[Site]\nOwner=ops\n[CheckParams]\nCheckPeriod=1000\n");
    const Settings settings = LoadSettings(dir / "Pelmora.ini");
    const auto own = dir / "home" / ".config" / "Pelmora" / "Pelmora.ini";
    // The third argument names the file read from; the folders to the new path are created and the
    // new file starts with everything the old one held.
    SaveSettings(settings, own, dir / "Pelmora.ini");

    const std::string saved = ReadFile(own);
    EXPECT_TRUE(saved.starts_with("[Site]\nOwner=ops\n[CheckParams]\nCheckPeriod=1000\n")) << saved;
    // The file read from is left byte for byte as it was.
    EXPECT_EQ(ReadFile(dir / "Pelmora.ini"),
              "[Site]\nOwner=ops\n[CheckParams]\nCheckPeriod=1000\n");
}

} // namespace
} // namespace pelmora
