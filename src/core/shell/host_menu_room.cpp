#include "core/shell/host_menu_room.h"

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
    return fit > 0 ? fit - 1 : 0;
}

std::string MoreHostsText(std::size_t more,
                          const std::function<std::string(std::string_view)>& messageText)
{
    std::string text = messageText("MoreHosts");
    const std::string count = std::to_string(more);
    // Past each count: a count is never searched itself.
    for (std::size_t at = text.find("%1"); at != std::string::npos;
         at = text.find("%1", at + count.size())) {
        text.replace(at, 2, count);
    }
    return text;
}

} // namespace pelmora
