#pragma once

#include <chrono>
#include <vector>

#include "core/status/sample_ring.h"

namespace pelmora {

// A point of the round-trip line, in pixels of the graph's box: x to the
// right, y down from the top.
struct GraphPoint {
    int x = 0;
    int y = 0;
    bool slow = false;   // the check found the entry slow: drawn yellow
    bool joined = false; // a line leads to it from the point before

    bool operator==(const GraphPoint&) const = default;
};

// What the status window draws of an entry's last hour.
struct RoundTripGraph {
    // The answered checks, oldest first.
    std::vector<GraphPoint> points;
    // The x of each check that got no answer, oldest first.
    std::vector<int> lost;
    // The round trip at the top edge (y = 0); the bottom edge is 0 ms.
    std::chrono::microseconds top{0};
};

// The round trips of the hour up to `now` in a box of `width` x `height`
// pixels: x runs linearly from an hour ago at 0 to `now` at width - 1, y
// from 0 ms at the bottom row to `top` at row 0. Samples outside the hour
// are left out, and a lost check breaks the line.
//
// The scale is linear, so the eye reads differences as they are, up to the
// largest round trip of the hour rounded up to 1, 2 or 5 times a power of
// ten: the line keeps its shape until a new maximum passes such a step, and
// the top reads as a plain label ("50 ms"). It never goes below 10 ms: a
// host a millisecond away jitters by fractions of one, which a scale of its
// own would blow up into a wild curve; under the floor it runs along the
// bottom, where a steady near host belongs.
RoundTripGraph DrawRoundTripGraph(const SampleRing& samples,
                                  std::chrono::system_clock::time_point now, int width, int height);

} // namespace pelmora
