/*
 * Counts one entry's probes in a cycle; lost and untimed answers raise the sent count, but only
 * timed answers enter the mean.
 */
#include "core/monitor/worker/echo_tally.h"

namespace pelmora {

void EchoTally::Answered(std::optional<std::chrono::microseconds> roundTrip)
{
    ++sent_;
    if (roundTrip) {
        ++timed_;
        timedTotal_ += *roundTrip;
    }
}

void EchoTally::Lost()
{
    ++sent_;
    ++lost_;
}

std::optional<std::chrono::microseconds> EchoTally::MeanRoundTrip() const
{
    // Avoids dividing by zero when no answer was timed.
    if (timed_ == 0) {
        return std::nullopt;
    }
    return timedTotal_ / timed_;
}

} // namespace pelmora
