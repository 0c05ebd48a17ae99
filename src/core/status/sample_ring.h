#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// The samples of one entry, oldest first, in 8 bytes each: 1,000 entries
// keeping 720 samples take under 6 MB. The ring grows in steps as samples
// come, so an entry checked once a minute holds room for 64, not 720.
class SampleRing {
public:
    static constexpr std::size_t kMaxSize = 720;
    // The longest span of time the samples of a ring may cover.
    static constexpr std::chrono::seconds kLongestSpan{UINT16_MAX};
    // No probe waits this long; a longer round trip is kept as this.
    static constexpr std::chrono::microseconds kLongestRoundTrip{0xFF'FFFF};

    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    std::size_t Capacity() const { return slots_.size(); }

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
    struct Slot {
        std::uint16_t offset; // seconds after base_
        CauseId cause;
        // The round trip in microseconds (bits 0 to 23), the state (24, 25),
        // answered (26) and lost (27).
        std::uint32_t packed;
    };
    static_assert(sizeof(Slot) == 8);

    void Grow();

    std::vector<Slot> slots_;
    std::int64_t base_ = 0; // seconds since the clock's epoch
    std::uint16_t head_ = 0;
    std::uint16_t size_ = 0;
};

} // namespace pelmora
