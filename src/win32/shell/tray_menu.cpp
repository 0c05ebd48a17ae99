/*
 * Builds the tray menu and keeps a map from item identifier to picture; only the items in that map
 * are measured and drawn by the owner. Host items take identifiers from kFirstHost on, in list
 * order. ClearHosts followed by one AppendHost per entry rebuilds the submenu, keeping as many
 * items as HostItemsShown allows for the room and item height, and adds miMoreHosts when entries
 * are left out. After that, SetHostPicture and SetHostText change only the items that are shown.
 */
#include "win32/shell/tray_menu.h"

#include <algorithm>
#include <utility>

#include "core/base/windows/wide_text.h"
#include "core/config/ini_document.h"
#include "core/i18n/languages.h"
#include "core/shell/host_menu_room.h"
#include "win32/shell/image_list.h"
#include "win32/shell/start_stop_item.h"

namespace pelmora {
namespace {

constexpr int kPictureSize = 16;

// A host's target is shown as it is: "&" would otherwise underline the next
// character as a shortcut.
std::wstring ItemText(const std::string& text)
{
    // Every "&" is doubled, e.g. "a&b" becomes "a&&b".
    std::wstring wide;
    for (const wchar_t c : WideFromUtf8(text)) {
        wide += c;
        if (c == L'&') {
            wide += L'&';
        }
    }
    return wide;
}

UINT HostId(std::size_t index)
{
    // For example, index 0 is item 1000 and index 3 is item 1003.
    return TrayMenu::kFirstHost + static_cast<UINT>(index);
}

// A menu's item is as high as its text, its picture or the system's menu
// height, whichever is the most; the work area less the menu's frame is
// what the items may take without the menu leaving the screen.
int MenuItemHeight()
{
    // For example, an SM_CYMENU of 19 gives 19, and one of 15 gives 18.
    return std::max(::GetSystemMetrics(SM_CYMENU), kPictureSize + 2);
}

int MenuItemsRoom()
{
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // The work area's height less two fixed frame borders, e.g. 1040 - 2 * 3 = 1034.
    return static_cast<int>(area.bottom - area.top) - 2 * ::GetSystemMetrics(SM_CYFIXEDFRAME);
}

} // namespace

TrayMenu::TrayMenu()
{
    pmMain_.AppendOwnerDrawn(miStart);
    pmMain_.SetDefault(miStart);
    pmMain_.AppendSubmenu(miHoststate, miHoststate_, L"Hosts state ");
    pmMain_.AppendItem(miStatusWindow, L"Status window...");
    pmMain_.AppendItem(miLog, L"Log");
    pmMain_.AppendItem(miSettings, L"Settings");
    pmMain_.AppendItem(miHelp, L"Help");
    pmMain_.AppendItem(miAbout, L"About");
    pmMain_.AppendSeparator(N1);
    pmMain_.AppendItem(miQuit, L"Quit");
    // miStatusWindow and miQuit get no picture entry, so Measure and Draw leave those items to the
    // menu.
    pmMain_.SetPictureDrawnByOwner(miHoststate);
    pmMain_.SetPictureDrawnByOwner(miLog);
    pmMain_.SetPictureDrawnByOwner(miSettings);
    pmMain_.SetPictureDrawnByOwner(miHelp);
    pmMain_.SetPictureDrawnByOwner(miAbout);
    pictures_[miHoststate] = MainImage::HostsState;
    pictures_[miLog] = MainImage::Log;
    pictures_[miSettings] = MainImage::Settings;
    pictures_[miHelp] = MainImage::Help;
    pictures_[miAbout] = MainImage::About;
    // The item starts out as Stop; ShowStartStop also puts miStart into pictures_, which is what
    // makes it owner-measured.
    ShowStartStop(MainImage::Stop, L"Stop");
}

void TrayMenu::ShowStartStop(MainImage picture, const std::wstring& caption)
{
    pictures_[miStart] = picture;
    startCaption_ = caption;
    // The menu measures an owner-drawn item again only when it changes.
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    info.fType = MFT_OWNERDRAW;
    ::SetMenuItemInfoW(pmMain_.Handle(), miStart, FALSE, &info);
}

UINT TrayMenu::ItemNamed(std::string_view name) const
{
    // Names are matched ignoring case. miMoreHosts and the host items are not listed, so a
    // language file cannot reach them.
    static constexpr std::pair<const char*, UINT> kItems[] = {
        {"miStart", miStart},
        {"miHoststate", miHoststate},
        {"miStatusWindow", miStatusWindow},
        {"miLog", miLog},
        {"miSettings", miSettings},
        {"miHelp", miHelp},
        {"miAbout", miAbout},
        {"N1", N1},
        {"miQuit", miQuit},
    };
    for (const auto& [itemName, id] : kItems) {
        if (EqualsIgnoringCase(itemName, name)) {
            return id;
        }
    }
    // 0 names no item here, since every identifier starts at 100.
    return 0;
}

void TrayMenu::SetCaption(UINT id, const std::wstring& caption)
{
    if (id == miStart) {
        // The Start/Stop caption is drawn by hand from startCaption_, so it is stored and the
        // current picture is kept.
        ShowStartStop(StartStopPicture(), caption);
    } else {
        pmMain_.SetText(id, caption);
    }
}

void TrayMenu::SetEnabled(UINT id, bool enabled)
{
    ::EnableMenuItem(pmMain_.Handle(), id,
                     static_cast<UINT>(MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)));
}

void TrayMenu::ClearHosts()
{
    miHoststate_.RemoveFrom(0);
    // Host pictures are the map's keys from kFirstHost on, so lower_bound drops exactly those and
    // keeps the fixed items'.
    pictures_.erase(pictures_.lower_bound(kFirstHost), pictures_.end());
    texts_.clear();
    entries_ = 0;
    moreShown_ = false;
    // The room and item height are read once here and used by every AppendHost until the next
    // clear.
    room_ = MenuItemsRoom();
    itemHeight_ = MenuItemHeight();
    moreText_ = MessageText("MoreHosts");
}

void TrayMenu::AppendHost(MainImage picture, const std::string& text)
{
    ++entries_;
    // shown is how many entries get an item of their own; it can drop below the items already made
    // once entries no longer fit.
    const std::size_t shown = HostItemsShown(entries_, room_, itemHeight_);
    if (shown < texts_.size()) {
        // The list no longer fits: the last item makes room for miMoreHosts.
        miHoststate_.RemoveFrom(static_cast<int>(shown));
        pictures_.erase(pictures_.lower_bound(HostId(shown)), pictures_.end());
        texts_.resize(shown);
        // Removing from position shown also takes out the miMoreHosts item, which sits after the
        // host items.
        moreShown_ = false;
    }
    // At most one item is added per call, for the entry at texts_.size().
    if (texts_.size() < shown) {
        const UINT id = HostId(texts_.size());
        texts_.push_back(ItemText(text));
        miHoststate_.AppendItem(id, texts_.back());
        miHoststate_.SetPictureDrawnByOwner(id);
        pictures_[id] = picture;
    }
    // For example, with 40 entries and 30 shown, miMoreHosts is appended once and then recaptioned
    // with each further entry.
    if (shown < entries_) {
        ShowMoreHosts();
    }
}

void TrayMenu::ShowMoreHosts()
{
    const std::wstring caption = WideFromUtf8(
        MoreHostsText(entries_ - texts_.size(), [this](std::string_view) { return moreText_; }));
    if (!moreShown_) {
        miHoststate_.AppendItem(miMoreHosts, caption);
        moreShown_ = true;
    } else {
        miHoststate_.SetText(miMoreHosts, caption);
    }
}

void TrayMenu::TranslateMoreHosts()
{
    moreText_ = MessageText("MoreHosts");
    if (moreShown_) {
        ShowMoreHosts();
    }
}

void TrayMenu::SetHostPicture(std::size_t index, MainImage picture)
{
    // An entry without an item of its own has no picture in the map and is skipped.
    const auto found = pictures_.find(HostId(index));
    if (found != pictures_.end()) {
        found->second = picture;
    }
}

// A cycle tells every entry whose round trip changed, though most captions
// show the same text again.
void TrayMenu::SetHostText(std::size_t index, const std::string& text)
{
    if (!ShowsHost(index)) {
        return;
    }
    std::wstring caption = ItemText(text);
    // Comparing with the kept text saves a SetText whenever a changed round trip leaves the
    // caption the same.
    if (caption != texts_[index]) {
        miHoststate_.SetText(HostId(index), caption);
        texts_[index] = std::move(caption);
    }
}

MainImage TrayMenu::Picture(UINT id) const
{
    const auto found = pictures_.find(id);
    // HostDown is returned for an identifier that has no picture.
    return found != pictures_.end() ? found->second : MainImage::HostDown;
}

bool TrayMenu::Measure(HWND owner, MEASUREITEMSTRUCT& item) const
{
    // Items without a picture entry are not this menu's to measure, so the caller handles them.
    if (item.CtlType != ODT_MENU || !pictures_.contains(item.itemID)) {
        return false;
    }
    if (item.itemID == miStart) {
        MeasureStartStopItem(owner, startCaption_, item);
    } else {
        // Other items ask only for their picture's 16 x 16 place.
        item.itemWidth = kPictureSize;
        item.itemHeight = kPictureSize;
    }
    return true;
}

bool TrayMenu::Draw(const DRAWITEMSTRUCT& item) const
{
    if (item.CtlType != ODT_MENU || !pictures_.contains(item.itemID)) {
        return false;
    }
    const HICON picture = MainImageIcon(Picture(item.itemID));
    if (item.itemID == miStart) {
        DrawStartStopItem(item, picture, startCaption_);
        return true;
    }
    // The place the menu keeps for an item's picture.
    const RECT& place = item.rcItem;
    // The picture is centred in the place the menu gives, e.g. a 20-pixel-wide place puts it 2
    // pixels in; a place narrower than 16 puts it at the left edge.
    const int x = place.left + std::max(0L, (place.right - place.left - kPictureSize) / 2);
    const int y = place.top + std::max(0L, (place.bottom - place.top - kPictureSize) / 2);
    ::DrawIconEx(item.hDC, x, y, picture, kPictureSize, kPictureSize, 0, nullptr, DI_NORMAL);
    return true;
}

} // namespace pelmora
