/*
 * Copies the check settings into the worker; slowRoundTrip is taken as milliseconds.
 */
#include "core/app/worker_settings.h"

#include <chrono>

#include "core/config/settings.h"
#include "core/monitor/worker/check_hosts.h"

namespace pelmora {

void ApplyWorkerSettings(const Settings& settings, TCheckHosts& worker)
{
    worker.SetParallelLimit(settings.parallelChecks);
    worker.SetAttempts(settings.attempts);
    worker.SetEchoCount(settings.echoCount);
    worker.SetSlowLimits(
        SlowLimits{std::chrono::milliseconds(settings.slowRoundTrip), settings.slowLoss});
}

} // namespace pelmora
