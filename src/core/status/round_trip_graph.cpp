/*
 * Lays out an hour of samples in pixels. A first pass finds the largest round trip within the hour
 * and fixes the top of the scale. A second pass turns each answered sample into a point and each
 * unanswered one into an x in lost. A point is joined to the previous one only when that sample
 * was answered too.
 */
#include "core/status/round_trip_graph.h"

#include <algorithm>
#include <cstdint>

#include "core/status/host_history.h"

namespace pelmora {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr microseconds kFloor = milliseconds(10);

// The smallest 1, 2 or 5 times a power of ten that is at least `value`.
microseconds NiceCeiling(microseconds value)
{
    // For 37 ms (37000 µs) the steps run 1, 2, 5, 10 … 20000, 50000, so the top is 50 ms.
    for (std::int64_t decade = 1;; decade *= 10) {
        for (const std::int64_t step : {1, 2, 5}) {
            if (microseconds(step * decade) >= value) {
                return microseconds(step * decade);
            }
        }
    }
}

// Rounded to the nearest pixel.
int Scaled(std::int64_t value, std::int64_t full, int pixels)
{
    // Adding half of full rounds to the nearest pixel: half an hour (1800000 of 3600000 ms) across
    // 599 pixels gives 1080000000 / 3600000 = 300.
    return static_cast<int>((value * pixels + full / 2) / full);
}

} // namespace

RoundTripGraph DrawRoundTripGraph(const SampleRing& samples,
                                  std::chrono::system_clock::time_point now, int width, int height)
{
    const auto start = now - HostHistory::kKeptSpan;
    const auto inHour = [&](const HistorySample& sample) {
        return sample.time >= start && sample.time <= now;
    };
    microseconds largest{0};
    for (std::size_t i = 0; i < samples.Size(); ++i) {
        if (const HistorySample sample = samples.At(i); inHour(sample)) {
            largest = std::max(largest, sample.roundTrip.value_or(microseconds(0)));
        }
    }
    RoundTripGraph graph;
    graph.top = NiceCeiling(std::max(largest, kFloor));
    // The top is set even for an empty box, so its label can still be shown.
    if (width <= 0 || height <= 0) {
        return graph;
    }
    const std::int64_t span = milliseconds(HostHistory::kKeptSpan).count();
    bool answeredBefore = false;
    for (std::size_t i = 0; i < samples.Size(); ++i) {
        const HistorySample sample = samples.At(i);
        if (!inHour(sample)) {
            continue;
        }
        const auto age = std::chrono::duration_cast<milliseconds>(sample.time - start);
        const int x = Scaled(age.count(), span, width - 1);
        if (!sample.roundTrip) {
            graph.lost.push_back(x);
            // A lost check breaks the line, so the next answered point is not joined to the one
            // before the gap.
            answeredBefore = false;
            continue;
        }
        // Rows count down from the top, so 0 ms lands on row height - 1 and a round trip equal to
        // top lands on row 0. No sample in the hour passes top, because top is at least the
        // largest of them.
        const int y = height - 1 - Scaled(sample.roundTrip->count(), graph.top.count(), height - 1);
        graph.points.push_back(GraphPoint{x, y, sample.state == CheckState::Slow, answeredBefore});
        answeredBefore = true;
    }
    return graph;
}

} // namespace pelmora
