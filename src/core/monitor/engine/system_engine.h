#pragma once

#include <memory>

#include "core/monitor/engine/probe_limits.h"
#include "core/monitor/probing/cycle_prober.h"

namespace pelmora {

// The probe engine of this system, which ProbeEngine hands its calls to:
// epoll and ICMP sockets on Linux (posix/), iphlpapi's echo requests and
// Winsock's events on Windows (windows/).
std::unique_ptr<CycleProber> MakeSystemEngine(const ProbeLimits& limits);

} // namespace pelmora
