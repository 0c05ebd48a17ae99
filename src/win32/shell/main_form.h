#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/config/popup_font_target.h"
#include "core/config/settings.h"
#include "core/monitor/hosts/host_list.h"
#include "core/monitor/probing/cycle_prober.h"
#include "core/monitor/worker/check_hosts.h"
#include "core/shell/overall_status.h"
#include "core/shell/pixel_geometry.h"
#include "core/shell/running_settings.h"
#include "core/shell/settings_sequence.h"
#include "core/shell/tray_controller.h"
#include "win32/shell/main_form_translation.h"
#include "win32/shell/tray_menu.h"
#include "win32/shell/window_hand_over.h"
#include "win32/status/status_window.h"
#include "win32/widgets/gdi_object.h"
#include "win32/widgets/line_memo.h"
#include "win32/widgets/tray_icon.h"
#include "win32/widgets/window.h"
#include "win32/widgets/window_timer.h"

namespace pelmora {

class TfrmLog;

// The tray program's hidden main window and, at the same time, the pop-up
// report window near the notification area. It owns the host list (shown
// in the tray menu's Hosts state submenu), the check worker, the timers
// trmAsk and tmrHide, and the tray icon with its menu; what the commands
// decide is the tray controller's.
class TfrmMain final : public Window,
                       public TrayView,
                       public SettingsFront,
                       public PopUpFontTarget,
                       public RunningSettingsView,
                       private HostListObserver {
public:
    // The tray icon's mouse actions.
    static constexpr UINT kTrayMessage = WM_APP + 2;
    // kStatusTimer brings the tray icon up to date after a burst of changes.
    enum TimerId : UINT_PTR { kAskTimer = 1, kHideTimer = 2, kStatusTimer = 3 };
    // The pop-up's context menu.
    enum Command : UINT { miReportCopy = 300 };

    // The worker probes through `prober`, which outlives the form. The
    // window's text is the application title, which a later copy looks for.
    TfrmMain(CycleProber& prober, const std::string& title);
    ~TfrmMain() override;

    // What the About item runs: the About command of the application frame.
    void OnAbout(std::function<void()> about) { about_ = std::move(about); }

    // Loads the settings, puts the icon into the notification area and
    // starts the worker; its first cycle begins at once and reports once
    // the message loop runs.
    void FormCreate(TfrmLog* log);

    // What a later copy of the program posts to ask the running one to
    // come to the front.
    static UINT ActivationMessage();
    // The window class a later copy looks for; its text is the title.
    static constexpr const wchar_t* kClassName = L"TfrmMain";

    // TrayView
    void SetCheckTimerEnabled(bool enabled) override;
    void ShowStartStop(const StartStopLook& item) override;
    void AppendLogLines(const std::vector<std::string>& lines) override;
    void PresentReport(const std::string& text, ReportChannels channels) override;
    bool BalloonByTray() const override;
    bool StatusShown() const override;
    void StatusChanged(const StatusChanges& changes) override;

    // SettingsFront
    std::optional<SettingsChoice> EditSettings(const SettingsChoice& values) override;
    std::optional<HostLine> EditHostLine(const HostLine& line) override;
    void ApplySettings(const Settings& settings) override;
    void Retranslate() override;
    void ShowError(const std::string& message) override;

    // PopUpFontTarget
    PopUpFont Font() const override { return settings_.font; }
    void SetFont(const PopUpFont& font) override;

    // RunningSettingsView; SetFont is the pop-up font target's.
    void SetHideInterval(std::int32_t milliseconds) override;
    void SetCheckInterval(std::int32_t milliseconds) override;

    HostList& Hosts() { return hosts_; }
    const Settings& RunningSettings() const { return settings_; }
    bool IsRunning() const { return tray_.IsRunning(); }
    const TrayMenu& TrayItems() const { return menu_; }
    TrayMenu& Menu() { return menu_; }
    // The tray icon's hint from the language file, the tip's first line.
    void SetTrayHint(const std::string& hint);
    const TrayIcon& Icon() const { return *spTrayIcon1_; }
    const WindowTimer& AskTimer() const { return *trmAsk_; }
    const WindowTimer& HideTimer() const { return *tmrHide_; }
    LineMemo& ReportMemo() { return *memReport_; }
    // Made when the user first opens it; null until then.
    TfrmStatus* StatusWindow() const { return frmStatus_.get(); }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void HostListReset() override;
    void HostAppended(std::size_t index) override;
    void HostStateChanged(std::size_t index) override;
    void HostRoundTripChanged(std::size_t index) override;

    void PlacePopUp(const std::string& text);
    // The tray icon's picture and tip from the overall status, at once or
    // once a burst of changes is over.
    void ShowStatus();
    void ShowStatusSoon();
    void Command(UINT id);
    void TrayMouse(UINT mouseMessage);
    void BringToFront();
    LRESULT MemoColours(HDC dc);
    void ShowMemoMenu(POINT at);

    // Commands of the tray menu and handlers of the pop-up.
    void miStartClick();
    void trmAskTimer();
    void miStatusWindowClick();
    void miLogClick();
    void miSettingsClick();
    void miHelpClick();
    void miAboutClick();
    void miQuitClick();
    void memReportClick();
    void tmrHideTimer();

    HostList hosts_;
    Settings settings_;
    TrayMenu menu_;
    MainFormTranslation translation_{*this};
    OverallStatus status_;
    std::unique_ptr<TrayIcon> spTrayIcon1_;
    std::unique_ptr<WindowTimer> trmAsk_;
    std::unique_ptr<WindowTimer> tmrHide_;
    // The memo's font outlives the memo.
    GdiObject<HFONT> font_;
    std::unique_ptr<LineMemo> memReport_;
    TfrmLog* frmLog_ = nullptr;
    bool statusPending_ = false;
    // The size the window's balloon shape was made for.
    SIZE shapedSize_{};
    struct Screen {
        PixelRect rect;
        int pixelsPerInch;
    };
    // The primary screen the pop-up was last placed on.
    std::optional<Screen> screen_;
    TrayController tray_;
    SettingsSequence settingsCommand_;
    // Over the controller's board and the host list, so it goes before them.
    std::unique_ptr<TfrmStatus> frmStatus_;
    std::function<void()> about_;

    // The probes of the worker's cycles, used by the worker thread only.
    CycleProber& prober_;
    WindowHandOver handOver_;
    std::unique_ptr<TCheckHosts> worker_;
};

} // namespace pelmora
