#pragma once

#include <cstdint>

#include "core/config/settings.h"

namespace pelmora {

class TCheckHosts;
class TrayController;

// What the settings in effect reach in a front-end's windows.
class RunningSettingsView {
public:
    RunningSettingsView() = default;
    RunningSettingsView(const RunningSettingsView&) = delete;
    RunningSettingsView& operator=(const RunningSettingsView&) = delete;
    virtual ~RunningSettingsView() = default;

    // The pop-up's text font and colour.
    virtual void SetFont(const PopUpFont& font) = 0;
    // The pop-up's time on screen (tmrHide) and the check period (trmAsk).
    virtual void SetHideInterval(std::int32_t milliseconds) = 0;
    virtual void SetCheckInterval(std::int32_t milliseconds) = 0;
};

// Puts every value but the host list into effect: `running` becomes the
// settings without their hosts (the host list holds them), the view gets
// the font and the two intervals, the tray its report style, and the
// worker, once it exists, its limits from the next cycle on.
void ApplyRunningSettings(const Settings& settings, Settings& running, RunningSettingsView& view,
                          TrayController& tray, TCheckHosts* worker);

} // namespace pelmora
