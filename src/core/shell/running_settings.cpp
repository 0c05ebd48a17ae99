/*
 * Puts settings into effect apart from the host list, which is cleared from the running copy.
 */
#include "core/shell/running_settings.h"

#include "core/app/worker_settings.h"
#include "core/shell/tray_controller.h"

namespace pelmora {

void ApplyRunningSettings(const Settings& settings, Settings& running, RunningSettingsView& view,
                          TrayController& tray, TCheckHosts* worker)
{
    running = settings;
    running.hosts.clear();
    view.SetFont(settings.font);
    view.SetHideInterval(settings.popUpInterval);
    view.SetCheckInterval(settings.checkPeriod);
    tray.SetReportStyle(settings.reportStyle);
    // Before the worker exists, only the view and the tray take the new values.
    if (worker != nullptr) {
        ApplyWorkerSettings(settings, *worker);
    }
}

} // namespace pelmora
