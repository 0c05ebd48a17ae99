/*
 * Works out how many hosts fit as items in the Hosts state submenu's pixel room, and the caption
 * of the item that stands for the rest.
 */
#include "core/shell/host_menu_room.h"

#include "core/monitor/report/message_argument.h"

namespace pelmora {

std::size_t HostItemsShown(std::size_t entries, int room, int itemHeight)
{
    if (itemHeight <= 0) {
        return entries;
    }
    const std::size_t fit = room > 0 ? static_cast<std::size_t>(room / itemHeight) : 0;
    if (entries <= fit) {
        return entries;
    }
    // For 12 entries, room 100 and height 10, fit is 10, so 9 show and the tenth place is left for
    // the remaining 3.
    return fit > 0 ? fit - 1 : 0;
}

std::string MoreHostsText(std::size_t more,
                          const std::function<std::string(std::string_view)>& messageText)
{
    return WithArgument(messageText("MoreHosts"), std::to_string(more));
}

} // namespace pelmora
