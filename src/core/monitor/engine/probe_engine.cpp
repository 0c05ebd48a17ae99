/*
 * Forwards every CycleProber call unchanged to the system engine, which is made once from the
 * given limits at construction.
 */
#include "core/monitor/engine/probe_engine.h"

#include "core/monitor/engine/system_engine.h"

namespace pelmora {

// engine_ is set only here and never reset, so each later call reaches the same engine.
ProbeEngine::ProbeEngine(ProbeLimits limits) : engine_(MakeSystemEngine(limits)) {}

ProbeEngine::~ProbeEngine() = default;

void ProbeEngine::Start(std::size_t entry, const ProbeJob& job)
{
    engine_->Start(entry, job);
}

std::optional<ProbeAnswer> ProbeEngine::WaitNext(const StopSignal& stop)
{
    return engine_->WaitNext(stop);
}

std::optional<ProbeAnswer> ProbeEngine::WaitNextUntil(const StopSignal& stop,
                                                      std::chrono::steady_clock::time_point until)
{
    return engine_->WaitNextUntil(stop, until);
}

void ProbeEngine::EndCycle()
{
    engine_->EndCycle();
}

} // namespace pelmora
