#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// What one cycle found of one entry.
struct EntryCheck {
    // False for an entry that left the list during the cycle; nothing else
    // is then known.
    bool checked = false;
    bool up = false;
    // Up, with a round trip or loss past the slow limits.
    bool slow = false;
    // The mean time of the answers; nothing while down.
    std::optional<std::chrono::microseconds> roundTrip;
    // The probes sent, every attempt included, and how many got no answer.
    int sent = 0;
    int lost = 0;
    // Why the entry is down, as a message key and what stands for %1 in its
    // text; empty when up or not known.
    std::string causeKey;
    std::string causeArgument;
};

// Where the check worker's results go: the event log and the pop-up of the
// tray program, standard output of the console front-end. Both calls run on
// the user-interface thread, inside a hand-over.
class CheckSink {
public:
    CheckSink() = default;
    CheckSink(const CheckSink&) = delete;
    CheckSink& operator=(const CheckSink&) = delete;
    virtual ~CheckSink() = default;

    // One line such as "9:05:07. Host appeared: 192.0.2.1", without line break.
    virtual void AppendLogLine(const std::string& line) = 0;
    // The lines of changes handed over together, in order. Sinks that gain
    // from taking them at once (a log window, which redraws per append)
    // take them so.
    virtual void AppendLogLines(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines) {
            AppendLogLine(line);
        }
    }
    // Every entry's outcome, in list order, at the end of each cycle that ran
    // to its end; before ShowReport. Sinks that keep no history ignore it.
    virtual void CycleChecked(const std::vector<EntryCheck>& /*checks*/) {}
    // The end-of-cycle report, CR LF between its lines; never empty.
    virtual void ShowReport(const std::string& report) = 0;
    // Once per run, the first time no ICMP socket may be opened at all: why
    // every IP and LAN entry stays down, and the two ways to change that, in
    // the user's language. Sinks that tell no user say nothing.
    virtual void IcmpNotPermitted(const std::string& /*hint*/) {}
};

} // namespace pelmora
