/*
 * Keeps a tray submenu in step with the host list. Each Appended call counts an entry, asks
 * HostItemsShown how many items fit in the room Measure found, then trims items from the end or
 * inserts one before the more-hosts item; that item is added once entries outnumber items. Changed
 * touches an item only when its cached picture or caption differs. The more-hosts count is written
 * each time the menu is about to show. Reset clears menu, items and count together before a new
 * list.
 */
#include "gui/shell/host_state_items.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <utility>

#include "core/i18n/languages.h"
#include "core/shell/host_item_text.h"
#include "core/shell/host_menu_room.h"
#include "gui/config/local_text.h"
#include "gui/shell/image_list.h"

namespace pelmora {
namespace {

// The height of a host's item as the menu lays it out: a picture, and a
// caption with a round trip in the shortcut column.
int HostItemHeight(const QMenu& menu)
{
    const QStyle* style = menu.style();
    QStyleOptionMenuItem option;
    option.initFrom(&menu);
    option.menuItemType = QStyleOptionMenuItem::Normal;
    // The tab puts sample text in both label and shortcut columns, and one state picture stands
    // for all, so the style sizes the item as a real host's.
    option.text = QStringLiteral("Xg\t0.00 ms");
    option.icon = MainImageIcon(MainImage::HostUp);
    option.font = menu.font();
    const int icon = style->pixelMetric(QStyle::PM_SmallIconSize, &option, &menu);
    option.maxIconWidth = icon;
    const QFontMetrics& metrics = option.fontMetrics;
    // The height is the taller of font and small icon, matching the icon width given above.
    const QSize contents(metrics.horizontalAdvance(option.text), std::max(metrics.height(), icon));
    return style->sizeFromContents(QStyle::CT_MenuItem, &option, contents, &menu).height();
}

} // namespace

HostStateItems::HostStateItems(QMenu* menu, std::function<void()> openStatusWindow)
    : menu_(menu), openStatusWindow_(std::move(openStatusWindow))
{
    // The count's words are looked up when they are read, in the language of
    // that moment.
    QObject::connect(menu_, &QMenu::aboutToShow, menu_, [this] { ShowMoreHosts(); });
    Measure();
}

void HostStateItems::Reset()
{
    menu_->clear();
    items_.clear();
    moreHosts_ = nullptr;
    entries_ = 0;
    Measure();
}

void HostStateItems::Appended(const HostEntry& entry)
{
    ++entries_;
    const std::size_t shown = HostItemsShown(entries_, room_, itemHeight_);
    // Past the room, the last item gives its place to the one for the rest.
    while (items_.size() > shown) {
        // Deleting the action also takes it out of the menu.
        delete items_.back().action;
        items_.pop_back();
    }
    if (items_.size() < shown) {
        const MainImage picture = HostStateImage(entry.State(), entry.Slow());
        std::string caption = HostItemText(entry);
        auto* action = new QAction(MainImageIcon(picture), FromLocal8Bit(caption), menu_);
        action->setToolTip(FromLocal8Bit(entry.Proxy()));
        // With no more-hosts item yet, a null before-action appends at the end.
        menu_->insertAction(moreHosts_, action);
        items_.push_back({action, picture, std::move(caption)});
    }
    if (shown < entries_ && moreHosts_ == nullptr) {
        moreHosts_ = menu_->addAction(QString(), [this] { openStatusWindow_(); });
    }
}

void HostStateItems::Changed(std::size_t index, const HostEntry& entry)
{
    // Entries past the shown items have no item; they count only in the more-hosts text.
    if (index >= items_.size()) {
        return;
    }
    Item& item = items_[index];
    if (const MainImage picture = HostStateImage(entry.State(), entry.Slow());
        picture != item.picture) {
        item.picture = picture;
        item.action->setIcon(MainImageIcon(picture));
    }
    if (std::string caption = HostItemText(entry); caption != item.caption) {
        item.action->setText(FromLocal8Bit(caption));
        item.caption = std::move(caption);
    }
}

void HostStateItems::ShowMoreHosts()
{
    if (moreHosts_ != nullptr) {
        // For example, 12 entries with 9 items shown reads as 3 more.
        moreHosts_->setText(FromLocal8Bit(MoreHostsText(entries_ - items_.size(), MessageText)));
    }
}

void HostStateItems::Measure()
{
    const QScreen* screen = menu_->screen();
    if (screen == nullptr) {
        // Without a screen, room and height stay 0 for HostItemsShown.
        room_ = 0;
        itemHeight_ = 0;
        return;
    }
    const QStyle* style = menu_->style();
    const int frame = style->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu_) +
                      style->pixelMetric(QStyle::PM_MenuVMargin, nullptr, menu_);
    // The menu's frame and margin take room at top and bottom alike.
    room_ = screen->availableGeometry().height() - 2 * frame;
    itemHeight_ = HostItemHeight(*menu_);
}

} // namespace pelmora
