#include "win32/widgets/tray_icon.h"

#include <algorithm>

namespace pelmora {
namespace {

constexpr UINT kIconId = 1;

} // namespace

TrayIcon::TrayIcon(HWND owner, UINT callbackMessage)
    : owner_(owner), callbackMessage_(callbackMessage)
{
}

TrayIcon::~TrayIcon()
{
    if (added_) {
        NOTIFYICONDATAW data = Data(0);
        ::Shell_NotifyIconW(NIM_DELETE, &data);
    }
}

NOTIFYICONDATAW TrayIcon::Data(UINT flags) const
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = kIconId;
    data.uFlags = flags;
    data.uCallbackMessage = callbackMessage_;
    data.hIcon = icon_;
    const std::size_t length = std::min(tip_.size(), std::size(data.szTip) - 1);
    std::copy_n(tip_.begin(), length, data.szTip);
    return data;
}

bool TrayIcon::Add()
{
    NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    // "TaskbarCreated" also comes when the taskbar was only rearranged (a
    // change of resolution): the icon is still there and takes the data anew.
    added_ = ::Shell_NotifyIconW(NIM_ADD, &data) != FALSE ||
             ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
    return added_;
}

// The shell is told only of a change: each call is a round trip to the
// tray host, with the picture copied across.
void TrayIcon::SetIcon(HICON icon)
{
    if (icon == icon_) {
        return;
    }
    icon_ = icon;
    if (added_) {
        NOTIFYICONDATAW data = Data(NIF_ICON);
        ::Shell_NotifyIconW(NIM_MODIFY, &data);
    }
}

void TrayIcon::SetTip(const std::wstring& tip)
{
    if (tip == tip_) {
        return;
    }
    tip_ = tip;
    if (added_) {
        NOTIFYICONDATAW data = Data(NIF_TIP);
        ::Shell_NotifyIconW(NIM_MODIFY, &data);
    }
}

void TrayIcon::Notify(const std::wstring& title, const std::wstring& text)
{
    if (!added_) {
        return;
    }
    NOTIFYICONDATAW data = Data(NIF_INFO);
    std::copy_n(title.begin(), std::min(title.size(), std::size(data.szInfoTitle) - 1),
                data.szInfoTitle);
    std::copy_n(text.begin(), std::min(text.size(), std::size(data.szInfo) - 1), data.szInfo);
    data.dwInfoFlags = NIIF_INFO;
    ::Shell_NotifyIconW(NIM_MODIFY, &data);
}

UINT TrayIcon::TaskbarCreatedMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

} // namespace pelmora
