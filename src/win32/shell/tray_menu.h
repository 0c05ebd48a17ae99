#pragma once

#include <windows.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "core/shell/main_image.h"
#include "win32/widgets/menu.h"

namespace pelmora {

// The tray menu pmMain: the hand-drawn Start/Stop item miStart (the default
// item), the Hosts state submenu miHoststate with one item per host, the
// event log item miLog, the settings item miSettings, miHelp, miAbout and,
// after the separator N1, miQuit. Pictures come from the main image list and
// are drawn through the owner's WM_MEASUREITEM and WM_DRAWITEM.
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

    void ClearHosts();
    void AppendHost(MainImage picture, const std::string& text);
    void SetHostPicture(std::size_t index, MainImage picture);
    void SetHostText(std::size_t index, const std::string& text);
    MainImage Picture(UINT id) const;

    // The owner's WM_MEASUREITEM and WM_DRAWITEM for the menu's items;
    // false for anything else.
    bool Measure(HWND owner, MEASUREITEMSTRUCT& item) const;
    bool Draw(const DRAWITEMSTRUCT& item) const;

private:
    Menu pmMain_;
    Menu miHoststate_;
    std::map<UINT, MainImage> pictures_;
    std::wstring startCaption_;
};

} // namespace pelmora
