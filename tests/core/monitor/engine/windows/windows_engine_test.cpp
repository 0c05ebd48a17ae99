#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/monitor/engine/probe_engine.h"
#include "core/monitor/engine/probe_runs.h"
#include "loopback_peer.h"

// These tests send echo requests and connect to TEST-NET addresses: run
// them with tools/wine-netns, which gives them a private network where
// loopback answers, 192.0.2.0/25 swallows everything and 192.0.2.128/25 is
// reported unreachable by 198.51.100.1.

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::ConnectJob;
using test::EchoJob;
using test::ProxyJob;
using test::Told;

constexpr const char* kProxyAnswer = "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n";

// Limits short enough that a test waiting for one stays quick.
const ProbeLimits kQuick{400ms, 500ms, 300ms};

std::string Loopback(std::size_t i)
{
    return "127.0.0." + std::to_string(1 + i % 250);
}

std::string Silent(std::size_t i)
{
    return "192.0.2." + std::to_string(1 + i % 126);
}

struct OneProbe {
    const char* name;
    ProbeJob job;
    // The start of what the answer tells (test::Told).
    std::string told;
    // How long the probe takes, within the limit's scheduling slack.
    std::chrono::milliseconds atLeast;
    std::chrono::milliseconds below;
    bool roundTrip;
};

TEST(WindowsEngine, EachKindOfProbeEndsAsItsPeerMakesIt)
{
    const test::LoopbackPeer listener;
    test::LoopbackPeer proxy(kProxyAnswer);
    const test::LoopbackPeer silentProxy;
    const std::uint16_t closed = test::ClosedLoopbackPort();
    const std::vector<OneProbe> cases = {
        {"answered echo", EchoJob("127.0.0.1"), "EchoReply from 127.0.0.1", 0ms, 200ms, true},
        {"answered echo by name", EchoJob("LocalHost"), "EchoReply from 127.0.0.1", 0ms, 200ms,
         true},
        {"silent echo", EchoJob("192.0.2.1"), "TimedOut from 0.0.0.0", 390ms, 700ms, false},
        {"reported echo", EchoJob("192.0.2.200"), "Unreachable from 198.51.100.1", 0ms, 200ms,
         true},
        {"unknown name", EchoJob("no-such-host.invalid"), "Socket Error # 11001\r\nHost not found.",
         0ms, 3000ms, false},
        {"connect", ConnectJob("127.0.0.1", listener.Port()), "connected", 0ms, 200ms, true},
        {"refused connect", ConnectJob("127.0.0.1", closed),
         "Socket Error # 10061\r\nConnection refused.", 0ms, 200ms, false},
        {"silent connect", ConnectJob("192.0.2.9", 80), "Connect timed out.", 490ms, 800ms, false},
        {"proxy",
         ProxyJob("127.0.0.1", proxy.Port(), "GET http://a.example:80a.example HTTP/1.1\r\n\r\n"),
         "status 407", 0ms, 200ms, true},
        {"silent proxy", ProxyJob("127.0.0.1", silentProxy.Port(), "GET / HTTP/1.1\r\n\r\n"),
         "Read Timeout", 290ms, 600ms, false},
        {"silent proxy host", ProxyJob("192.0.2.10", 3128, "GET / HTTP/1.1\r\n\r\n"),
         "Connect timed out.", 490ms, 800ms, false},
    };
    for (const OneProbe& c : cases) {
        ProbeEngine engine(kQuick);
        const Clock::time_point start = Clock::now();
        const ProbeAnswer answer = test::RunProbe(engine, c.job);
        const auto took = Clock::now() - start;
        EXPECT_EQ(Told(answer, c.job.kind).substr(0, c.told.size()), c.told) << c.name;
        EXPECT_GE(took, c.atLeast) << c.name;
        EXPECT_LT(took, c.below) << c.name;
        EXPECT_EQ(answer.roundTrip.has_value(), c.roundTrip) << c.name;
    }
    // The request went out whole.
    EXPECT_EQ(proxy.Requests(),
              std::vector<std::string>{"GET http://a.example:80a.example HTTP/1.1\r\n\r\n"});
}

TEST(WindowsEngine, TheProgramsOwnLimitsHold)
{
    ProbeEngine engine;
    const Clock::time_point start = Clock::now();
    const std::vector<ProbeAnswer> answers =
        test::RunProbes(engine, {EchoJob("192.0.2.3"), ConnectJob("192.0.2.4", 80)});
    const auto took = Clock::now() - start;
    EXPECT_EQ(answers[0].echo.Status, ReplyKind::TimedOut);
    EXPECT_GE(answers[0].echo.RoundTripMs, 1495U);
    EXPECT_LT(answers[0].echo.RoundTripMs, 1800U);
    EXPECT_EQ(answers[1].failure, "Connect timed out.");
    EXPECT_GE(took, 2990ms);
    EXPECT_LT(took, 3500ms);
}

// A proxied probe waiting for its answer leaves the engine's wait asleep,
// so the echoes beside it are answered: their completions run only while
// the wait sleeps.
TEST(WindowsEngine, EchoesAreAnsweredWhileAProxyKeepsSilent)
{
    const test::LoopbackPeer silentProxy;
    ProbeEngine engine(ProbeLimits{400ms, 500ms, 1000ms});
    const std::vector<ProbeAnswer> answers = test::RunProbes(
        engine, {ProxyJob("127.0.0.1", silentProxy.Port(), "GET / HTTP/1.1\r\n\r\n"),
                 EchoJob("127.0.0.1"), EchoJob("192.0.2.200")});
    EXPECT_EQ(answers[0].failure, "Read Timeout");
    EXPECT_EQ(Told(answers[1], ProbeKind::Echo).substr(0, 24), "EchoReply from 127.0.0.1");
    EXPECT_EQ(Told(answers[2], ProbeKind::Echo).substr(0, 29), "Unreachable from 198.51.100.1");
}

// Every probe in flight at once: side by side they take about one limit,
// one after another they would take minutes. More silent echoes than Wine
// keeps in flight (256): the answering ones behind them must still be sent
// and answered, not counted down. The program's own echo limit, since
// Wine takes about a millisecond to send each request.
TEST(WindowsEngine, ManyProbesRunSideBySide)
{
    constexpr std::size_t kSilentEchoes = 300;
    constexpr std::size_t kAnsweringEchoes = 100;
    constexpr std::size_t kWeb = 60;
    const test::LoopbackPeer listener;
    std::vector<ProbeJob> jobs;
    jobs.reserve(kSilentEchoes + kAnsweringEchoes + kWeb);
    for (std::size_t i = 0; i < kSilentEchoes; ++i) {
        jobs.push_back(EchoJob(Silent(i)));
    }
    for (std::size_t i = 0; i < kAnsweringEchoes; ++i) {
        jobs.push_back(EchoJob(Loopback(i)));
    }
    for (std::size_t i = 0; i < kWeb; ++i) {
        jobs.push_back(i % 2 == 0 ? ConnectJob("127.0.0.1", listener.Port())
                                  : ConnectJob(Silent(i), 80));
    }
    ProbeEngine engine(ProbeLimits{1500ms, 1000ms, 1000ms});
    // The second cycle starts with the room the first found.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        const Clock::time_point start = Clock::now();
        const std::vector<ProbeAnswer> answers = test::RunProbes(engine, jobs);
        const auto took = Clock::now() - start;

        for (std::size_t i = 0; i < jobs.size(); ++i) {
            std::string expected;
            if (i < kSilentEchoes) {
                expected = "TimedOut";
            } else if (i < kSilentEchoes + kAnsweringEchoes) {
                expected = "EchoReply from " + Loopback(i - kSilentEchoes);
            } else {
                expected = (i - kSilentEchoes - kAnsweringEchoes) % 2 == 0 ? "connected"
                                                                           : "Connect timed out.";
            }
            EXPECT_EQ(Told(answers[i], jobs[i].kind).substr(0, expected.size()), expected) << i;
        }
        // Two rounds of silent echoes at most, for want of room.
        EXPECT_LT(took, 3500ms);
    }
}

TEST(WindowsEngine, StopEndsTheWaitAtOnceAndTheNextCycleStartsClean)
{
    const test::LoopbackPeer silentProxy;
    ProbeEngine engine(ProbeLimits{3000ms, 3000ms, 3000ms});
    for (int round = 0; round < 3; ++round) {
        StopSignal stop;
        std::thread raiser([&stop] {
            std::this_thread::sleep_for(200ms);
            stop.Raise();
        });
        const Clock::time_point start = Clock::now();
        const std::vector<ProbeAnswer> answers =
            test::RunProbes(engine,
                            {EchoJob("192.0.2.5"), ConnectJob("192.0.2.6", 80),
                             ProxyJob("127.0.0.1", silentProxy.Port(), "GET / HTTP/1.1\r\n\r\n")},
                            stop);
        const auto took = Clock::now() - start;
        raiser.join();
        EXPECT_GE(took, 190ms);
        EXPECT_LT(took, 450ms);
        for (const ProbeAnswer& answer : answers) {
            EXPECT_EQ(answer.failure, "still running");
        }
        // What the abandoned cycle left out comes to nothing in this one.
        EXPECT_EQ(Told(test::RunProbe(engine, EchoJob("127.0.0.1")), ProbeKind::Echo).substr(0, 24),
                  "EchoReply from 127.0.0.1");
    }
}

// Another attempt at an entry whose echo timed out: the late end of the
// first request in the system must not pass for the second's answer.
TEST(WindowsEngine, AnotherAttemptTakesOnlyItsOwnAnswer)
{
    ProbeEngine engine(ProbeLimits{.echo = 150ms});
    const StopSignal never;
    engine.Start(7, EchoJob("192.0.2.7"));
    const std::optional<ProbeAnswer> first = engine.WaitNext(never);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->echo.Status, ReplyKind::TimedOut);
    engine.Start(7, EchoJob("192.0.2.200"));
    const std::optional<ProbeAnswer> second = engine.WaitNext(never);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->entry, 7U);
    EXPECT_EQ(second->echo.Status, ReplyKind::Unreachable);
    engine.EndCycle();
}

} // namespace
} // namespace pelmora
