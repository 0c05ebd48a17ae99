/*
 * Token bucket: Refill credits 16 requests per elapsed millisecond, capped at a burst of 32, and
 * NextAt says when one whole request will be allowed.
 */
#include "core/monitor/engine/echo_pace.h"

#include <algorithm>

namespace pelmora {
namespace {

constexpr double kEchoesPerMillisecond = 16;
constexpr double kEchoBurst = 32;

} // namespace

void EchoPace::Refill(Clock::time_point now)
{
    const std::chrono::duration<double, std::milli> since = now - refilledAt_;
    tokens_ = std::min(kEchoBurst, tokens_ + since.count() * kEchoesPerMillisecond);
    refilledAt_ = now;
}

EchoPace::Clock::time_point EchoPace::NextAt() const
{
    // With 0.5 tokens left, the wait is (1 - 0.5) / 16 ms, about 31 microseconds after
    // refilledAt_.
    return refilledAt_ +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(
               std::max(0.0, 1 - tokens_) / kEchoesPerMillisecond));
}

} // namespace pelmora
