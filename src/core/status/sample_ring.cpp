/*
 * Keeps samples in a growing ring of packed 32-bit words. The low 24 bits hold the round trip in
 * microseconds when the check was answered, or else the cause id. Above them are two state bits,
 * an answered bit, a lost bit and a 4-bit time step. A time is seconds after base_: a mark holds
 * one sample's whole offset and a stride, and each later sample adds that stride plus its code
 * minus 8. Causes of answered samples sit apart, sorted by sample number. The front sample always
 * carries a mark.
 */
#include "core/status/sample_ring.h"

#include <algorithm>
#include <iterator>

namespace pelmora {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

constexpr std::uint32_t kPayloadMask = 0xFF'FFFFU;
constexpr unsigned kStateShift = 24U;
constexpr std::uint32_t kStateMask = 0x3U;
constexpr std::uint32_t kAnswered = 1U << 26U;
constexpr std::uint32_t kLost = 1U << 27U;
constexpr unsigned kStepShift = 28U;
// A step is kept as its excess over the stride plus this: -8 to 7 s.
constexpr std::int64_t kStepBias = 8;
constexpr std::int64_t kLargestStepCode = 0xF;
// The most samples a time is walked over.
constexpr std::uint32_t kMarkEvery = 128;
constexpr std::size_t kFirstCapacity = 4;

std::int64_t SecondsOf(system_clock::time_point time)
{
    return std::chrono::floor<seconds>(time).time_since_epoch().count();
}

} // namespace

std::vector<SampleRing::Mark>::const_iterator SampleRing::MarkFor(std::size_t index) const
{
    // Numbers count from the front, so they stay in order across a wrap.
    const auto wanted = static_cast<std::uint32_t>(index);
    // upper_bound finds the first mark after index; the one before it is the last mark at or
    // before index. That mark exists because the front sample carries one.
    return std::prev(std::upper_bound(marks_.begin(), marks_.end(), wanted,
                                      [this](std::uint32_t value, const Mark& mark) {
                                          return value < mark.number - frontNumber_;
                                      }));
}

std::int64_t SampleRing::OffsetAt(std::size_t index) const
{
    const auto mark = MarkFor(index);
    std::int64_t offset = mark->offset;
    // The walk covers fewer than kMarkEvery samples. For a mark at offset 100 with stride 5, codes
    // 9 and 8 give offsets 106 and then 111.
    for (std::size_t i = std::size_t{mark->number - frontNumber_} + 1U; i <= index; ++i) {
        offset +=
            mark->stride + static_cast<std::int64_t>(packed_[Slot(i)] >> kStepShift) - kStepBias;
    }
    return offset;
}

HistorySample SampleRing::At(std::size_t index) const
{
    const std::size_t slot = Slot(index);
    const std::uint32_t packed = packed_[slot];
    HistorySample sample;
    sample.time = system_clock::time_point(seconds(base_ + OffsetAt(index)));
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
                             // Comparing numbers relative to the front keeps the order right after
                             // the 32-bit count wraps.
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
    std::int64_t step = 0;
    if (size_ == 0) {
        base_ = time;
    } else {
        std::int64_t back = OffsetAt(size_ - 1U);
        // Offsets are 16-bit, so once a time runs too far past base_, every offset is rebased on
        // the front's mark. A front at 3000 moves base_ up by 3000 and every offset down by 3000,
        // and no time changes.
        if (time - base_ > kLongestSpan.count()) {
            // Offsets count from the oldest sample again; all of them fit,
            // as the samples span at most kLongestSpan.
            const std::int64_t shift = marks_.front().offset;
            for (Mark& mark : marks_) {
                mark.offset = static_cast<std::uint16_t>(mark.offset - shift);
            }
            base_ += shift;
            back -= shift;
        }
        step = time - base_ - back;
    }
    if (size_ == packed_.size()) {
        Grow();
    }
    std::uint32_t packed = static_cast<std::uint32_t>(sample.state) << kStateShift;
    const std::uint32_t number = frontNumber_ + size_;
    if (sample.roundTrip) {
        using Rep = std::chrono::microseconds::rep;
        const Rep micros = std::clamp(sample.roundTrip->count(), Rep{0}, kLongestRoundTrip.count());
        packed |= kAnswered | static_cast<std::uint32_t>(micros);
        if (sample.cause != kNoCause) {
            answeredCauses_.emplace_back(number, sample.cause);
        }
    } else {
        packed |= sample.cause;
    }
    if (sample.lost) {
        packed |= kLost;
    }
    // The first sample gets -1, which forces a mark. Otherwise, with a stride of 5, a step of 6
    // gives code 9; a step of 20 gives 23, which is too large and so starts a new mark with stride
    // 20.
    const std::int64_t code = size_ == 0 ? -1 : step - marks_.back().stride + kStepBias;
    // The count check adds a mark at least every kMarkEvery samples, which bounds the walk in
    // OffsetAt.
    if (code >= 0 && code <= kLargestStepCode && number - marks_.back().number < kMarkEvery) {
        packed |= static_cast<std::uint32_t>(code) << kStepShift;
    } else {
        marks_.push_back(Mark{number, static_cast<std::uint16_t>(time - base_),
                              static_cast<std::uint16_t>(step)});
    }
    // Grow may have moved head_, so the slot is taken only after it.
    packed_[Slot(size_)] = packed;
    ++size_;
}

void SampleRing::PopFront()
{
    if (!answeredCauses_.empty() && answeredCauses_.front().first == frontNumber_) {
        answeredCauses_.erase(answeredCauses_.begin());
    }
    if (size_ == 1U) {
        marks_.clear();
    } else if (marks_.size() > 1U && marks_[1].number == frontNumber_ + 1U) {
        marks_.erase(marks_.begin());
    } else {
        // The new front keeps its time whole; the stride of those after it
        // stays.
        marks_.front().offset = static_cast<std::uint16_t>(OffsetAt(1));
        marks_.front().number = frontNumber_ + 1U;
    }
    head_ = static_cast<std::uint16_t>((head_ + 1U) % packed_.size());
    ++frontNumber_;
    --size_;
}

void SampleRing::PopBack()
{
    // size_ drops first, so frontNumber_ + size_ is the number of the sample being removed.
    --size_;
    if (!answeredCauses_.empty() && answeredCauses_.back().first == frontNumber_ + size_) {
        answeredCauses_.pop_back();
    }
    if (marks_.back().number == frontNumber_ + size_) {
        marks_.pop_back();
    }
}

void SampleRing::Grow()
{
    // Capacity runs 4, 8, 16 and so on, up to kMaxSize. HostHistory::Record pops the front at
    // kMaxSize before pushing, so the ring is never full at that size. Copying in order unwraps
    // the ring, so head_ returns to 0.
    const std::size_t capacity = std::min(std::max(2 * packed_.size(), kFirstCapacity), kMaxSize);
    std::vector<std::uint32_t> packed(capacity);
    for (std::size_t i = 0; i < size_; ++i) {
        packed[i] = packed_[Slot(i)];
    }
    packed_ = std::move(packed);
    head_ = 0;
}

} // namespace pelmora
