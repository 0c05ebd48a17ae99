/*
 * On POSIX builds the system's probe engine is the epoll-based EpollEngine.
 */
#include "core/monitor/engine/system_engine.h"

#include "core/monitor/engine/posix/epoll_engine.h"

namespace pelmora {

std::unique_ptr<CycleProber> MakeSystemEngine(const ProbeLimits& limits)
{
    return std::make_unique<EpollEngine>(limits);
}

} // namespace pelmora
