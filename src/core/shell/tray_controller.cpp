/*
 * Turns tray commands and worker reports into calls on the view. Start/Stop toggles the check
 * timer and wakes the worker, and a tick wakes only a sleeping worker. Cycle results go through
 * the status board. Reports are changed to LF-separated lines before the view presents them
 * through channels chosen from the report style. An ICMP permission hint is logged, shown alone,
 * and kept to head the next non-empty report.
 */
#include "core/shell/tray_controller.h"

#include <chrono>
#include <string_view>

#include "core/base/free_heap.h"
#include "core/monitor/hosts/host_list.h"
#include "core/monitor/report/time_of_day.h"
#include "core/monitor/worker/check_hosts.h"

namespace pelmora {
namespace {

// CR LF becomes the one line break the windows show, and a break at the
// very end starts no further line.
std::string ShownText(std::string_view report)
{
    std::string text;
    text.reserve(report.size());
    for (std::size_t i = 0; i < report.size(); ++i) {
        // A lone CR stays; "a\r\nb\r\n" becomes "a\nb" once the trailing break is removed.
        if (report[i] == '\r' && i + 1 < report.size() && report[i + 1] == '\n') {
            continue;
        }
        text += report[i];
    }
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

} // namespace

TrayController::TrayController(HostList& hosts, TrayView& view) : hosts_(hosts), view_(view) {}

void TrayController::StartStop()
{
    if (!running_) {
        running_ = true;
        view_.SetCheckTimerEnabled(true);
        view_.ShowStartStop(Item());
        if (worker_ != nullptr) {
            worker_->Wake();
        }
    } else {
        // A cycle under way reports against the list as it then stands.
        running_ = false;
        view_.SetCheckTimerEnabled(false);
        // Every entry is set Down right away instead of keeping its last checked state.
        hosts_.SetAllDown();
        view_.ShowStartStop(Item());
    }
}

void TrayController::CheckTick()
{
    // A worker that is not asleep is in a cycle, so the tick is dropped, not queued.
    if (worker_ != nullptr && worker_->IsAsleep()) {
        worker_->Wake();
    }
}

void TrayController::AppendLogLine(const std::string& line)
{
    view_.AppendLogLines({line});
}

void TrayController::AppendLogLines(const std::vector<std::string>& lines)
{
    view_.AppendLogLines(lines);
}

void TrayController::CycleChecked(const std::vector<EntryCheck>& checks)
{
    const auto now = std::chrono::system_clock::now();
    board_.Record(hosts_, checks, now);
    if (view_.StatusShown()) {
        view_.StatusChanged(board_.Refresh(hosts_, now));
    }
    // What the cycle's probes and changes took is free again.
    ReturnFreeHeap();
}

void TrayController::ShowReport(const std::string& report)
{
    std::string shown = report;
    if (!pendingHint_.empty()) {
        // An empty report, the hint's own, shows the hint alone and keeps it pending; a real
        // report gets it on top after a blank line, and then it is cleared.
        shown = report.empty() ? pendingHint_ : pendingHint_ + "\r\n\r\n" + report;
        if (!report.empty()) {
            pendingHint_.clear();
        }
    }
    view_.PresentReport(ShownText(shown),
                        ChooseReportChannels(reportStyle_, view_.BalloonByTray()));
}

void TrayController::IcmpNotPermitted(const std::string& hint)
{
    view_.AppendLogLines({LocalTimeOfDay() + ". " + hint});
    pendingHint_ = hint;
    ShowReport({});
}

} // namespace pelmora
