#pragma once

#include <chrono>

namespace pelmora {

// The pace of a cycle's echo requests: at most 16 a millisecond on average
// (16,000 a second, about what fping sends at its shortest interval), in
// bursts of at most 32: enough for ten thousand hosts in well under a
// second, and well below what a home router takes in. A flood of requests
// all at once would only have the first hop or the far side's ICMP rate
// limit drop some, and those hosts would wrongly count as down.
class EchoPace {
public:
    using Clock = std::chrono::steady_clock;

    // Counts in the requests allowed since the last look.
    void Refill(Clock::time_point now);
    bool MayOneGo() const { return tokens_ >= 1; }
    void OneWent() { tokens_ -= 1; }
    // When the next request may go out.
    Clock::time_point NextAt() const;

private:
    double tokens_ = 0;
    Clock::time_point refilledAt_;
};

} // namespace pelmora
