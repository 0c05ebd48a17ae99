// The IP field's input rules, key by key.
#include "core/config/ip_field_editor.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

namespace pelmora {
namespace {

// Works the field with space-separated keys: Left, Right, Home, End, Bs,
// Del and Esc are those keys, anything else is typed. Returns how many
// typed characters the field refused.
int PressKeys(IpFieldEditor& field, std::string_view keys)
{
    int refused = 0;
    std::istringstream words{std::string(keys)};
    for (std::string key; words >> key;) {
        if (key == "Left") {
            field.MoveLeft();
        } else if (key == "Right") {
            field.MoveRight();
        } else if (key == "Home") {
            field.MoveHome();
        } else if (key == "End") {
            field.MoveEnd();
        } else if (key == "Bs") {
            field.Backspace();
        } else if (key == "Del") {
            field.Delete();
        } else if (key == "Esc") {
            field.Escape();
        } else if (!field.Type(key)) {
            ++refused;
        }
    }
    return refused;
}

// The text with "|" where the caret stands.
std::string Shown(const IpFieldEditor& field)
{
    std::string shown = field.Text();
    shown.insert(field.Caret(), "|");
    return shown;
}

TEST(IpFieldEditor, KeysFollowThePositions)
{
    const struct {
        const char* placed; // by the program, before the field gets the focus
        const char* keys;
        const char* shown;
        int refused;
    } cases[] = {
        {"", "", "|___.___.___.___", 0},
        {"", "1 0 . 1 . 2 . 3", "10_.1__.2__.3|__", 0},
        {"", "a", "|___.___.___.___", 1},
        {"", "9 x : - 9", "99|_.___.___.___", 3},
        // The fourth digit goes on into the first position of the next group.
        {"", "1 2 3 4", "123.4|__.___.___", 0},
        // "." at the start of a group skips the whole group, leaving it as it is.
        {"", "1 . . 2", "1__.___.2|__.___", 0},
        {"123.456.789.012", ". . 0", "123.456.0|89.012", 0},
        // The last group takes no ".", and nothing goes beyond it.
        {"", "1 . 2 . 3 . 4 . 5", "1__.2__.3__.45|_", 1},
        {"", "1 2 3 4 5 6 7 8 9 0 1 2 3 4 .", "123.456.789.012|", 3},
        // Deleting blanks positions; nothing moves.
        {"10_.1__.2__.3__", "Right Right Right Right Bs", "10_.|___.2__.3__", 0},
        {"10_.1__.2__.3__", "Del", "|_0_.1__.2__.3__", 0},
        {"123.456.789.012", "Right Right Right Bs Bs", "1|__.456.789.012", 0},
        {"123.456.789.012", "Bs Home Left End Del Right", "123.456.789.012|", 0},
        // The caret steps over the dots both ways.
        {"123.456.789.012", "End Left Left Left Left", "123.456.78|9.012", 0},
        {"123.456.789.012", "Right Right Right", "123.|456.789.012", 0},
        // Escape puts back the text of the moment the field got the focus.
        {"010.000.000.254", "1 9 2 Esc", "|010.000.000.254", 0},
        {"", "1 Esc", "|___.___.___.___", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.placed) + " / " + c.keys);
        IpFieldEditor field;
        field.SetProgramText(c.placed);
        field.Focus();
        EXPECT_EQ(PressKeys(field, c.keys), c.refused);
        EXPECT_EQ(Shown(field), c.shown);
        EXPECT_FALSE(field.IsFreeText());
    }
}

// What does not fit the positions stays as placed and is edited freely, a
// character (UTF-8) at a time.
TEST(IpFieldEditor, TextThatDoesNotFitThePositionsIsFreeText)
{
    const struct {
        const char* placed;
        const char* keys;
        const char* shown;
    } cases[] = {
        {"010.00000000001", "", "|010.00000000001"},
        {"010.00000000001", "End Bs x \xC3\xA4", "010.0000000000x\xC3\xA4|"},
        {"12a.456.789.012", "1 .", "1.|12a.456.789.012"},
        {"000000000000\xD0\xBF\xD0\xBA", "End Bs Left Del", "000000000000|"},
        {"\xD0\xBF\xD0\xBA", "Right Right Left Bs", "|\xD0\xBA"},
        {"010.00000000001", "End x Esc", "|010.00000000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.placed) + " / " + c.keys);
        IpFieldEditor field;
        field.SetProgramText(c.placed);
        field.Focus();
        EXPECT_EQ(PressKeys(field, c.keys), 0);
        EXPECT_EQ(Shown(field), c.shown);
        EXPECT_TRUE(field.IsFreeText());
    }

    // Placing a text that fits brings the positions back.
    IpFieldEditor field;
    field.SetProgramText("10.1");
    field.SetProgramText("");
    EXPECT_FALSE(field.IsFreeText());
    EXPECT_FALSE(field.Type("a"));
}

TEST(IpFieldEditor, ASelectionIsBlankedAndAClickNeverLeavesTheCaretOnADot)
{
    IpFieldEditor field;
    field.SetProgramText("123.456.789.012");
    field.Erase(2, 9);
    EXPECT_EQ(Shown(field), "12|_.___._89.012");
    field.Erase(3, 4);
    EXPECT_EQ(Shown(field), "12_.|___._89.012");
    field.PlaceCaret(7);
    EXPECT_EQ(field.Caret(), 8U);
    field.PlaceCaret(99);
    EXPECT_EQ(field.Caret(), 15U);

    field.SetProgramText("ab\xD0\xBF\xD0\xBA");
    field.Erase(3, 5);
    EXPECT_EQ(Shown(field), "ab|");
    field.PlaceCaret(1);
    EXPECT_EQ(field.Caret(), 1U);
}

} // namespace
} // namespace pelmora
