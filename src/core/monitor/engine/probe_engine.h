#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "core/monitor/engine/probe_limits.h"
#include "core/monitor/probing/cycle_prober.h"

namespace pelmora {

// The probes of a cycle, all in flight at once in the worker's thread, each
// with its own limits (ProbeLimits), on whichever system the program runs:
// the engine of the system (system_engine.h) does the work, so both
// programs make it the same way.
class ProbeEngine final : public CycleProber {
public:
    explicit ProbeEngine(ProbeLimits limits = {});
    ~ProbeEngine() override;

    void Start(std::size_t entry, const ProbeJob& job) override;
    std::optional<ProbeAnswer> WaitNext(const StopSignal& stop) override;
    std::optional<ProbeAnswer> WaitNextUntil(const StopSignal& stop,
                                             std::chrono::steady_clock::time_point until) override;
    void EndCycle() override;

private:
    std::unique_ptr<CycleProber> engine_;
};

} // namespace pelmora
