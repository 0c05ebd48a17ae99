/*
 * On Windows, builds a WindowsEngine from the limits as the CycleProber behind ProbeEngine.
 */
#include "core/monitor/engine/system_engine.h"

#include "core/monitor/engine/windows/windows_engine.h"

namespace pelmora {

std::unique_ptr<CycleProber> MakeSystemEngine(const ProbeLimits& limits)
{
    return std::make_unique<WindowsEngine>(limits);
}

} // namespace pelmora
