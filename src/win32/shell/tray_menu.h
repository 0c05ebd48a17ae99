#pragma once

#include <windows.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/shell/main_image.h"
#include "win32/widgets/menu.h"

namespace pelmora {

// The tray menu pmMain: the hand-drawn Start/Stop item miStart (the default
// item), the Hosts state submenu miHoststate with one item per host, the
// status window item miStatusWindow, the event log item miLog, the settings
// item miSettings, miHelp, miAbout and, after the separator N1, miQuit.
// Pictures come from the main image list and are drawn through the owner's
// WM_MEASUREITEM and WM_DRAWITEM. Past a screenful of hosts the submenu
// lists the first ones and, last, an item miMoreHosts that says how many
// more there are and opens the status window.
class TrayMenu {
public:
    enum Command : UINT {
        miStart = 100,
        miHoststate,
        miLog,
        miSettings,
        miQuit,
        miHelp,
        miAbout,
        N1,
        miStatusWindow,
        miMoreHosts,
        // The host items, in list order.
        kFirstHost = 1000,
    };

    TrayMenu();

    const Menu& Main() const { return pmMain_; }
    const Menu& HostItems() const { return miHoststate_; }

    void ShowStartStop(MainImage picture, const std::wstring& caption);
    const std::wstring& StartStopCaption() const { return startCaption_; }
    MainImage StartStopPicture() const { return Picture(miStart); }

    // The item a language file names ("miLog", "N1"...; any letter case),
    // or 0 when the menu has none of that name. The host items have none.
    UINT ItemNamed(std::string_view name) const;
    void SetCaption(UINT id, const std::wstring& caption);
    void SetEnabled(UINT id, bool enabled);

    // The room the submenu's items may take is the screen's at that moment.
    void ClearHosts();
    void AppendHost(MainImage picture, const std::string& text);
    // Whether the entry has an item of its own.
    bool ShowsHost(std::size_t index) const { return index < texts_.size(); }
    // An item is changed only when its picture or text is another.
    void SetHostPicture(std::size_t index, MainImage picture);
    void SetHostText(std::size_t index, const std::string& text);
    MainImage Picture(UINT id) const;
    // miMoreHosts's caption in the current language.
    void TranslateMoreHosts();

    // The owner's WM_MEASUREITEM and WM_DRAWITEM for the menu's items;
    // false for anything else.
    bool Measure(HWND owner, MEASUREITEMSTRUCT& item) const;
    bool Draw(const DRAWITEMSTRUCT& item) const;

private:
    void ShowMoreHosts();

    Menu pmMain_;
    Menu miHoststate_;
    std::map<UINT, MainImage> pictures_;
    std::wstring startCaption_;
    // The host items' texts as shown, and every entry of the list.
    std::vector<std::wstring> texts_;
    std::size_t entries_ = 0;
    bool moreShown_ = false;
    // The language's "MoreHosts" text, read when the list is rebuilt or
    // translated: a list past the room recaptions the item with each entry
    // appended, and a lookup reads the language file.
    std::string moreText_;
    // The pixels the host items may take, and each one's height.
    int room_ = 0;
    int itemHeight_ = 0;
};

} // namespace pelmora
