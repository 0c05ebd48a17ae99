#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "check_hosts_harness.h"

namespace pelmora::test {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

const std::string kHost = "192.0.2.7";

// An echo answered in `ms` milliseconds, or, below 0, lost.
FakeProber::Action EchoIn(int ms)
{
    if (ms < 0) {
        return FakeProber::Echo(ReplyFrom(ReplyKind::TimedOut, "0.0.0.0", 0));
    }
    return FakeProber::TakingRoundTrip(
        milliseconds(ms), FakeProber::Echo(ReplyFrom(ReplyKind::EchoReply, kHost, 64)));
}

FakeProber::Action InTurn(const std::vector<int>& echoes)
{
    std::vector<FakeProber::Action> turns;
    turns.reserve(echoes.size());
    for (const int ms : echoes) {
        turns.push_back(EchoIn(ms));
    }
    return FakeProber::InTurn(turns);
}

struct EchoCase {
    const char* what;
    int echoCount;
    int attempts;
    HostState before;
    std::vector<int> echoes;
    // What the cycle found.
    bool up;
    std::size_t probes;
    int lost;
    std::optional<microseconds> roundTrip;
};

// One check sends its echoes one after another: one answer makes the entry
// answer, the others tell its loss, and the round trip is the answers' mean.
TEST(CheckHostsEchoes, EveryEchoOfACheckIsCounted)
{
    const std::vector<EchoCase> cases = {
        {"one echo, as before", 1, 1, HostState::Down, {20}, true, 1, 0, milliseconds(20)},
        {"three echoes, the middle one lost",
         3,
         1,
         HostState::Down,
         {10, -1, 30},
         true,
         3,
         1,
         milliseconds(20)},
        {"all lost", 3, 1, HostState::Up, {-1}, false, 3, 3, std::nullopt},
        {"an Up entry's second attempt sends all echoes again",
         2,
         2,
         HostState::Up,
         {-1, -1, 40, -1},
         true,
         4,
         3,
         milliseconds(40)},
        {"above 10 counts as 10", 11, 1, HostState::Down, {5}, true, 10, 0, milliseconds(5)},
    };
    for (const EchoCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ProbeOutcome> outcomes;
        WorkerHarness h([&outcomes](const ProbeOutcome& o) { outcomes.push_back(o); });
        h.worker.SetEchoCount(c.echoCount);
        h.worker.SetAttempts(c.attempts);
        h.Add(kHost, "", c.before);
        h.prober.Script(kHost, InTurn(c.echoes));

        h.RunCycle();

        EXPECT_EQ(h.hosts.At(0)->State(), c.up ? HostState::Up : HostState::Down);
        EXPECT_EQ(h.prober.Calls().size(), c.probes);
        ASSERT_EQ(outcomes.size(), 1U);
        EXPECT_EQ(outcomes[0].reachable, c.up);
        EXPECT_EQ(outcomes[0].sent, static_cast<int>(c.probes));
        EXPECT_EQ(outcomes[0].lost, c.lost);
        EXPECT_EQ(h.hosts.At(0)->LastRoundTrip(), c.roundTrip);
    }
}

// A failure that is not a lost echo (a name nobody knows) is not repeated.
TEST(CheckHostsEchoes, AFailureEndsTheCheck)
{
    WorkerHarness h;
    h.worker.SetEchoCount(5);
    h.Add("nowhere.example", "", HostState::Down);
    h.prober.Script("nowhere.example", FakeProber::Fail("Socket Error # 11001\r\nHost not found."));
    h.RunCycle();
    EXPECT_EQ(h.prober.Calls().size(), 1U);
}

struct SlowCycle {
    // The echoes of each check of the cycle.
    std::vector<int> echoes;
    std::vector<std::string> log;
    bool slow;
};

struct SlowCase {
    const char* what;
    int echoCount;
    SlowLimits limits;
    std::vector<SlowCycle> cycles;
};

// Turning slow and back is told in the log with the round trip and any
// loss; going down while slow says only that the host is gone, and the
// end-of-cycle report stays about lost and appeared hosts.
TEST(CheckHostsSlow, SlowAndBackAreLogged)
{
    const std::string at = "9:05:07. ";
    const std::string slow = at + "en:SlowHost " + kHost;
    const std::string normal = at + "en:NormalHost " + kHost;
    const std::string appear = at + "en:AppearHost " + kHost;
    const std::vector<SlowCase> cases = {
        {"limits off: nothing is slow", 1, {}, {{{4000}, {appear}, false}}},
        {"round trip past the limit, then back",
         1,
         {milliseconds(100), 0},
         {{{150}, {appear, slow + " - 150 ms"}, true},
          {{100}, {normal + " - 100 ms"}, false},
          {{100}, {}, false}}},
        {"loss past the limit",
         4,
         {milliseconds(0), 25},
         {{{10, -1, -1, 10}, {appear, slow + " - 10.0 ms, en:50% lost"}, true},
          {{10, 10, 10, -1}, {normal + " - 10.0 ms, en:25% lost"}, false}}},
        {"down while slow: no word of normal",
         1,
         {milliseconds(100), 0},
         {{{150}, {appear, slow + " - 150 ms"}, true},
          {{-1}, {at + "en:LoseHost " + kHost + " - en:CauseNoAnswer"}, false}}},
    };
    for (const SlowCase& c : cases) {
        SCOPED_TRACE(c.what);
        WorkerHarness h;
        h.texts["LossPercent"] = "%1% lost";
        h.worker.SetEchoCount(c.echoCount);
        h.worker.SetSlowLimits(c.limits);
        h.Add(kHost, "", HostState::Down);
        for (std::size_t i = 0; i < c.cycles.size(); ++i) {
            SCOPED_TRACE(i);
            const SlowCycle& cycle = c.cycles[i];
            h.prober.Script(kHost, InTurn(cycle.echoes));
            h.sink.log.clear();
            h.RunCycle();
            EXPECT_EQ(h.sink.log, cycle.log);
            EXPECT_EQ(h.hosts.At(0)->Slow(), cycle.slow);
        }
    }
}

} // namespace
} // namespace pelmora::test
