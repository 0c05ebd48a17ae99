#include "core/shell/tray_tip.h"

#include <gtest/gtest.h>

#include <string>

namespace pelmora {
namespace {

std::string Repeat(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST(TrayTip, KeepsTheFirst127UnitsAndNeverHalfACharacter)
{
    const std::string euro = "\xE2\x82\xAC";     // one unit, three bytes
    const std::string clef = "\xF0\x9D\x84\x9E"; // a surrogate pair
    struct Case {
        std::string text;
        std::string tip;
    };
    const Case cases[] = {
        {"", ""},
        {"Hosts down: 1 of 2", "Hosts down: 1 of 2"},
        {Repeat("a", 127), Repeat("a", 127)},
        {Repeat("a", 128), Repeat("a", 127)},
        {Repeat(euro, 130), Repeat(euro, 127)},
        // The pair would need units 127 and 128: it goes whole.
        {Repeat("a", 126) + clef, Repeat("a", 126)},
        {Repeat("a", 125) + clef + "b", Repeat("a", 125) + clef},
        // Stray bytes are one replacement character each.
        {Repeat("\xFF", 200), Repeat("\xFF", 127)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrayTip(c.text), c.tip) << c.text.size() << " bytes";
    }
}

} // namespace
} // namespace pelmora
