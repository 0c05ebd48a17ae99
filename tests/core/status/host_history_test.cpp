/*
 * Tests HostHistories and the per-key HostHistory it keeps: a sample ring that holds the last span
 * of checks up to SampleRing::kMaxSize samples, running counters, and causes shared through a
 * CauseTable. Check builds a CheckRecord that gives every state but Down a 1500 us round trip.
 * Each test records a run of checks and compares the kept sample times, counters, last loss and
 * causes with values it works out itself.
 */
#include "core/status/host_histories.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "fixed_zone.h"

namespace pelmora {
namespace {

using namespace std::chrono;

const system_clock::time_point kStart = test::Utc(2024y / May / 1, 9h);

CheckRecord Check(system_clock::time_point time, CheckState state, int sent = 1, int lost = 0,
                  std::string cause = {}, std::string argument = {})
{
    CheckRecord record;
    record.time = time;
    record.state = state;
    if (state != CheckState::Down) {
        record.roundTrip = microseconds(1500);
    }
    record.echoesSent = sent;
    record.echoesLost = lost;
    record.causeKey = std::move(cause);
    record.causeArgument = std::move(argument);
    return record;
}

// Times of the kept samples in ring order, oldest first.
std::vector<system_clock::time_point> SampleTimes(const HostHistory& history)
{
    std::vector<system_clock::time_point> times;
    times.reserve(history.Samples().Size());
    for (std::size_t i = 0; i < history.Samples().Size(); ++i) {
        times.push_back(history.Samples().At(i).time);
    }
    return times;
}

// The hour keeps both ends: at 60 s steps that is 3600/60 + 1 = 61 samples and at 10 s steps 361,
// while 5 s and 1 s steps hit the 720 cap. Capacity must stay within 64 and 512 here, the next
// powers of two above 61 and 361.
TEST(HostHistory, KeepsTheLastHourAndAtMost720ChecksInARingOfTheSizeItNeeds)
{
    struct Case {
        seconds period;
        int checks;
        std::size_t kept;
        std::size_t capacityAtMost;
    };
    // 60 s for 20 hours: longer than the ring's offsets reach from one base.
    const std::array cases{Case{5s, 1000, 720, 720}, Case{60s, 1200, 61, 64},
                           Case{1s, 2000, 720, 720}, Case{10s, 400, 361, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period.count());
        HostHistories histories;
        for (int i = 0; i < c.checks; ++i) {
            histories.Record(HostKey{"192.0.2.1", ""},
                             Check(kStart + i * c.period, CheckState::Up));
        }
        const HostHistory& history = *histories.Find(HostKey{"192.0.2.1", ""});
        EXPECT_LE(history.Samples().Capacity(), c.capacityAtMost);
        const auto times = SampleTimes(history);
        ASSERT_EQ(times.size(), c.kept);
        for (std::size_t i = 0; i < times.size(); ++i) {
            // The i-th kept time belongs to check checks - kept + i; for 60 s that is 1200 - 61 +
            // 0 = 1139 for the oldest sample.
            const auto index = static_cast<int>(static_cast<std::size_t>(c.checks) - c.kept + i);
            ASSERT_EQ(times[i], kStart + index * c.period) << i;
        }
        // The check counter counts every check, not only the kept ones.
        EXPECT_EQ(history.Counters().checks, static_cast<std::uint64_t>(c.checks));
    }
}

// A sample keeps its time as the step from the one before, near the steps
// before it; steps of any length in any order, each one at the edges of
// what fits beside the others, keep every time to the second through the
// ring's wrap and the hour's end.
TEST(HostHistory, KeepsEveryTimeWhateverTheStepsBetweenChecks)
{
    // The zero steps give equal times, steps near a minute vary around it, and 4095 s is longer
    // than the span kept, so just after it only the newest sample remains.
    const std::array<seconds, 16> steps{5s, 5s, 12s, 13s, 4s,  0s,  0s,  8s,
                                        9s, 1s, 60s, 52s, 67s, 68s, 59s, 4095s};
    struct Case {
        std::size_t stepCount; // of the pattern above, from its start
        int checks;
    };
    // Small steps only, so the ring holds 720 samples and wraps; then every
    // step, so an hour holds fewer and the oldest go by the hour.
    for (const Case& c : {Case{10, 3000}, Case{16, 3000}}) {
        SCOPED_TRACE(c.stepCount);
        HostHistories histories;
        std::vector<system_clock::time_point> times;
        system_clock::time_point time = kStart;
        for (int i = 0; i < c.checks; ++i) {
            time += steps[static_cast<std::size_t>(i) % c.stepCount];
            times.push_back(time);
            histories.Record(HostKey{"a", ""}, Check(time, CheckState::Up));
        }
        // The expected times are worked out independently: those within kKeptSpan of the last
        // check, then only the newest kMaxSize of them.
        std::vector<system_clock::time_point> kept;
        for (const auto at : times) {
            if (at >= time - HostHistory::kKeptSpan) {
                kept.push_back(at);
            }
        }
        if (kept.size() > SampleRing::kMaxSize) {
            kept.erase(kept.begin(), kept.end() - SampleRing::kMaxSize);
        }
        EXPECT_EQ(SampleTimes(*histories.Find(HostKey{"a", ""})), kept);
    }
}

TEST(HostHistory, AClockSetBackDropsTheSamplesAfterItAndOneSetForwardTheHourBefore)
{
    HostHistories histories;
    // Check 90 s comes after 120 s: the sample at 120 s, now later than the clock, is dropped and
    // 90 s is appended after 0 s and 60 s.
    for (const auto at : {0s, 60s, 120s, 90s}) {
        histories.Record(HostKey{"a", ""}, Check(kStart + at, CheckState::Up));
    }
    EXPECT_EQ(SampleTimes(*histories.Find(HostKey{"a", ""})),
              (std::vector{kStart, kStart + 60s, kStart + 90s}));
    // Two hours on, every earlier sample is out of the kept span, yet the counter still counts all
    // five checks.
    histories.Record(HostKey{"a", ""}, Check(kStart + 90s + 2h, CheckState::Up));
    EXPECT_EQ(SampleTimes(*histories.Find(HostKey{"a", ""})), (std::vector{kStart + 90s + 2h}));
    EXPECT_EQ(histories.Find(HostKey{"a", ""})->Counters().checks, 5U);
}

TEST(HostHistory, CountsChecksAndEchoesWithinTheirBounds)
{
    struct Counts {
        std::uint64_t checks;
        std::uint64_t checksUp;
        std::uint64_t echoesSent;
        std::uint64_t echoesLost;
    };
    struct Step {
        CheckState state;
        int sent;
        int lost;
        Counts expected;
    };
    // Up and Slow both count as up. Sent 0 counts as 1; lost 9 of 3 sent counts 3; sent 12 counts
    // 10 and lost -1 counts 0: so 15 + 10 = 25 sent and lost stays 10.
    const std::array steps{
        Step{CheckState::Up, 1, 0, {1, 1, 1, 0}},
        Step{CheckState::Slow, 5, 2, {2, 2, 6, 2}},
        Step{CheckState::Down, 5, 5, {3, 2, 11, 7}},
        Step{CheckState::Up, 0, 0, {4, 3, 12, 7}},    // an echo is always sent
        Step{CheckState::Down, 3, 9, {5, 3, 15, 10}}, // no more lost than sent
        Step{CheckState::Up, 12, -1, {6, 4, 25, 10}}, // ten at most, none lost
    };
    HostHistories histories;
    int i = 0;
    for (const Step& step : steps) {
        histories.Record(HostKey{"a", ""},
                         Check(kStart + ++i * 5s, step.state, step.sent, step.lost));
        const HistoryCounters& counters = histories.Find(HostKey{"a", ""})->Counters();
        SCOPED_TRACE(i);
        EXPECT_EQ(counters.checks, step.expected.checks);
        EXPECT_EQ(counters.checksUp, step.expected.checksUp);
        EXPECT_EQ(counters.echoesSent, step.expected.echoesSent);
        EXPECT_EQ(counters.echoesLost, step.expected.echoesLost);
    }
}

TEST(HostHistory, KnowsSinceWhenInItsStateAndTheLastLossWithItsCause)
{
    struct Step {
        CheckState state;
        int lost;
        const char* cause;
        int since;                   // the step that began the state
        std::optional<int> lastLoss; // the step of the last loss
        Cause lastLossCause;
    };
    // since is the step that began the state; a Slow loss with no cause key has an empty last-loss
    // cause, and the final Up keeps step 4's loss and cause.
    const std::array steps{
        Step{CheckState::Up, 0, "", 0, std::nullopt, {}},
        Step{CheckState::Up, 0, "", 0, std::nullopt, {}},
        Step{CheckState::Slow, 1, "", 2, 2, {}},
        Step{CheckState::Down, 5, "CauseUnreachable", 3, 3, {"CauseUnreachable", "192.0.2.9"}},
        Step{CheckState::Down, 5, "CauseNoAnswer", 3, 4, {"CauseNoAnswer", "192.0.2.9"}},
        Step{CheckState::Up, 0, "", 5, 4, {"CauseNoAnswer", "192.0.2.9"}},
    };
    // Steps are 30 s apart, so step n is kStart + n × 30 s.
    const auto at = [](int step) { return kStart + step * 30s; };
    HostHistories histories;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        const Step& step = steps[static_cast<std::size_t>(i)];
        histories.Record(HostKey{"a", ""},
                         Check(at(i), step.state, 5, step.lost, step.cause, "192.0.2.9"));
        const HostHistory& history = *histories.Find(HostKey{"a", ""});
        const HistoryCounters& counters = history.Counters();
        SCOPED_TRACE(i);
        EXPECT_EQ(counters.state, step.state);
        EXPECT_EQ(counters.stateSince, at(step.since));
        EXPECT_EQ(counters.lastLoss,
                  step.lastLoss ? std::optional(at(*step.lastLoss)) : std::nullopt);
        EXPECT_EQ(histories.Causes().At(counters.lastLossCause), step.lastLossCause);
        const HistorySample sample = history.Samples().Back();
        EXPECT_EQ(sample.state, step.state);
        EXPECT_EQ(sample.lost, step.lost > 0);
        EXPECT_EQ(histories.Causes().At(sample.cause).key, step.cause);
    }
}

TEST(HostHistory, KeepsEachRoundTripToTheMicrosecondUpToTheLongest)
{
    HostHistories histories;
    CheckRecord record = Check(kStart, CheckState::Up);
    for (const auto roundTrip : {1us, 123'456us, 16'777'215us, 20'000'000us}) {
        record.roundTrip = roundTrip;
        record.time += 5s;
        histories.Record(HostKey{"a", ""}, record);
        // Round trips up to kLongestRoundTrip come back exactly; longer ones come back as
        // kLongestRoundTrip.
        EXPECT_EQ(histories.Find(HostKey{"a", ""})->Samples().Back().roundTrip,
                  std::min(roundTrip, SampleRing::kLongestRoundTrip));
    }
    histories.Record(HostKey{"a", ""}, Check(record.time + 5s, CheckState::Down, 1, 1));
    // A Down check keeps no round trip.
    EXPECT_EQ(histories.Find(HostKey{"a", ""})->Samples().Back().roundTrip, std::nullopt);
}

// A check that was answered and lost some echo has both a round trip and a
// cause; every kind keeps both, in order, through the ring's wrap, a clock
// set back and the history's end.
TEST(HostHistory, EverySampleKeepsItsRoundTripAndCauseThroughTheRing)
{
    struct Kind {
        CheckState state;
        std::optional<microseconds> roundTrip;
        int lost;
        const char* cause;
    };
    // The last kind is Up yet lost an echo, so it has both a round trip and a cause.
    const std::array kinds{Kind{CheckState::Slow, 2345us, 2, "CauseNoAnswer"},
                           Kind{CheckState::Down, std::nullopt, 5, "CauseUnreachable"},
                           Kind{CheckState::Up, 1500us, 0, ""},
                           Kind{CheckState::Up, 16'777'215us, 1, "CauseNoAnswer"}};
    const auto record = [&kinds](int i) {
        const Kind& kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
        CheckRecord check = Check(kStart + i * 5s, kind.state, 5, kind.lost, kind.cause,
                                  "192.0.2." + std::to_string(i % 7));
        check.roundTrip = kind.roundTrip;
        return check;
    };
    const auto expectKept = [&](const HostHistories& histories, int first, int last) {
        const SampleRing& samples = histories.Find(HostKey{"a", ""})->Samples();
        ASSERT_EQ(samples.Size(), static_cast<std::size_t>(last - first + 1));
        for (int i = first; i <= last; ++i) {
            const CheckRecord check = record(i);
            const HistorySample sample = samples.At(static_cast<std::size_t>(i - first));
            ASSERT_EQ(sample.time, check.time) << i;
            EXPECT_EQ(sample.state, check.state) << i;
            EXPECT_EQ(sample.roundTrip, check.roundTrip) << i;
            EXPECT_EQ(sample.lost, check.echoesLost > 0) << i;
            const Cause& cause = histories.Causes().At(sample.cause);
            EXPECT_EQ(cause.key, check.causeKey) << i;
            // A sample without a cause key reads back with an empty argument too.
            EXPECT_EQ(cause.argument, check.causeKey.empty() ? "" : check.causeArgument) << i;
        }
    };
    HostHistories histories;
    for (int i = 0; i < 1000; ++i) {
        histories.Record(HostKey{"a", ""}, record(i));
    }
    // 1000 checks 5 s apart exceed the 720 cap, so checks 280 to 999 remain.
    expectKept(histories, 280, 999);
    // Set back to just after check 997: 998 and 999 go, the new one stays.
    CheckRecord back = record(1001);
    back.time = record(997).time + 1s;
    histories.Record(HostKey{"a", ""}, back);
    const SampleRing& samples = histories.Find(HostKey{"a", ""})->Samples();
    ASSERT_EQ(samples.Size(), 719U);
    EXPECT_EQ(histories.Causes().At(samples.Back().cause).key, "CauseUnreachable");
    EXPECT_EQ(samples.Back().roundTrip, std::nullopt);
    // Index 715 is check 995, whose kind is the Up check with a loss and the longest round trip.
    EXPECT_EQ(samples.At(715).roundTrip, 16'777'215us);
    EXPECT_EQ(histories.Causes().At(samples.At(715).cause).key, "CauseNoAnswer");

    // Keeping no keys drops every history, and with them each cause user.
    histories.Keep({});
    EXPECT_EQ(histories.Causes().Size(), 0U) << "every cause given back";
}

TEST(HostHistories, KeepDropsTheHistoriesOfTargetsNoLongerListedWithTheirCauses)
{
    HostHistories histories;
    // Three targets each get a Down check with its own cause, giving three causes.
    for (const char* target : {"a", "b", "c"}) {
        histories.Record(HostKey{target, ""},
                         Check(kStart, CheckState::Down, 1, 1, "CauseUnreachable", target));
    }
    histories.Record(HostKey{"a", ""}, Check(kStart + 5s, CheckState::Up));
    const HostKey proxied{"a", "proxy.lan:3128"};
    histories.Record(proxied, Check(kStart + 5s, CheckState::Up));
    ASSERT_EQ(histories.Find(proxied)->Counters().checks, 1U) << "another proxy, another host";
    ASSERT_EQ(histories.Causes().Size(), 3U);

    // x is listed but was never recorded, so no history is made for it.
    histories.Keep(std::vector<HostKey>{{"c", ""}, {"x", ""}, {"a", ""}});
    EXPECT_EQ(histories.Find(HostKey{"b", ""}), nullptr);
    EXPECT_EQ(histories.Find(proxied), nullptr);
    EXPECT_EQ(histories.Find(HostKey{"x", ""}), nullptr)
        << "a listed target starts with its first check";
    ASSERT_NE(histories.Find(HostKey{"a", ""}), nullptr);
    EXPECT_EQ(histories.Find(HostKey{"a", ""})->Counters().checks, 2U);
    EXPECT_EQ(histories.Find(HostKey{"c", ""})->Counters().checks, 1U);
    // b's cause was released with its history; those of a and c are still held by their samples.
    EXPECT_EQ(histories.Causes().Size(), 2U);

    histories.Keep({});
    EXPECT_EQ(histories.Find(HostKey{"a", ""}), nullptr);
    EXPECT_EQ(histories.Causes().Size(), 0U);
}

} // namespace
} // namespace pelmora
