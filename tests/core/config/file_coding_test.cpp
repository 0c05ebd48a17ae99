#include "core/config/file_coding.h"

#include <gtest/gtest.h>

#include "core/config/settings.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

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
TEST(FileCoding, SavingSettingsKeepsALegacyFilesBytesWhereNothingChanged)
{
    TempDir dir;
    WriteFile(dir / "Pelmora.ini", std::string(kLegacyFile));
    Settings settings = LoadSettings(dir / "Pelmora.ini");
    ASSERT_EQ(settings.hosts.size(), 3U);
    settings.hosts.erase(settings.hosts.begin() + 1);

    SaveSettings(settings, dir / "Pelmora.ini");
    const std::string saved = ReadFile(dir / "Pelmora.ini");
    EXPECT_EQ(saved.rfind("[General]\r\nLanguage=Fran\xE7"
                          "ais\r\n[HostList]\r\n"
                          "Item0=caf\xE9.local\r\nItem1=odd\x81name\r\n",
                          0),
              0U)
        << saved;
    EXPECT_EQ(LoadSettings(dir / "Pelmora.ini"), settings);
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
