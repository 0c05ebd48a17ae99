#include "core/help/help_navigator.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

HelpFile Topics(const char* text)
{
    return ParseHelpFile(text);
}

constexpr const char* kFile = "[1] Contents\n[2] Two\n[3] Three\n[5] About\n";

TEST(HelpNavigator, LinksContentsAndBackWalkTheHistory)
{
    HelpNavigator at;
    at.Open(Topics(kFile), 3, true);
    EXPECT_EQ(at.CurrentNumber(), 3);
    EXPECT_EQ(at.WindowTitle(), "Three - Tamsel Vexmon Help");
    EXPECT_FALSE(at.CanGoBack());
    EXPECT_TRUE(at.CanShowContents());

    EXPECT_FALSE(at.GoTo(9)); // a topic the file lacks
    EXPECT_FALSE(at.GoTo(3)); // the one shown
    EXPECT_FALSE(at.CanGoBack());
    EXPECT_TRUE(at.GoTo(2));
    EXPECT_TRUE(at.GoTo(kContentsTopic));
    EXPECT_FALSE(at.CanShowContents());

    at.Back();
    EXPECT_EQ(at.CurrentNumber(), 2);
    at.Back();
    EXPECT_EQ(at.CurrentNumber(), 3);
    EXPECT_FALSE(at.CanGoBack());
    at.Back(); // nothing left: stays
    EXPECT_EQ(at.CurrentNumber(), 3);
}

TEST(HelpNavigator, AnOpenViewerKeepsItsHistoryAClosedOneStartsAnew)
{
    HelpNavigator at;
    at.Open(Topics(kFile), 2, true);
    at.Open(Topics(kFile), 5, false);
    at.Open(Topics(kFile), 5, false); // the same topic again adds nothing
    at.Back();
    EXPECT_EQ(at.CurrentNumber(), 2);
    EXPECT_FALSE(at.CanGoBack());

    at.Open(Topics(kFile), 5, true);
    EXPECT_FALSE(at.CanGoBack());

    // Back skips what a newer file no longer has; contents may be gone too.
    at.GoTo(2);
    at.GoTo(3);
    at.Open(Topics("[3] Three\n[5] About\n"), 3, false);
    EXPECT_TRUE(at.CanGoBack());
    EXPECT_FALSE(at.CanShowContents());
    at.Back(); // 2 is gone: the topic before it
    EXPECT_EQ(at.CurrentNumber(), 5);
    EXPECT_FALSE(at.CanGoBack());
}

} // namespace
} // namespace pelmora
