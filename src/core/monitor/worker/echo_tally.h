#pragma once

#include <chrono>
#include <optional>

namespace pelmora {

// The probes one entry got in one cycle, every attempt included: how many
// went out, how many found no answer, and how long the answers took. A web
// entry's connect counts as one.
class EchoTally {
public:
    // One probe ended: answered, after `roundTrip` when its time is known,
    // or lost.
    void Answered(std::optional<std::chrono::microseconds> roundTrip);
    void Lost();

    int Sent() const { return sent_; }
    int LostCount() const { return lost_; }
    bool AnyAnswered() const { return lost_ < sent_; }
    // The mean of the answers' times; nothing without an answer whose time
    // is known.
    std::optional<std::chrono::microseconds> MeanRoundTrip() const;

private:
    int sent_ = 0;
    int lost_ = 0;
    int timed_ = 0;
    std::chrono::microseconds timedTotal_{0};
};

} // namespace pelmora
