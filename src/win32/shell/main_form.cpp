#include "win32/shell/main_form.h"

#include <chrono>
#include <utility>

#include "core/app/worker_settings.h"
#include "core/base/app_paths.h"
#include "core/base/windows/wide_text.h"
#include "core/config/host_line_edit.h"
#include "core/config/host_lines.h"
#include "core/i18n/languages.h"
#include "core/shell/host_item_text.h"
#include "core/shell/notification_text.h"
#include "core/shell/popup_placement.h"
#include "core/shell/running_settings.h"
#include "core/shell/tray_tip.h"
#include "win32/config/add_host_dialog.h"
#include "win32/config/settings_dialog.h"
#include "win32/help/help_context.h"
#include "win32/help/help_desk.h"
#include "win32/shell/image_list.h"
#include "win32/shell/log_window.h"
#include "win32/shell/popup_region.h"
#include "win32/widgets/clipboard.h"
#include "win32/widgets/error_box.h"
#include "win32/widgets/font_chooser.h"
#include "win32/widgets/screen_dpi.h"

namespace pelmora {
namespace {

std::wstring Message(const char* key)
{
    return WideFromUtf8(MessageText(key));
}

} // namespace

TfrmMain::TfrmMain(CycleProber& prober, const std::string& title)
    : tray_(hosts_, *this), settingsCommand_(hosts_, settings_, *this), prober_(prober),
      handOver_([this](const std::string& message) { ShowErrorBox(Handle(), message); })
{
    // No frame, no caption, no taskbar button, above every ordinary window.
    Create(kClassName, WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
           WideFromUtf8(title), nullptr);
    handOver_.SetOwner(Handle());
    spTrayIcon1_ = std::make_unique<TrayIcon>(Handle(), kTrayMessage);
    trmAsk_ = std::make_unique<WindowTimer>(Handle(), kAskTimer, 3000, true);
    tmrHide_ = std::make_unique<WindowTimer>(Handle(), kHideTimer, 5000, false);
    memReport_ = std::make_unique<LineMemo>(Handle());
    memReport_->OnClick([this] { memReportClick(); });
    memReport_->OnContextMenu([this](POINT at) { ShowMemoMenu(at); });
    SetHelpContext(Handle(), HelpContext::Notices);
    SetHelpContext(memReport_->Handle(), HelpContext::Notices);
    hosts_.SetObserver(this);
    ShowStatus();
}

TfrmMain::~TfrmMain()
{
    // The worker may be in the middle of a probe or waiting for a hand-over:
    // stop it before anything it reports to goes away.
    if (worker_) {
        worker_->Stop();
    }
    hosts_.SetObserver(nullptr);
}

UINT TfrmMain::ActivationMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"Pelmora.BringToFront");
    return message;
}

void TfrmMain::FormCreate(TfrmLog* log)
{
    frmLog_ = log;
    const Settings loaded = LoadSettings(SettingsFilePath());
    ReplaceHostList(hosts_, loaded.hosts);
    ApplySettings(loaded);
    // The icon comes with the picture and tip of the list it was given.
    ShowStatus();
    spTrayIcon1_->Add();

    CheckHostsLinks links{hosts_, prober_, handOver_, tray_, MessageText};
    worker_ = std::make_unique<TCheckHosts>(std::move(links));
    ApplyWorkerSettings(settings_, *worker_);
    tray_.SetWorker(worker_.get());
    settingsCommand_.SetWorker(worker_.get());
    worker_->Wake();
}

void TfrmMain::ApplySettings(const Settings& settings)
{
    ApplyRunningSettings(settings, settings_, *this, tray_, worker_.get());
    // The list was replaced too: an open status window shows its rows, so
    // that a row's index names the entry it shows.
    if (frmStatus_ && frmStatus_->IsShown()) {
        frmStatus_->StatusChanged(
            tray_.StatusBoard().Refresh(hosts_, std::chrono::system_clock::now()));
    }
}

void TfrmMain::SetHideInterval(std::int32_t milliseconds)
{
    tmrHide_->SetInterval(milliseconds);
}

void TfrmMain::SetCheckInterval(std::int32_t milliseconds)
{
    trmAsk_->SetInterval(milliseconds);
}

void TfrmMain::SetFont(const PopUpFont& font)
{
    settings_.font = font;
    GdiObject<HFONT> made(CreatePopUpFont(font));
    // The memo lets go of the old font before it goes.
    memReport_->SetFont(made.Get());
    font_ = std::move(made);
}

void TfrmMain::SetCheckTimerEnabled(bool enabled)
{
    trmAsk_->SetEnabled(enabled);
}

void TfrmMain::ShowStartStop(const StartStopLook& item)
{
    menu_.ShowStartStop(item.image, Message(item.captionKey));
    status_.SetRunning(item.image != MainImage::Start);
    ShowStatus();
}

void TfrmMain::AppendLogLines(const std::vector<std::string>& lines)
{
    if (frmLog_ != nullptr) {
        frmLog_->AppendLines(lines);
    }
}

// The balloon is the pop-up window; a notification is the tray icon's own.
void TfrmMain::PresentReport(const std::string& text, ReportChannels channels)
{
    if (channels.notification) {
        const NotificationText notice = NotificationTextOf(text);
        spTrayIcon1_->Notify(WideFromUtf8(FitUtf16Units(notice.summary, kTrayInfoTitleLength)),
                             WideFromUtf8(FitUtf16Units(notice.body, kTrayInfoLength)));
    }
    if (!channels.balloon) {
        return;
    }
    memReport_->SetText(WideFromUtf8(text));
    PlacePopUp(text);
    ::ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    tmrHide_->SetEnabled(true);
}

void TfrmMain::StatusChanged(const StatusChanges& changes)
{
    if (frmStatus_) {
        frmStatus_->StatusChanged(changes);
    }
}

bool TfrmMain::StatusShown() const
{
    return frmStatus_ && frmStatus_->IsShown();
}

bool TfrmMain::BalloonByTray() const
{
    return spTrayIcon1_->Added();
}

void TfrmMain::PlacePopUp(const std::string& text)
{
    // The full primary screen, not the work area a taskbar leaves. Asked
    // once and again after a change of the display settings: under Wine
    // each ask is a few server round trips.
    if (!screen_) {
        screen_ = Screen{{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)},
                         ScreenPixelsPerInch()};
    }
    const int charHeight = PopUpCharHeight(settings_.font.size, screen_->pixelsPerInch);
    const PopUpPlacement placement =
        pelmora::PlacePopUp(PopUpLineCount(text), charHeight, screen_->rect);
    const PixelRect& window = placement.window;
    ::SetWindowPos(Handle(), HWND_TOPMOST, window.x, window.y, window.width, window.height,
                   SWP_NOACTIVATE);
    memReport_->Place(placement.memo.x, placement.memo.y, placement.memo.width,
                      placement.memo.height);
    // A scroll bar only where the window had to be cut to stay on the screen.
    memReport_->ShowScrollBar(placement.cut);
    // The window keeps its shape while hidden: a report of the same size
    // takes it as it is, without the frame change each new shape asks of
    // the window manager (under Wine a few dozen server round trips).
    if (window.width != shapedSize_.cx || window.height != shapedSize_.cy) {
        ::SetWindowRgn(Handle(), PopUpRegion(window.width, window.height), TRUE);
        shapedSize_ = {window.width, window.height};
    }
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TfrmMain::SetTrayHint(const std::string& hint)
{
    status_.SetHint(hint);
    ShowStatus();
}

// A cycle hands each change over in a step of its own, so a posted message
// would run between any two of them: 500 changes told the shell 500 times,
// each a round trip to the tray host. A timer's message comes only when the
// thread has nothing else queued and the time is up, so a burst of changes
// updates the icon once per kStatusDelayMs at most, and once at its end.
void TfrmMain::ShowStatusSoon()
{
    constexpr UINT kStatusDelayMs = 100;
    if (!statusPending_) {
        statusPending_ = ::SetTimer(Handle(), kStatusTimer, kStatusDelayMs, nullptr) != 0;
    }
    if (!statusPending_) {
        ShowStatus();
    }
}

void TfrmMain::ShowStatus()
{
    statusPending_ = false;
    spTrayIcon1_->SetIcon(TrayIconPicture(status_.State()));
    spTrayIcon1_->SetTip(WideFromUtf8(TrayTip(status_.Tooltip())));
}

void TfrmMain::miStartClick()
{
    tray_.StartStop();
}

void TfrmMain::trmAskTimer()
{
    tray_.CheckTick();
}

// The window and its common controls come with the first use: a tray
// program that only watches never loads them.
void TfrmMain::miStatusWindowClick()
{
    if (!frmStatus_) {
        frmStatus_ =
            std::make_unique<TfrmStatus>(tray_.StatusBoard(), hosts_, [this](std::size_t index) {
                settingsCommand_.EditHost(index);
            });
    }
    frmStatus_->ShowStatus();
}

void TfrmMain::miLogClick()
{
    frmLog_->ShowLog();
}

void TfrmMain::miSettingsClick()
{
    settingsCommand_.Run();
}

std::optional<SettingsChoice> TfrmMain::EditSettings(const SettingsChoice& values)
{
    TfrmSettings dialog(Handle(), *this);
    dialog.Fill(values.settings, values.startAtLogin);
    if (dialog.ShowModal() != Dialog::mrOK) {
        return std::nullopt;
    }
    return SettingsChoice{dialog.Edited(), dialog.StartAtLogin()};
}

std::optional<HostLine> TfrmMain::EditHostLine(const HostLine& line)
{
    const HostLineEdit edit(line);
    // Asked from the status window, the dialog holds it while it is open.
    TfrmAddHost dialog(frmStatus_ && frmStatus_->IsShown() ? frmStatus_->Handle() : nullptr,
                       edit.Form());
    if (dialog.ShowModal() != Dialog::mrOK) {
        return std::nullopt;
    }
    return edit.Confirm(dialog.Fields(),
                        [this](const std::string& problem) { ShowError(problem); });
}

void TfrmMain::Retranslate()
{
    TranslateAllForms();
}

void TfrmMain::ShowError(const std::string& message)
{
    ShowErrorBox(nullptr, message);
}

void TfrmMain::miHelpClick()
{
    ShowHelp(HelpContext::HelpItem);
}

void TfrmMain::miAboutClick()
{
    if (about_) {
        about_();
    }
}

void TfrmMain::miQuitClick()
{
    ::PostQuitMessage(0);
}

void TfrmMain::memReportClick()
{
    tmrHide_->SetEnabled(false);
    ::ShowWindow(Handle(), SW_HIDE);
}

void TfrmMain::tmrHideTimer()
{
    tmrHide_->SetEnabled(false);
    ::ShowWindow(Handle(), SW_HIDE);
}

// The report's text as a whole, as the log window's menu copies the log.
void TfrmMain::ShowMemoMenu(POINT at)
{
    pelmora::Menu menu;
    menu.AppendItem(miReportCopy, Message("ReportCopy"));
    menu.Track(Handle(), at);
}

void TfrmMain::Command(UINT id)
{
    switch (id) {
    case miReportCopy: CopyToClipboard(Handle(), memReport_->ClipboardText()); break;
    case TrayMenu::miStart: miStartClick(); break;
    case TrayMenu::miStatusWindow:
    case TrayMenu::miMoreHosts: miStatusWindowClick(); break;
    case TrayMenu::miLog: miLogClick(); break;
    case TrayMenu::miSettings: miSettingsClick(); break;
    case TrayMenu::miHelp: miHelpClick(); break;
    case TrayMenu::miAbout: miAboutClick(); break;
    case TrayMenu::miQuit: miQuitClick(); break;
    default: break;
    }
}

// The right button opens the menu as it goes down, a double-click runs the
// menu's default item, a single click does nothing.
void TfrmMain::TrayMouse(UINT mouseMessage)
{
    if (mouseMessage == WM_RBUTTONDOWN) {
        POINT at{};
        if (::GetCursorPos(&at)) {
            menu_.Main().Track(Handle(), at);
        }
    } else if (mouseMessage == WM_LBUTTONDBLCLK) {
        const UINT item = menu_.Main().DefaultItem();
        if (item != static_cast<UINT>(-1)) {
            Command(item);
        }
    }
}

// A later copy asked: what this copy shows comes to the front.
void TfrmMain::BringToFront()
{
    const HWND popup = ::GetLastActivePopup(Handle());
    if (popup != Handle() && ::IsWindowVisible(popup) && ::IsWindowEnabled(popup)) {
        ::SetForegroundWindow(popup);
        ::BringWindowToTop(popup);
    } else if (::IsWindowVisible(Handle())) {
        ::BringWindowToTop(Handle());
    }
}

// The memo is transparent: the balloon's face shows through, in the
// pop-up font's colour.
LRESULT TfrmMain::MemoColours(HDC dc)
{
    ::SetTextColor(dc, static_cast<COLORREF>(settings_.font.color));
    ::SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT TfrmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WindowHandOver::kStepMessage) {
        handOver_.RunStep();
        return 0;
    }
    if (message == TrayIcon::TaskbarCreatedMessage()) {
        spTrayIcon1_->Add();
        return 0;
    }
    if (message == ActivationMessage()) {
        BringToFront();
        return 0;
    }
    switch (message) {
    case kTrayMessage: TrayMouse(static_cast<UINT>(lParam)); return 0;
    case WM_COMMAND: Command(LOWORD(wParam)); return 0;
    case WM_HELP:
        // F1 with the tray menu open: the menu's loop asks its owner. The Help
        // item has a topic of its own; the other items have none.
        if (const auto* asked = reinterpret_cast<const HELPINFO*>(lParam);
            asked->iContextType == HELPINFO_MENUITEM) {
            if (asked->iCtrlId == TrayMenu::miHelp) {
                ShowHelp(HelpContext::HelpItem);
            }
            return TRUE;
        }
        break;
    case WM_TIMER:
        if (wParam == kAskTimer) {
            trmAskTimer();
        } else if (wParam == kHideTimer) {
            tmrHideTimer();
        } else if (wParam == kStatusTimer) {
            ::KillTimer(Handle(), kStatusTimer);
            if (statusPending_) {
                ShowStatus();
            }
        }
        return 0;
    case WM_MEASUREITEM:
        if (menu_.Measure(Handle(), *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) {
            return TRUE;
        }
        break;
    case WM_DRAWITEM:
        if (menu_.Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) {
            return TRUE;
        }
        break;
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == memReport_->Handle()) {
            return MemoColours(reinterpret_cast<HDC>(wParam));
        }
        break;
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE: screen_.reset(); break;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = ::BeginPaint(Handle(), &paint);
        // The window has no frame: its client area is the size it was shaped for.
        PaintPopUpOutline(dc, shapedSize_.cx, shapedSize_.cy);
        ::EndPaint(Handle(), &paint);
        return 0;
    }
    // The main window closing ends the program.
    case WM_CLOSE: miQuitClick(); return 0;
    default: break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

void TfrmMain::HostListReset()
{
    menu_.ClearHosts();
    status_.Reset();
    ShowStatus();
}

void TfrmMain::HostAppended(std::size_t index)
{
    const HostEntry* entry = hosts_.At(index);
    menu_.AppendHost(HostStateImage(entry->State(), entry->Slow()), HostItemText(*entry));
    status_.Appended(entry->State(), entry->Slow());
    ShowStatusSoon();
}

void TfrmMain::HostStateChanged(std::size_t index)
{
    const HostEntry* entry = hosts_.At(index);
    menu_.SetHostPicture(index, HostStateImage(entry->State(), entry->Slow()));
    status_.Changed(index, entry->State(), entry->Slow());
    ShowStatusSoon();
}

void TfrmMain::HostRoundTripChanged(std::size_t index)
{
    if (menu_.ShowsHost(index)) {
        menu_.SetHostText(index, HostItemText(*hosts_.At(index)));
    }
}

} // namespace pelmora
