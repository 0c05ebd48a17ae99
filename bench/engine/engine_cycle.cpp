// One check cycle through the probe engine, as the worker runs it: every
// entry started at once, then every answer waited for, on the program's own
// limits. Each figure is the median of three cycles. The same program is
// built for Linux and for Windows; run it in the private network of
// tools/test-network (tools/wine-netns for the Windows one), which answers on
// loopback and swallows 192.0.2.0/25. bench/windows/cycle_side_by_side.sh
// runs both and sets their figures side by side.
//
// One line per case, the first word naming it:
//   echo-mixed       1000 entries   3.43 s (under Wine)  up/down 500/500  goal 2.5 s

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/monitor/engine/probe_engine.h"
#include "core/monitor/net/stop_signal.h"

namespace pelmora {
namespace {

using Seconds = std::chrono::duration<double>;

// Where the figures come from, said beside each: the Windows build's have
// been measured under Wine only (set by bench/engine/CMakeLists.txt).
constexpr const char* kFigureNote = PELMORA_FIGURE_NOTE;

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

void Measure(const char* name, const std::vector<ProbeJob>& jobs, const char* goal)
{
    std::array<Cycle, 3> runs{RunCycle(jobs), RunCycle(jobs), RunCycle(jobs)};
    std::sort(runs.begin(), runs.end(),
              [](const Cycle& a, const Cycle& b) { return a.took < b.took; });
    const Cycle& median = runs[1];
    std::printf("%-15s %5zu entries %6.2f s%s  up/down %zu/%zu  goal %s\n", name, jobs.size(),
                median.took.count(), kFigureNote, median.up, median.down, goal);
    std::fflush(stdout);
}

// Loopback answers on all of 127.0.0.0/8: 250 hosts per third byte.
ProbeJob Answering(std::size_t n)
{
    std::string host = "127.0." + std::to_string(n / 250) + "." + std::to_string(1 + n % 250);
    return ProbeJob{ProbeKind::Echo, std::move(host), 0, {}};
}

std::string SilentHost(std::size_t n)
{
    return "192.0.2." + std::to_string(1 + n % 126);
}

// `pairs` answering entries, each beside a silent one, as a list of hosts
// mixes them.
std::vector<ProbeJob> MixedEchoes(std::size_t pairs)
{
    std::vector<ProbeJob> jobs;
    jobs.reserve(2 * pairs);
    for (std::size_t n = 0; n < pairs; ++n) {
        jobs.push_back(Answering(n));
        jobs.push_back(ProbeJob{ProbeKind::Echo, SilentHost(n), 0, {}});
    }
    return jobs;
}

std::vector<ProbeJob> AnsweringEchoes(std::size_t count)
{
    std::vector<ProbeJob> jobs;
    jobs.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        jobs.push_back(Answering(n));
    }
    return jobs;
}

std::vector<ProbeJob> SilentWeb(std::size_t count)
{
    std::vector<ProbeJob> jobs;
    jobs.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        jobs.push_back(ProbeJob{ProbeKind::Connect, SilentHost(n), 80, {}});
    }
    return jobs;
}

} // namespace
} // namespace pelmora

int main()
{
    pelmora::Measure("echo-mixed", pelmora::MixedEchoes(500), "2.5 s");
    // Beside bare_echo_bench's burst of the same 10,000 requests.
    pelmora::Measure("echo-answering", pelmora::AnsweringEchoes(10000), "1.25 x bare");
    pelmora::Measure("web-silent", pelmora::SilentWeb(200), "3.5 s");
}
