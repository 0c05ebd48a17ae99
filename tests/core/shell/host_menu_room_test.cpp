#include "core/shell/host_menu_room.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pelmora {
namespace {

TEST(HostMenuRoom, EveryEntryWhileTheyFitElseRoomForTheMoreItem)
{
    const struct {
        std::size_t entries;
        int room;
        int itemHeight;
        std::size_t shown;
    } cases[] = {
        {0, 400, 20, 0},       {20, 400, 20, 20},   // exactly a screenful
        {21, 400, 20, 19},     {1000, 419, 20, 19}, // a part of an item is no room
        {5, 19, 20, 0},        {5, 0, 20, 0},       // room for the more item at most
        {5, -40, 20, 0},       {5, 400, 0, 5},      // height not known: all of them
        {1000, 400, -1, 1000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HostItemsShown(c.entries, c.room, c.itemHeight), c.shown)
            << c.entries << " entries, " << c.room << " px for " << c.itemHeight << " px each";
    }
}

TEST(HostMenuRoom, MoreHostsTextCountsInTheUsersLanguage)
{
    const auto messages = [](std::string_view key) {
        return key == "MoreHosts" ? std::string("%1 weitere (%1)") : std::string(key);
    };
    EXPECT_EQ(MoreHostsText(981, messages), "981 weitere (981)");
    // Without a text of its own the key shows, as every message does.
    EXPECT_EQ(MoreHostsText(3, [](std::string_view key) { return std::string(key); }), "MoreHosts");
}

} // namespace
} // namespace pelmora
