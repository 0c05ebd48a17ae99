/*
 * Tests the worker's lifecycle. It starts asleep and drops wakes that arrive while a cycle runs. A
 * failure in its cycle or in a hand-over step is rethrown on the thread that serves the
 * hand-overs, and the worker carries on. Hold waits for the running cycle while serving its
 * hand-overs, and no wake starts a cycle until Release. Stop ends a waiting probe or a pending
 * hand-over at once without recording any outcome. Gates let a test see that a probe has been
 * reached, and hold it there until the gate is opened.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

#include "check_hosts_harness.h"

namespace pelmora::test {
namespace {

using namespace std::chrono_literals;

FakeProber::Action PassGate(Gate& gate)
{
    // The echo has an empty reply, so the host gives no answer. The gate is passed before the echo
    // result is returned.
    return [&gate, timedOut = FakeProber::Echo({})](const ProbeJob& job) {
        gate.Pass();
        return timedOut(job);
    };
}

TEST(CheckHostsLifecycle, CreatedAsleepAndDroppingAWakeWhileRunning)
{
    WorkerHarness h;
    EXPECT_TRUE(h.worker.IsAsleep());
    Gate gate;
    h.Add("hostA", "", HostState::Down);
    h.prober.Script("hostA", PassGate(gate));

    // Waiting until the gate is reached makes sure the cycle is running before the extra wakes
    // arrive.
    h.worker.Wake();
    ASSERT_TRUE(gate.WaitReached(10s));
    EXPECT_FALSE(h.worker.IsAsleep());
    h.worker.Wake();
    h.worker.Wake();
    gate.Open();
    // Opening the gate lets the probe finish, and the hand-overs are then served until the cycle
    // ends.
    h.handOver.ServeUntil([&h] { return h.worker.IsAsleep(); });

    // A remembered wake would start the next cycle at once.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(h.worker.IsAsleep());
    // A single pass shows that neither extra wake started a further cycle.
    EXPECT_EQ(gate.Passes(), 1);

    // A wake while asleep still starts a cycle, which passes the gate a second time.
    h.RunCycle();
    EXPECT_EQ(gate.Passes(), 2);
}

// The console serves the hand-overs itself: a failure of the cycle on the
// worker's side reaches it with its message, and the next cycle runs.
TEST(CheckHostsLifecycle, AFailedCycleReachesTheServingThreadAndTheWorkerGoesOn)
{
    std::atomic<int> probes{0};
    WorkerHarness h([&probes](const ProbeOutcome&) {
        // Only the first probe's outcome throws, and `probes` counts both probes.
        if (probes++ == 0) {
            throw std::runtime_error("trace failed");
        }
    });
    h.Add("hostA", "", HostState::Down);
    h.prober.Script("hostA", FakeProber::Echo(ReplyFrom(ReplyKind::EchoReply, "192.0.2.9", 64)));

    h.worker.Wake();
    try {
        // The exception thrown on the worker's side comes out of ServeUntil on this thread.
        h.handOver.ServeUntil([&h] { return h.worker.IsAsleep(); });
        ADD_FAILURE() << "the failure was swallowed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "trace failed");
    }
    // The throw left the serving loop before the worker was asleep, so serving resumes until it
    // is.
    h.handOver.ServeUntil([&h] { return h.worker.IsAsleep(); });
    EXPECT_TRUE(h.sink.reports.empty()) << "the failed cycle reports nothing";

    h.RunCycle();
    // A second probe and a report show that the failed cycle did not stop the worker.
    EXPECT_EQ(probes, 2);
    EXPECT_EQ(h.sink.reports.size(), 1U);
}

TEST(CheckHostsLifecycle, AFailedStepReachesTheServingThreadAndTheCycleGoesOn)
{
    WorkerHarness h;
    bool thrown = false;
    // std::exchange sets `thrown` and returns its old value, so only the first log line throws.
    h.sink.onLogLine = [&thrown] {
        if (!std::exchange(thrown, true)) {
            throw std::runtime_error("log failed");
        }
    };
    h.Add("hostA", "", HostState::Down);
    h.prober.Script("hostA", FakeProber::Echo(ReplyFrom(ReplyKind::EchoReply, "192.0.2.9", 64)));
    // Later, so that its change goes over in a step after the failed one.
    h.Add("hostB", "", HostState::Down);
    // The 50 ms delay makes hostB's change a separate hand-over step, after the one that fails.
    h.prober.Script("hostB", FakeProber::After(std::chrono::milliseconds(50),
                                               FakeProber::Echo(ReplyFrom(ReplyKind::EchoReply,
                                                                          "192.0.2.8", 64))));

    h.worker.Wake();
    try {
        h.handOver.ServeUntil([&h] { return h.worker.IsAsleep(); });
        ADD_FAILURE() << "the failure was swallowed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "log failed");
    }
    h.handOver.ServeUntil([&h] { return h.worker.IsAsleep(); });
    // Two lines: hostA's was recorded before the hook threw, and hostB's came in the later step.
    EXPECT_EQ(h.sink.log.size(), 2U);
    EXPECT_EQ(h.sink.reports.size(), 1U) << "the rest of the cycle ran";
}

TEST(CheckHostsLifecycle, HoldWaitsForTheRunningCycleWhileServingItsHandOvers)
{
    WorkerHarness h;
    Gate gate;
    h.Add("hostA", "", HostState::Down);
    h.prober.Script("hostA", FakeProber::Echo(ReplyFrom(ReplyKind::EchoReply, "192.0.2.9", 64)));
    h.Add("hostB", "", HostState::Down);
    h.prober.Script("hostB", PassGate(gate));

    std::atomic<bool> opened{false};
    // One after another, hostB is reached only after hostA's change has been
    // served, which only the hold itself can do here.
    h.worker.SetParallelLimit(1);
    h.worker.Wake();
    // The opener waits 50 ms after the gate is reached before opening it, so Hold is still waiting
    // for the cycle. `opened` stays false if the gate is not reached within 10 s.
    std::thread opener([&] {
        if (gate.WaitReached(10s)) {
            std::this_thread::sleep_for(50ms);
            opened = true;
            gate.Open();
        }
    });
    h.worker.Hold();
    opener.join();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(h.worker.IsAsleep());
    // hostB started Down and gets no answer, so it changes nothing and logs no line.
    EXPECT_EQ(h.sink.log, std::vector<std::string>{"9:05:07. en:AppearHost hostA"});
    EXPECT_EQ(h.sink.reports.size(), 1U);

    // While held, the wake is ignored. Release does not start a cycle either, so the wake was not
    // remembered.
    h.worker.Wake();
    EXPECT_TRUE(h.worker.IsAsleep()) << "a held worker started a cycle";
    h.worker.Release();
    EXPECT_TRUE(h.worker.IsAsleep()) << "the release started a cycle";
    h.RunCycle();
    // The gate is already open, so the new cycle passes it without being held.
    EXPECT_EQ(gate.Passes(), 2);
}

TEST(CheckHostsLifecycle, StopEndsAWaitingProbeAtOnce)
{
    std::atomic<int> outcomes{0};
    WorkerHarness h([&outcomes](const ProbeOutcome&) { ++outcomes; });
    Gate reached;
    // Opening the gate beforehand lets the probe pass at once; the test only needs to know the
    // probe began.
    reached.Open();
    h.Add("hostA", "", HostState::Up);
    h.prober.Script("hostA", [&reached, never = FakeProber::Never()](const ProbeJob& job) {
        reached.Pass();
        return never(job);
    });
    h.worker.Wake();
    ASSERT_TRUE(reached.WaitReached(10s));

    const auto start = std::chrono::steady_clock::now();
    // Stop must return well before any timeout, since the Never probe does not end on its own.
    h.worker.Stop();
    // The probe alone would never have ended.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    // Being stopped is no outcome: the entry keeps its state, nothing is reported.
    EXPECT_EQ(outcomes, 0);
    EXPECT_EQ(h.hosts.At(0)->State(), HostState::Up);
    // Zero pending hand-overs: the stopped probe queued no change step.
    EXPECT_EQ(h.handOver.ServePending(), 0U);
    EXPECT_TRUE(h.sink.log.empty());
    EXPECT_TRUE(h.sink.reports.empty());
}

TEST(CheckHostsLifecycle, StopAbandonsAPendingHandOver)
{
    Gate probed;
    probed.Open();
    // Passing `probed` from the outcome callback tells the test that the probe's outcome exists.
    WorkerHarness h([&probed](const ProbeOutcome&) { probed.Pass(); });
    h.Add("hostA", "", HostState::Down);
    h.prober.Script("hostA", FakeProber::Echo(ReplyFrom(ReplyKind::EchoReply, "192.0.2.9", 64)));
    h.worker.Wake();
    ASSERT_TRUE(probed.WaitReached(10s));
    // Nobody serves: the worker now waits for its change step.
    std::this_thread::sleep_for(20ms);

    const auto start = std::chrono::steady_clock::now();
    h.worker.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(h.handOver.ServePending(), 0U);
    EXPECT_TRUE(h.sink.log.empty());
    EXPECT_EQ(h.hosts.At(0)->State(), HostState::Down);
    // After Stop, a wake starts no cycle.
    h.worker.Wake();
    EXPECT_TRUE(h.worker.IsAsleep());
}

} // namespace
} // namespace pelmora::test
