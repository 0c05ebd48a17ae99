#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace pelmora {

// How many of the list's `entries` the Hosts state submenu shows as items,
// when its items may take `room` pixels and each is `itemHeight` tall: all
// of them while they fit, otherwise one fewer than fit, the last place going
// to the item that says how many more there are (MoreHostsText). A menu
// taller than the screen is folded into columns or cut, and a thousand items
// cost time every time the list is replaced. A height of 0 or less is not
// known: every entry shows.
std::size_t HostItemsShown(std::size_t entries, int room, int itemHeight);

// The caption of that last item: the text of "MoreHosts" with `more` for
// each "%1".
std::string MoreHostsText(std::size_t more,
                          const std::function<std::string(std::string_view)>& messageText);

} // namespace pelmora
