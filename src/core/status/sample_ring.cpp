#include "core/status/sample_ring.h"

#include <algorithm>

namespace pelmora {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

constexpr std::uint32_t kPayloadMask = 0xFF'FFFFU;
constexpr unsigned kStateShift = 24U;
constexpr std::uint32_t kStateMask = 0x3U;
constexpr std::uint32_t kAnswered = 1U << 26U;
constexpr std::uint32_t kLost = 1U << 27U;
constexpr unsigned kLowOffsetShift = 28U;
constexpr unsigned kLowOffsetBits = 4U;
constexpr std::uint32_t kLowOffsetMask = 0xFU;
constexpr std::size_t kFirstCapacity = 4;

std::int64_t SecondsOf(system_clock::time_point time)
{
    return std::chrono::floor<seconds>(time).time_since_epoch().count();
}

} // namespace

std::int64_t SampleRing::OffsetAt(std::size_t slot) const
{
    return static_cast<std::int64_t>((std::uint32_t{highOffsets_[slot]} << kLowOffsetBits) |
                                     (packed_[slot] >> kLowOffsetShift));
}

HistorySample SampleRing::At(std::size_t index) const
{
    const std::size_t slot = Slot(index);
    const std::uint32_t packed = packed_[slot];
    HistorySample sample;
    sample.time = system_clock::time_point(seconds(base_ + OffsetAt(slot)));
    sample.state = static_cast<CheckState>((packed >> kStateShift) & kStateMask);
    sample.lost = (packed & kLost) != 0;
    if ((packed & kAnswered) == 0) {
        sample.cause = static_cast<CauseId>(packed & kPayloadMask);
        return sample;
    }
    sample.roundTrip = std::chrono::microseconds(packed & kPayloadMask);
    // Numbers count from the front, so they stay in order across a wrap.
    const std::uint32_t number = frontNumber_ + static_cast<std::uint32_t>(index);
    const auto found =
        std::lower_bound(answeredCauses_.begin(), answeredCauses_.end(), number,
                         [this](const auto& entry, std::uint32_t wanted) {
                             return entry.first - frontNumber_ < wanted - frontNumber_;
                         });
    if (found != answeredCauses_.end() && found->first == number) {
        sample.cause = found->second;
    }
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
        const std::int64_t shift = OffsetAt(Slot(0));
        for (std::size_t i = 0; i < size_; ++i) {
            const std::size_t slot = Slot(i);
            const auto offset = static_cast<std::uint32_t>(OffsetAt(slot) - shift);
            packed_[slot] = (packed_[slot] & ~(kLowOffsetMask << kLowOffsetShift)) |
                            ((offset & kLowOffsetMask) << kLowOffsetShift);
            highOffsets_[slot] = static_cast<std::uint8_t>(offset >> kLowOffsetBits);
        }
        base_ += shift;
    }
    if (size_ == packed_.size()) {
        Grow();
    }
    std::uint32_t packed = static_cast<std::uint32_t>(sample.state) << kStateShift;
    if (sample.roundTrip) {
        using Rep = std::chrono::microseconds::rep;
        const Rep micros = std::clamp(sample.roundTrip->count(), Rep{0}, kLongestRoundTrip.count());
        packed |= kAnswered | static_cast<std::uint32_t>(micros);
        if (sample.cause != kNoCause) {
            answeredCauses_.emplace_back(frontNumber_ + size_, sample.cause);
        }
    } else {
        packed |= sample.cause;
    }
    if (sample.lost) {
        packed |= kLost;
    }
    const auto offset = static_cast<std::uint32_t>(time - base_);
    const std::size_t slot = Slot(size_);
    packed_[slot] = packed | ((offset & kLowOffsetMask) << kLowOffsetShift);
    highOffsets_[slot] = static_cast<std::uint8_t>(offset >> kLowOffsetBits);
    ++size_;
}

void SampleRing::PopFront()
{
    if (!answeredCauses_.empty() && answeredCauses_.front().first == frontNumber_) {
        answeredCauses_.erase(answeredCauses_.begin());
    }
    head_ = static_cast<std::uint16_t>((head_ + 1U) % packed_.size());
    ++frontNumber_;
    --size_;
}

void SampleRing::PopBack()
{
    --size_;
    if (!answeredCauses_.empty() && answeredCauses_.back().first == frontNumber_ + size_) {
        answeredCauses_.pop_back();
    }
}

void SampleRing::Grow()
{
    const std::size_t capacity = std::min(std::max(2 * packed_.size(), kFirstCapacity), kMaxSize);
    std::vector<std::uint32_t> packed(capacity);
    std::vector<std::uint8_t> highOffsets(capacity);
    for (std::size_t i = 0; i < size_; ++i) {
        packed[i] = packed_[Slot(i)];
        highOffsets[i] = highOffsets_[Slot(i)];
    }
    packed_ = std::move(packed);
    highOffsets_ = std::move(highOffsets);
    head_ = 0;
}

} // namespace pelmora
