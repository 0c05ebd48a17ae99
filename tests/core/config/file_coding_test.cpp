#include "core/config/file_coding.h"

#include <gtest/gtest.h>

#include "core/config/ini_file.h"
#include "core/config/settings.h"
#include "support/legacy_code_page.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using test::LegacyCodePage;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Files of older copies in Windows-1252 (Western European), the code page
// an English or C locale reads them in.
class LegacyFile : public testing::Test {
protected:
    void SetUp() override
    {
        if (!codePage_.Chosen()) {
            GTEST_SKIP() << "this system's 8-bit code page is not Windows-1252";
        }
    }

    TempDir dir_;

private:
    LegacyCodePage codePage_{1252};
};

// A settings file of an older copy, in its 8-bit code page: the e acute of
// Windows-1252, a byte no code page may map back, mixed line ends.
constexpr std::string_view kLegacyFile = "[HostList]\r\n"
                                         "Host0=caf\xE9.local\r\n"
                                         "Host1 = 10.0.0.1\r\n"
                                         "Host2 = odd\x81name \r\n"
                                         "[General]\r\n"
                                         "Language=Fran\xE7"
                                         "ais\r\n";

// The host list is written afresh on each save (its keys renumbered from
// "Item0"), so what must stay is every value's bytes and every other line.
TEST_F(LegacyFile, SavingSettingsKeepsItsBytesWhereNothingChanged)
{
    WriteFile(dir_ / "Pelmora.ini", std::string(kLegacyFile));
    Settings settings = LoadSettings(dir_ / "Pelmora.ini");
    ASSERT_EQ(settings.hosts.size(), 3U);
    settings.hosts.erase(settings.hosts.begin() + 1);

    SaveSettings(settings, dir_ / "Pelmora.ini");
    const std::string saved = ReadFile(dir_ / "Pelmora.ini");
    EXPECT_EQ(saved.rfind("[General]\r\nLanguage=Fran\xE7"
                          "ais\r\n[HostList]\r\n"
                          "Item0=caf\xE9.local\r\nItem1=odd\x81name\r\n",
                          0),
              0U)
        << saved;
    EXPECT_EQ(LoadSettings(dir_ / "Pelmora.ini"), settings);
}

TEST_F(LegacyFile, ReadsAsUtf8TextAndALanguageFileToo)
{
    WriteFile(dir_ / "Pelmora.ini", "[HostList]\r\nHost0=caf\xE9.local\r\nHost1=odd\x81name\r\n");
    WriteFile(dir_ / "Deutsch.lng", "[Messages]\r\nLostHosts=Verlorene Rechner: \xC4nderung\r\n");

    const Settings settings = LoadSettings(dir_ / "Pelmora.ini");
    ASSERT_EQ(settings.hosts.size(), 2U);
    EXPECT_EQ(settings.hosts[0].target, "caf\xC3\xA9.local");
    // A byte the code page leaves out reads as Windows reads it: a C1 control.
    EXPECT_EQ(settings.hosts[1].target, "odd\xC2\x81name");
    EXPECT_EQ(ReadIniFile(dir_ / "Deutsch.lng").ReadString("Messages", "LostHosts", ""),
              "Verlorene Rechner: \xC3\x84nderung");
}

// A line added in UTF-8 since (by an editor) reads as UTF-8 beside the
// code page's lines, and both keep their bytes.
TEST_F(LegacyFile, LinesInUtf8AmongTheCodePagesReadAsUtf8)
{
    const std::string file = "[HostList]\r\nItem0=caf\xE9.local\r\nItem1=b\xC3\xBC"
                             "cher.example\r\n";
    WriteFile(dir_ / "Pelmora.ini", file);
    const Settings settings = LoadSettings(dir_ / "Pelmora.ini");
    ASSERT_EQ(settings.hosts.size(), 2U);
    EXPECT_EQ(settings.hosts[0].target, "caf\xC3\xA9.local");
    EXPECT_EQ(settings.hosts[1].target, "b\xC3\xBC"
                                        "cher.example");
    SaveSettings(settings, dir_ / "Pelmora.ini");
    EXPECT_NE(ReadFile(dir_ / "Pelmora.ini").find(file), std::string::npos);
}

// "\x89" in Windows-1252 and "\xE2\x80\xB0" in UTF-8 both read "‰": a file
// written back untouched still gives each line its own bytes.
TEST_F(LegacyFile, LinesThatReadAlikeKeepTheirOwnBytes)
{
    const std::string_view bytes = "[A]\r\nk=\x89\r\nk=\xE2\x80\xB0\r\n\xE2\x80\xB0\r\n\x89\r\n";
    std::string text;
    const FileCoding coding = FileCoding::Read(bytes, text);
    EXPECT_EQ(text, "[A]\r\nk=\xE2\x80\xB0\r\nk=\xE2\x80\xB0\r\n\xE2\x80\xB0\r\n\xE2\x80\xB0\r\n");
    EXPECT_EQ(coding.Write(text), bytes);
}

// A new entry goes into the file's code page when it fits; in UTF-8 when
// its bytes there would read as UTF-8 ("\xC3\xA9" is "Ã©" in Windows-1252,
// "é" in UTF-8); and a character the code page lacks, which would turn into
// "?" there, turns the whole file into UTF-8. Every host reads back the same.
TEST_F(LegacyFile, ANewEntryIsWrittenSoThatItReadsBackAsTyped)
{
    const struct {
        std::string_view entry;
        std::string_view saved;
    } cases[] = {
        {"na\xC3\xAFve.local", "Item0=caf\xE9.local\r\nItem1=na\xEFve.local\r\n"},
        {"\xC3\x83\xC2\xA9.example", "Item0=caf\xE9.local\r\nItem1=\xC3\x83\xC2\xA9.example\r\n"},
        {"\xE6\x9D\xB1\xE4\xBA\xAC.example",
         "Item0=caf\xC3\xA9.local\r\nItem1=\xE6\x9D\xB1\xE4\xBA\xAC.example\r\n"},
    };
    for (const auto& c : cases) {
        WriteFile(dir_ / "Pelmora.ini", "[HostList]\r\nHost0=caf\xE9.local\r\n");
        Settings settings = LoadSettings(dir_ / "Pelmora.ini");
        settings.hosts.push_back({std::string(c.entry), {}});

        SaveSettings(settings, dir_ / "Pelmora.ini");
        const std::string saved = ReadFile(dir_ / "Pelmora.ini");
        EXPECT_NE(saved.find(c.saved), std::string::npos) << saved;
        EXPECT_EQ(LoadSettings(dir_ / "Pelmora.ini").hosts, settings.hosts) << c.entry;
    }
}

// A Russian language file of an older copy, read where the code page is
// Windows-1251 (Cyrillic).
TEST(LegacyLanguageFile, ReadsInTheCyrillicCodePage)
{
    const LegacyCodePage cyrillic(1251);
    if (!cyrillic.Chosen()) {
        GTEST_SKIP() << "this system's 8-bit code page is not Windows-1251";
    }
    TempDir dir;
    // "Потерянные узлы:" in Windows-1251.
    WriteFile(dir / "Russian.lng",
              "[Messages]\r\nLoseHosts=\xCF\xEE\xF2\xE5\xF0\xFF\xED\xED\xFB\xE5 "
              "\xF3\xE7\xEB\xFB:\r\n");
    EXPECT_EQ(ReadIniFile(dir / "Russian.lng").ReadString("Messages", "LoseHosts", ""),
              "\xD0\x9F\xD0\xBE\xD1\x82\xD0\xB5\xD1\x80\xD1\x8F\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5 "
              "\xD1\x83\xD0\xB7\xD0\xBB\xD1\x8B:");
}

TEST(FileCoding, Utf8TextAndByteOrderMarkStandAsTheyAre)
{
    std::string text;
    for (const std::string_view bytes :
         {std::string_view("Host0=caf\xC3\xA9\n"), std::string_view("\xEF\xBB\xBF[A]\nk=\xE9\n")}) {
        const FileCoding coding = FileCoding::Read(bytes, text);
        EXPECT_EQ(text, bytes);
        EXPECT_EQ(coding.Write(text), bytes);
    }
}

} // namespace
} // namespace pelmora
