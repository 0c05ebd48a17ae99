#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "core/status/cause_table.h"
#include "core/status/check_record.h"
#include "core/status/sample_ring.h"

namespace pelmora {

// What an entry's checks add up to since monitoring started; never dropped.
struct HistoryCounters {
    std::uint64_t checks = 0;
    std::uint64_t checksUp = 0; // Up or Slow
    std::uint64_t echoesSent = 0;
    std::uint64_t echoesLost = 0;
    // The state of the last check, and the time of the first check in that
    // state since it last changed.
    CheckState state = CheckState::Down;
    std::chrono::system_clock::time_point stateSince;
    // The last check that lost an echo, and why.
    std::optional<std::chrono::system_clock::time_point> lastLoss;
    CauseId lastLossCause = kNoCause;
};

// One entry's checks: the last hour of them as samples, at most
// SampleRing::kMaxSize (an hour at a 5 s period; a shorter period keeps
// the last 720 checks), and its counters. The hour runs back from the
// newest check, so a stopped monitor keeps the hour before it stopped.
class HostHistory {
public:
    static constexpr std::chrono::seconds kKeptSpan{3600};

    // `causes` keeps the causes the samples and the last loss name.
    void Record(const CheckRecord& record, CauseTable& causes);
    // Gives back every cause this history names; for a history that goes.
    void Release(CauseTable& causes) const;

    const SampleRing& Samples() const { return samples_; }
    const HistoryCounters& Counters() const { return counters_; }

private:
    SampleRing samples_;
    HistoryCounters counters_;
};

} // namespace pelmora
