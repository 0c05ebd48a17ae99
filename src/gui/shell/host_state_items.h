#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/monitor/hosts/host_entry.h"
#include "core/shell/main_image.h"

class QAction;
class QMenu;

namespace pelmora {

// The tray menu's Hosts state submenu over the host list: an item per entry
// with its state picture, its caption (HostItemText) and its proxy as tip,
// as many as the screen has room for (HostItemsShown), then an item that
// says how many more there are and opens the status window. An item is
// touched only when its picture or caption changed, so a cycle costs little
// however long the list is.
class HostStateItems {
public:
    HostStateItems(QMenu* menu, std::function<void()> openStatusWindow);

    // Mirrors of the host list's changes, in list order. Reset also measures
    // the screen and the items again.
    void Reset();
    void Appended(const HostEntry& entry);
    void Changed(std::size_t index, const HostEntry& entry);

    // The item for the entries not shown; null while every entry shows.
    QAction* MoreHostsItem() const { return moreHosts_; }

private:
    struct Item {
        QAction* action;
        MainImage picture;
        std::string caption;
    };

    void ShowMoreHosts();
    void Measure();

    QMenu* menu_;
    std::function<void()> openStatusWindow_;
    std::vector<Item> items_;
    QAction* moreHosts_ = nullptr;
    std::size_t entries_ = 0;
    // What the items may take of the screen's height, and each one's.
    int room_ = 0;
    int itemHeight_ = 0;
};

} // namespace pelmora
