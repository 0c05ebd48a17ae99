/*
 * Checks that a report splits into a title (its first line) and text (the remaining lines, each
 * trimmed, with blank ones dropped), and that a title cut to a UTF-16 unit limit never ends inside
 * a character.
 */
#include "core/shell/notification_text.h"

#include <gtest/gtest.h>

#include "core/shell/tray_tip.h"

namespace pelmora {
namespace {

TEST(NotificationText, FirstLineIsTheTitleAndTheRestTheText)
{
    struct Case {
        const char* report;
        NotificationText expected;
    };
    // A report that starts with a newline gives an empty title; the next line is not promoted.
    const Case cases[] = {
        {"9:05:07. Hosts lost: 2\n  10.0.0.1 \r\n\thttp://a/\n\n",
         {"9:05:07. Hosts lost: 2", "10.0.0.1\nhttp://a/"}},
        {"  Only a title  ", {"Only a title", ""}},
        {"\nno title", {"", "no title"}},
        {"", {"", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NotificationTextOf(c.report), c.expected) << c.report;
    }
}

TEST(NotificationText, ANotificationsTitleFitsWithoutHalfACharacter)
{
    // 62 units, then a character of two units that would make 64.
    const std::string title = std::string(62, 'a') + "\xF0\x9F\x98\x80";
    // Under the tray's title limit the two-unit character cannot fit and is dropped whole; with 64
    // units everything fits.
    EXPECT_EQ(FitUtf16Units(title, kTrayInfoTitleLength), std::string(62, 'a'));
    EXPECT_EQ(FitUtf16Units(title, 64), title);
}

} // namespace
} // namespace pelmora
