// One check cycle through the probe engine, as the worker runs it: every
// entry started at once, then every answer waited for. Each figure is the
// median of three cycles. Run it with tools/wine-netns (its private network
// answers on loopback and swallows 192.0.2.0/25).

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/monitor/engine/probe_engine.h"
#include "core/monitor/net/stop_signal.h"

namespace pelmora {
namespace {

using Seconds = std::chrono::duration<double>;

struct Cycle {
    Seconds took{};
    std::size_t up = 0;
    std::size_t down = 0;
};

bool Up(const ProbeAnswer& answer, ProbeKind kind)
{
    if (answer.failure) {
        return false;
    }
    return kind != ProbeKind::Echo || answer.echo.Status == ReplyKind::EchoReply;
}

Cycle RunCycle(const std::vector<ProbeJob>& jobs)
{
    ProbeEngine engine;
    const StopSignal never;
    Cycle cycle;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        engine.Start(i, jobs[i]);
    }
    for (std::size_t ended = 0; ended < jobs.size(); ++ended) {
        const std::optional<ProbeAnswer> answer = engine.WaitNext(never);
        if (Up(*answer, jobs[answer->entry].kind)) {
            ++cycle.up;
        } else {
            ++cycle.down;
        }
    }
    cycle.took = std::chrono::steady_clock::now() - start;
    engine.EndCycle();
    return cycle;
}

void Measure(const char* name, const std::vector<ProbeJob>& jobs, double goalSeconds)
{
    std::array<Cycle, 3> runs{RunCycle(jobs), RunCycle(jobs), RunCycle(jobs)};
    std::sort(runs.begin(), runs.end(),
              [](const Cycle& a, const Cycle& b) { return a.took < b.took; });
    const Cycle& median = runs[1];
    std::printf("%-44s %5.2f s (under Wine)  goal %.1f s  up/down %zu/%zu\n", name,
                median.took.count(), goalSeconds, median.up, median.down);
}

// `pairs` answering entries on 127.0.x.y, each beside a silent one, as a
// list of hosts mixes them.
std::vector<ProbeJob> Echoes(std::size_t pairs)
{
    std::vector<ProbeJob> jobs;
    for (std::size_t n = 0; n < pairs; ++n) {
        const std::string answering =
            "127.0." + std::to_string(n / 250) + "." + std::to_string(1 + n % 250);
        jobs.push_back(ProbeJob{ProbeKind::Echo, answering, 0, {}});
        jobs.push_back(ProbeJob{ProbeKind::Echo, "192.0.2." + std::to_string(1 + n % 126), 0, {}});
    }
    return jobs;
}

std::vector<ProbeJob> SilentWeb(std::size_t count)
{
    std::vector<ProbeJob> jobs;
    for (std::size_t i = 0; i < count; ++i) {
        jobs.push_back(
            ProbeJob{ProbeKind::Connect, "192.0.2." + std::to_string(1 + i % 126), 80, {}});
    }
    return jobs;
}

} // namespace
} // namespace pelmora

int main()
{
    pelmora::Measure("1,000 echoes (500 answering, 500 silent)", pelmora::Echoes(500), 2.5);
    pelmora::Measure("200 silent web entries", pelmora::SilentWeb(200), 3.5);
}
