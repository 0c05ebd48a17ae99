#include "core/status/sample_ring.h"

#include <algorithm>

namespace pelmora {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

constexpr std::uint32_t kRoundTripMask = 0xFF'FFFFU;
constexpr unsigned kStateShift = 24U;
constexpr std::uint32_t kStateMask = 0x3U;
constexpr std::uint32_t kAnswered = 1U << 26U;
constexpr std::uint32_t kLost = 1U << 27U;
constexpr std::size_t kFirstCapacity = 4;

std::int64_t SecondsOf(system_clock::time_point time)
{
    return std::chrono::floor<seconds>(time).time_since_epoch().count();
}

} // namespace

HistorySample SampleRing::At(std::size_t index) const
{
    const Slot& slot = slots_[(head_ + index) % slots_.size()];
    HistorySample sample;
    sample.time = system_clock::time_point(seconds(base_ + slot.offset));
    sample.state = static_cast<CheckState>((slot.packed >> kStateShift) & kStateMask);
    if ((slot.packed & kAnswered) != 0) {
        sample.roundTrip = std::chrono::microseconds(slot.packed & kRoundTripMask);
    }
    sample.lost = (slot.packed & kLost) != 0;
    sample.cause = slot.cause;
    return sample;
}

void SampleRing::PushBack(const HistorySample& sample)
{
    const std::int64_t time = SecondsOf(sample.time);
    if (size_ == 0) {
        base_ = time;
    } else if (time - base_ > kLongestSpan.count()) {
        // Offsets count from the oldest sample again; all of them fit,
        // as the samples span at most kLongestSpan.
        const std::int64_t oldest = SecondsOf(Front().time);
        for (std::size_t i = 0; i < size_; ++i) {
            Slot& slot = slots_[(head_ + i) % slots_.size()];
            slot.offset = static_cast<std::uint16_t>(base_ + slot.offset - oldest);
        }
        base_ = oldest;
    }
    if (size_ == slots_.size()) {
        Grow();
    }
    std::uint32_t packed = static_cast<std::uint32_t>(sample.state) << kStateShift;
    if (sample.roundTrip) {
        using Rep = std::chrono::microseconds::rep;
        const Rep micros = std::clamp(sample.roundTrip->count(), Rep{0}, kLongestRoundTrip.count());
        packed |= kAnswered | static_cast<std::uint32_t>(micros);
    }
    if (sample.lost) {
        packed |= kLost;
    }
    slots_[(head_ + size_) % slots_.size()] =
        Slot{static_cast<std::uint16_t>(time - base_), sample.cause, packed};
    ++size_;
}

void SampleRing::PopFront()
{
    head_ = static_cast<std::uint16_t>((head_ + 1U) % slots_.size());
    --size_;
}

void SampleRing::PopBack()
{
    --size_;
}

void SampleRing::Grow()
{
    const std::size_t capacity = std::min(std::max(2 * slots_.size(), kFirstCapacity), kMaxSize);
    std::vector<Slot> grown(capacity);
    for (std::size_t i = 0; i < size_; ++i) {
        grown[i] = slots_[(head_ + i) % slots_.size()];
    }
    slots_ = std::move(grown);
    head_ = 0;
}

} // namespace pelmora
