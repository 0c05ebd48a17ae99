#pragma once

#include <chrono>
#include <optional>

namespace pelmora {

class EchoTally;

// When an entry that answers counts as slow: its round trip or its loss
// passes a limit. A limit of 0 is off, so by default nothing is slow.
struct SlowLimits {
    std::chrono::milliseconds roundTrip{0};
    int lossPercent = 0;

    bool operator==(const SlowLimits&) const = default;
};

// Whether an entry with this cycle's tally is slow. Passing means more than
// the limit; the loss is compared exactly, so 1 lost of 3 passes 33 but not
// 34. An entry without an answer is down, never slow.
bool IsSlow(const SlowLimits& limits, const EchoTally& tally);

} // namespace pelmora
