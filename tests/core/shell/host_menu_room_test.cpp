#include "core/shell/host_menu_room.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(HostMenuRoom, ShowsWhatFitsAndKeepsAPlaceForTheRest)
{
    const struct {
        std::size_t entries;
        int room;
        int itemHeight;
        std::size_t shown;
    } cases[] = {
        {0, 100, 20, 0},    // an empty list
        {5, 100, 20, 5},    // exactly full: no item for the rest
        {6, 100, 20, 4},    // one too many: four, and the fifth place says "2 more"
        {1000, 109, 20, 4}, // a partial place counts for nothing
        {3, 10, 20, 0},     // not one item fits: only the item for the rest
        {3, 0, 20, 0},      {3, -5, 20, 0}, {1000, 100, 0, 1000}, // no height known: everything
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HostItemsShown(c.entries, c.room, c.itemHeight), c.shown)
            << c.entries << " entries, room " << c.room << ", items " << c.itemHeight;
    }
}

TEST(HostMenuRoom, MoreHostsTextPutsTheCountInEveryPlaceholder)
{
    const auto text = [](const char* translation) {
        return [translation](std::string_view key) {
            return key == "MoreHosts" ? std::string(translation) : std::string(key);
        };
    };
    EXPECT_EQ(MoreHostsText(996, text("%1 more hosts: open the status window")),
              "996 more hosts: open the status window");
    EXPECT_EQ(MoreHostsText(12, text("%1 + %1")), "12 + 12");
}

} // namespace
} // namespace pelmora
