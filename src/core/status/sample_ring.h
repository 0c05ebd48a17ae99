#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/status/cause_table.h"
#include "core/status/check_record.h"

namespace pelmora {

// One check of an entry as its history keeps it.
struct HistorySample {
    std::chrono::system_clock::time_point time; // in whole seconds
    CheckState state = CheckState::Down;
    // Up to kLongestRoundTrip; nothing when no echo was answered.
    std::optional<std::chrono::microseconds> roundTrip;
    bool lost = false; // some echo of the check got no answer
    CauseId cause = kNoCause;

    bool operator==(const HistorySample&) const = default;
};

// The samples of one entry, oldest first, in 4 bytes each: 1,000 entries
// keeping 720 samples take under 3 MB. The ring grows in steps as samples
// come, so an entry checked once a minute holds room for 64, not 720.
//
// Checks come about a period apart, so a sample keeps its time as the step
// from the one before: 8 s shorter to 7 s longer than the step that began
// its run (the stride). The first sample, a step beyond that and every
// 128th sample of a run begin a new run with a mark that holds the time
// itself and the stride; a sample's time is walked to from the mark of its
// run. A mark takes 8 bytes, and a regular period needs some 6 for 720
// samples.
class SampleRing {
public:
    static constexpr std::size_t kMaxSize = 720;
    // The longest span of time the samples of a ring may cover: more than
    // the hour a history keeps.
    static constexpr std::chrono::seconds kLongestSpan{0xFFF};
    // No probe waits this long; a longer round trip is kept as this.
    static constexpr std::chrono::microseconds kLongestRoundTrip{0xFF'FFFF};

    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    std::size_t Capacity() const { return packed_.size(); }

    // 0 is the oldest.
    HistorySample At(std::size_t index) const;
    HistorySample Front() const { return At(0); }
    HistorySample Back() const { return At(size_ - 1U); }

    // The caller keeps the samples in order of time, within kLongestSpan
    // of each other and at most kMaxSize of them.
    void PushBack(const HistorySample& sample);
    void PopFront();
    void PopBack();

private:
    // A sample whose time is kept whole, and the stride of those after it
    // up to the next mark.
    struct Mark {
        std::uint32_t number; // as frontNumber_ counts
        std::uint16_t offset; // seconds after base_
        std::uint16_t stride; // seconds
    };

    std::size_t Slot(std::size_t index) const { return (head_ + index) % packed_.size(); }
    // The seconds after base_ of the sample at an index.
    std::int64_t OffsetAt(std::size_t index) const;
    // The mark at or before an index.
    std::vector<Mark>::const_iterator MarkFor(std::size_t index) const;
    void Grow();

    // Per slot, the round trip in microseconds of an answered check and the
    // cause of any other (bits 0 to 23), the state (24, 25), answered (26),
    // lost (27) and the step in seconds from the sample before, as 8 more
    // than its excess over the stride (28 to 31).
    std::vector<std::uint32_t> packed_;
    // In order of number; the front sample always has one.
    std::vector<Mark> marks_;
    // The causes of answered checks that have one (some echo of several
    // lost), which their slots have no room for, by sample number in order.
    // Rare, so a sample does not pay for them.
    std::vector<std::pair<std::uint32_t, CauseId>> answeredCauses_;
    std::int64_t base_ = 0;         // seconds since the clock's epoch
    std::uint32_t frontNumber_ = 0; // counts every sample pushed, modulo 2^32
    std::uint16_t head_ = 0;
    std::uint16_t size_ = 0;
};

} // namespace pelmora
