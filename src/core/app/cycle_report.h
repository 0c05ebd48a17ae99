#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/monitor/hosts/host_entry.h"

namespace pelmora {

// One entry of the host list as a check cycle left it.
struct CycleHost {
    std::string target;
    HostKind kind = HostKind::IP;
    std::string proxy;
    bool up = false;
    bool changed = false;
    std::optional<std::chrono::microseconds> roundTrip;
    // The message key of why the entry is down (CauseRefused...); empty when
    // it is up or no cause is known.
    std::string cause;
    // Up, with a round trip or loss past the slow limits.
    bool slow = false;
    // The probes of the cycle and how many got no answer.
    int sent = 0;
    int lost = 0;
};

// The share of the probes that got no answer, from 0 to 1, with at most four
// decimals and a point whatever the locale ("0.3333", "0.25", "0"); "null"
// when nothing was sent.
std::string LossRatioText(int lost, int sent);

// What pelmora-check writes for a cycle in its machine-readable formats.
struct CycleReport {
    std::chrono::system_clock::time_point time;
    std::vector<CycleHost> hosts; // in list order
};

} // namespace pelmora
