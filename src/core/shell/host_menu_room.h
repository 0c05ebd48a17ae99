#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace pelmora {

// How many of the list's `entries` the Hosts state submenu shows as items
// when its items may take `room` pixels, each `itemHeight` tall: every one
// while they fit, else one fewer than fit, the last place going to the item
// that says how many more there are (MoreHostsText) and opens the status
// window. A menu taller than the screen is cut or folded into columns, and
// each item costs time whenever the list is replaced. An item height of 0
// or less is not known: every entry shows.
std::size_t HostItemsShown(std::size_t entries, int room, int itemHeight);

// The caption of that last item: the text of "MoreHosts" with `more` for
// each "%1".
std::string MoreHostsText(std::size_t more,
                          const std::function<std::string(std::string_view)>& messageText);

} // namespace pelmora
