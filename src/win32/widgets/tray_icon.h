#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace pelmora {

// The program's icon in the notification area, reporting mouse actions to
// `owner` as `callbackMessage` (the mouse message in lParam). Picture and
// tip changes take effect at once; the icon goes with the object.
class TrayIcon {
public:
    TrayIcon(HWND owner, UINT callbackMessage);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Puts the icon into the notification area, again after the taskbar was
    // made anew; whether the shell has it now.
    bool Add();
    bool Added() const { return added_; }
    void SetIcon(HICON icon);
    // At most 127 characters show; an empty tip shows none.
    void SetTip(const std::wstring& tip);
    const std::wstring& Tip() const { return tip_; }
    // A Windows notification from the icon, replacing the one before; the
    // title takes at most 63 characters and the text 255.
    void Notify(const std::wstring& title, const std::wstring& text);

    // The message every top-level window gets when the taskbar was made anew.
    static UINT TaskbarCreatedMessage();

private:
    NOTIFYICONDATAW Data(UINT flags) const;

    HWND owner_;
    UINT callbackMessage_;
    HICON icon_ = nullptr;
    std::wstring tip_;
    bool added_ = false;
};

} // namespace pelmora
