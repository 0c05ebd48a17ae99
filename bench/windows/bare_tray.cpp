// A bare Win32 tray program: one icon, its menu and one timer, nothing else.
// bench/windows/tray_side_by_side.sh sets Pelmora.exe's start-up time, memory
// and CPU beside it under Wine.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

constexpr UINT kTrayMessage = WM_APP + 1;
constexpr UINT_PTR kQuitCommand = 1;
constexpr UINT_PTR kTimerId = 1;
// A check period's worth: the timer is there, as in any tray program that
// polls, and stays quiet while the program idles.
constexpr UINT kTimerPeriodMs = 60000;

NOTIFYICONDATAW IconData(HWND window, UINT flags)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = 1;
    data.uFlags = flags;
    return data;
}

void SetTip(NOTIFYICONDATAW& data, const std::wstring& tip)
{
    tip.copy(data.szTip, std::size(data.szTip) - 1);
}

// The icon's menu, made when asked for, as small as it gets: Quit.
void ShowMenu(HWND window)
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, kQuitCommand, L"Quit");
    POINT at{};
    ::GetCursorPos(&at);
    // Without the foreground the menu would not close on a click elsewhere.
    ::SetForegroundWindow(window);
    ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
    ::DestroyMenu(menu);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kTrayMessage:
        if (LOWORD(lParam) == WM_RBUTTONUP) {
            ShowMenu(window);
        }
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kQuitCommand) {
            ::DestroyWindow(window);
        }
        return 0;
    case WM_TIMER: {
        static unsigned ticks = 0;
        NOTIFYICONDATAW data = IconData(window, NIF_TIP);
        SetTip(data, L"bare_tray: " + std::to_wstring(++ticks) + L" ticks");
        ::Shell_NotifyIconW(NIM_MODIFY, &data);
        return 0;
    }
    case WM_DESTROY: {
        NOTIFYICONDATAW data = IconData(window, 0);
        ::Shell_NotifyIconW(NIM_DELETE, &data);
        ::PostQuitMessage(0);
        return 0;
    }
    default: return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"bare_tray";
    ::RegisterClassW(&windowClass);
    // Never shown: it owns the icon and takes its messages.
    HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"bare_tray", WS_OVERLAPPED, 0, 0,
                                    0, 0, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }

    NOTIFYICONDATAW data = IconData(window, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    SetTip(data, L"bare_tray");
    ::Shell_NotifyIconW(NIM_ADD, &data);
    ::SetTimer(window, kTimerId, kTimerPeriodMs, nullptr);

    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
