#include <optional>
#include <string>
#include <vector>

#include "core/base/char_class.h"
#include "core/base/reversible_text.h"
#include "core/monitor/report/message_argument.h"
#include "core/monitor/report/message_memo.h"
#include "core/monitor/report/outage_length.h"
#include "core/monitor/report/round_trip_text.h"
#include "core/monitor/worker/check_hosts.h"

// The steps the worker hands over: they run on the user-interface thread and
// put what a cycle found into the list, the log and the report.
namespace pelmora {
namespace {

// "9:05:07. Host stopped responding: 192.0.2.1 - connection refused"
std::string LogLine(const std::string& now, const std::string& message, const std::string& target,
                    const std::string& suffix)
{
    std::string line = now;
    line.append(message).append(" ").append(target).append(suffix);
    return line;
}

} // namespace

// User-interface thread.
void TCheckHosts::HostsChanged()
{
    // The step's lines share the moment and the language file's texts.
    MessageMemo text(links_.messageText);
    const std::string now = links_.timeOfDay() + ". ";
    std::vector<std::string> lines;
    lines.reserve(changes_.size());
    for (const Change& change : changes_) {
        const HostEntry* entry = links_.hosts.At(change.index);
        if (entry == nullptr) {
            continue;
        }
        // The log, its saved file, the pop-up and the console need valid
        // text, and two entries that differ in a byte that is not UTF-8 must
        // stay two.
        const std::string target = ReversibleText(entry->Target());
        if (change.stateChanged) {
            const std::optional<std::chrono::steady_clock::time_point> downSince =
                entry->DownSince();
            links_.hosts.SetState(change.index, change.up ? HostState::Up : HostState::Down);
            links_.hosts.SetDownSince(change.index,
                                      change.up ? std::nullopt : std::optional(change.at));
            (change.up ? FAppearedHosts : FLostHosts) += "\r\n  " + target;
            lines.push_back(LogLine(now, text(change.up ? "AppearHost" : "LoseHost"), target,
                                    ChangeSuffix(change, downSince, text)));
        }
        // Only an entry that answers is slow or back to normal; one that goes
        // down stops being slow without a word.
        const bool slow = change.slow && entry->State() == HostState::Up;
        if (slow != entry->Slow()) {
            links_.hosts.SetSlow(change.index, slow);
            if (entry->State() == HostState::Up) {
                lines.push_back(LogLine(now, text(slow ? "SlowHost" : "NormalHost"), target,
                                        SlowSuffix(change, text)));
            }
        }
    }
    if (!lines.empty()) {
        links_.sink.AppendLogLines(lines);
    }
}

// User-interface thread. Why a lost host went, how long an appeared one was
// away; nothing where that is not known.
std::string
TCheckHosts::ChangeSuffix(const Change& change,
                          std::optional<std::chrono::steady_clock::time_point> downSince,
                          MessageMemo& text)
{
    if (!change.up) {
        return change.cause ? " - " + WithArgument(text(change.cause->key), change.cause->argument)
                            : std::string();
    }
    if (!downSince) {
        return {};
    }
    const auto away = std::chrono::duration_cast<std::chrono::seconds>(change.at - *downSince);
    return " - " + WithArgument(text("DownFor"), OutageLength(away, text.AsLookup()));
}

// User-interface thread. How long the answers took, and how many were lost
// when any were.
std::string TCheckHosts::SlowSuffix(const Change& change, MessageMemo& text)
{
    std::string suffix;
    if (change.roundTrip) {
        suffix = " - " + RoundTripMilliseconds(*change.roundTrip) + " ms";
    }
    if (change.lost > 0) {
        const int percent = (change.lost * 200 + change.sent) / (change.sent * 2);
        suffix += (suffix.empty() ? " - " : ", ") +
                  WithArgument(text("LossPercent"), std::to_string(percent));
    }
    return suffix;
}

// User-interface thread. The round trips of all entries go over in this one
// step rather than beside each change, which stays as rare as it was: the
// hand-overs of a cycle do not grow with the length of the list.
void TCheckHosts::CycleDone()
{
    for (std::size_t i = 0; i < entryChecks_.size(); ++i) {
        links_.hosts.SetLastRoundTrip(i, entryChecks_[i].roundTrip);
    }
    links_.sink.CycleChecked(entryChecks_);
    std::string report;
    if (!TrimControlsAndSpaces(FLostHosts).empty()) {
        report += links_.messageText("LoseHosts") + FLostHosts + "\r\n\r\n";
    }
    if (!TrimControlsAndSpaces(FAppearedHosts).empty()) {
        report += links_.messageText("AppearHosts") + FAppearedHosts;
    }
    FLostHosts.clear();
    FAppearedHosts.clear();
    if (!report.empty()) {
        links_.sink.ShowReport(report);
    }
}

} // namespace pelmora
