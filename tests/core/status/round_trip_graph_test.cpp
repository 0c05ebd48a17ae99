/*
 * Checks DrawRoundTripGraph, which maps a host's checks from the hour before now onto a box of a
 * given width and height. Helpers record checks for one host and pass its samples to the drawing
 * call. The cases cover the rounded top of the scale, time mapped to x and round trip mapped to y,
 * and how lost and slow checks appear.
 */
#include "core/status/round_trip_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "core/status/host_histories.h"
#include "fixed_zone.h"

namespace pelmora {
namespace {

using namespace std::chrono;

const system_clock::time_point kNow = test::Utc(2024y / May / 1, 10h);

struct Check {
    seconds before; // kNow
    CheckState state;
    std::optional<microseconds> roundTrip;
};

HostHistories HistoryOf(const std::vector<Check>& checks)
{
    HostHistories histories;
    for (const Check& check : checks) {
        CheckRecord record;
        record.time = kNow - check.before;
        record.state = check.state;
        record.roundTrip = check.roundTrip;
        record.echoesLost = check.roundTrip ? 0 : 1;
        histories.Record(HostKey{"a", ""}, record);
    }
    return histories;
}

RoundTripGraph Draw(const std::vector<Check>& checks, system_clock::time_point now, int width,
                    int height)
{
    const HostHistories histories = HistoryOf(checks);
    return DrawRoundTripGraph(histories.Find(HostKey{"a", ""})->Samples(), now, width, height);
}

TEST(RoundTripGraph, TopIsTheLargestRoundTripOfTheHourInPlainStepsAndAtLeast10Ms)
{
    struct Case {
        std::vector<microseconds> roundTrips;
        microseconds top;
    };
    // The top is the hour's largest round trip rounded up to a 1, 2 or 5 step and never below 10
    // ms: 10,001 us gives 20 ms, 37 ms gives 50 ms.
    const std::array cases{
        Case{{}, 10ms},           Case{{1ms}, 10ms},       Case{{10ms}, 10ms},
        Case{{10'001us}, 20ms},   Case{{37ms, 2ms}, 50ms}, Case{{120ms}, 200ms},
        Case{{2'500ms}, 5'000ms},
    };
    for (const Case& c : cases) {
        // The Down check gives the host a history even when the case lists no round trips, and
        // because it has no round trip it never raises the top.
        std::vector<Check> checks{{100s, CheckState::Down, std::nullopt}};
        for (const microseconds roundTrip : c.roundTrips) {
            checks.push_back({10s, CheckState::Up, roundTrip});
        }
        EXPECT_EQ(Draw(checks, kNow, 100, 20).top, c.top) << c.roundTrips.size();
    }
    // At kNow + 1801 s the 900 ms check lies 3601 s back, outside the hour, which leaves the 3 ms
    // check and the 10 ms floor.
    EXPECT_EQ(
        Draw({{1800s, CheckState::Up, 900ms}, {0s, CheckState::Up, 3ms}}, kNow + 1801s, 100, 20)
            .top,
        10ms)
        << "what the hour no longer holds does not count";
}

TEST(RoundTripGraph, TimeRunsAcrossAndRoundTripUpTheBox)
{
    const std::vector<Check> checks{
        {3600s, CheckState::Up, 10ms}, {1800s, CheckState::Up, 5ms}, {0s, CheckState::Up, 0ms}};
    // Width 101, height 11 and a 10 ms top, with y growing down from the top: 10 ms at 3600 s back
    // is (0, 0), 5 ms at 1800 s back is (50, 5), and 0 ms now is (100, 10).
    EXPECT_EQ(Draw(checks, kNow, 101, 11).points,
              (std::vector<GraphPoint>{
                  {0, 0, false, false}, {50, 5, false, true}, {100, 10, false, true}}));
    EXPECT_EQ(Draw(checks, kNow + 1800s, 101, 11).points,
              (std::vector<GraphPoint>{{0, 5, false, false}, {50, 10, false, true}}))
        << "an hour back from now";
    // One second earlier, the check at kNow lies after now and is left out.
    EXPECT_EQ(Draw(checks, kNow - 1s, 101, 11).points.size(), 2U) << "nothing after now";

    const RoundTripGraph none = Draw(checks, kNow, 0, 11);
    EXPECT_TRUE(none.points.empty());
    EXPECT_EQ(none.top, 10ms);
}

TEST(RoundTripGraph, LostChecksAreMarkedAndBreakTheLineSlowOnesAreFlagged)
{
    const RoundTripGraph graph = Draw({{40s, CheckState::Up, 2ms},
                                       {30s, CheckState::Up, 2ms},
                                       {20s, CheckState::Down, std::nullopt},
                                       {10s, CheckState::Slow, 8ms},
                                       {0s, CheckState::Up, 2ms}},
                                      kNow, 3601, 101);
    EXPECT_EQ(graph.lost, std::vector<int>{3580});
    // Height 101 on a 10 ms top puts 2 ms at y 80 and the slow 8 ms at y 20; the point after the
    // lost check is not joined to the one before it.
    EXPECT_EQ(graph.points, (std::vector<GraphPoint>{{3560, 80, false, false},
                                                     {3570, 80, false, true},
                                                     {3590, 20, true, false},
                                                     {3600, 80, false, true}}));
}

TEST(RoundTripGraph, ASteadyNearHostRunsFlatAlongTheBottom)
{
    const RoundTripGraph graph = Draw({{30s, CheckState::Up, 1'000us},
                                       {20s, CheckState::Up, 1'100us},
                                       {10s, CheckState::Up, 900us},
                                       {0s, CheckState::Up, 1'050us}},
                                      kNow, 200, 101);
    // Round trips of 0.9 to 1.1 ms on the 10 ms floor all land within two rows of each other, low
    // in the box.
    const auto [low, high] =
        std::minmax_element(graph.points.begin(), graph.points.end(),
                            [](const GraphPoint& a, const GraphPoint& b) { return a.y < b.y; });
    EXPECT_LE(high->y - low->y, 2);
    EXPECT_GE(low->y, 85);
}

} // namespace
} // namespace pelmora
