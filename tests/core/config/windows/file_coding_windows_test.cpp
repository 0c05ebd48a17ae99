/*
 * These tests hold only under the ANSI code page 1252 and skip otherwise. They show that a file
 * that is not UTF-8 is read in that code page and handed on as UTF-8 text, for both the settings
 * file and a language file read with ReadIniFile. On a save, new text goes back in the code page
 * when every character fits there, and the whole file is written as UTF-8 when one does not.
 */
#include "core/config/file_coding.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "core/config/ini_file.h"
#include "core/config/settings.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

class AnsiCodePage : public testing::Test {
protected:
    void SetUp() override
    {
        // The fixtures are Windows-1252 bytes; Wine's default for an
        // English or C locale.
        if (::GetACP() != 1252) {
            GTEST_SKIP() << "the ANSI code page is " << ::GetACP() << ", not 1252";
        }
    }
};

TEST_F(AnsiCodePage, ALegacyFileReadsAsUtf8TextAndALanguageFileToo)
{
    TempDir dir;
    WriteFile(dir / "Pelmora.ini", "[HostList]\r\nHost0=caf\xE9.local\r\n");
    WriteFile(dir / "Deutsch.lng", "[Messages]\r\nLostHosts=Verlorene Rechner: \xC4nderung\r\n");

    // The single byte E9 of the file reads as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(LoadSettings(dir / "Pelmora.ini").hosts.at(0).target, "caf\xC3\xA9.local");
    EXPECT_EQ(ReadIniFile(dir / "Deutsch.lng").ReadString("Messages", "LostHosts", ""),
              "Verlorene Rechner: \xC3\x84nderung");
}

TEST_F(AnsiCodePage, ANewEntryIsWrittenInTheFilesCodePageWhenItFits)
{
    TempDir dir;
    WriteFile(dir / "Pelmora.ini", "[HostList]\r\nHost0=caf\xE9.local\r\n");
    Settings settings = LoadSettings(dir / "Pelmora.ini");
    // The host is given in UTF-8, where C3 AF is one character that also exists in code page 1252.
    settings.hosts.push_back({"na\xC3\xAFve.local", {}});

    SaveSettings(settings, dir / "Pelmora.ini");
    const std::string saved = ReadFile(dir / "Pelmora.ini");
    // Both hosts come out as single bytes, E9 and EF, and the Host0 key is renumbered as Item0.
    EXPECT_NE(saved.find("[HostList]\r\nItem0=caf\xE9.local\r\nItem1=na\xEFve.local\r\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(LoadSettings(dir / "Pelmora.ini").hosts, settings.hosts);
}

// A character the code page lacks would turn into "?" there: the whole file
// goes to UTF-8 instead, and every host reads back the same.
TEST_F(AnsiCodePage, AnEntryBeyondTheCodePageTurnsTheFileIntoUtf8)
{
    TempDir dir;
    WriteFile(dir / "Pelmora.ini", "[HostList]\r\nHost0=caf\xE9.local\r\n");
    Settings settings = LoadSettings(dir / "Pelmora.ini");
    // This host holds characters that code page 1252 lacks.
    settings.hosts.push_back({"\xE6\x9D\xB1\xE4\xBA\xAC.example", {}});

    SaveSettings(settings, dir / "Pelmora.ini");
    const std::string saved = ReadFile(dir / "Pelmora.ini");
    // Once the file turns to UTF-8, even the old host is written as C3 A9.
    EXPECT_NE(saved.find("Item0=caf\xC3\xA9.local\r\n"), std::string::npos) << saved;
    EXPECT_EQ(LoadSettings(dir / "Pelmora.ini").hosts, settings.hosts);
}

} // namespace
} // namespace pelmora
