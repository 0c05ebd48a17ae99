#include "core/status/host_history.h"

#include <algorithm>

namespace pelmora {
namespace {

// What one check may send.
constexpr int kMostEchoes = 10;

} // namespace

void HostHistory::Record(const CheckRecord& record, CauseTable& causes)
{
    const int sent = std::clamp(record.echoesSent, 1, kMostEchoes);
    const int lost = std::clamp(record.echoesLost, 0, sent);

    counters_.checks += 1;
    counters_.checksUp += record.state == CheckState::Down ? 0U : 1U;
    counters_.echoesSent += static_cast<std::uint64_t>(sent);
    counters_.echoesLost += static_cast<std::uint64_t>(lost);
    if (counters_.checks == 1 || record.state != counters_.state) {
        counters_.state = record.state;
        counters_.stateSince = record.time;
    }
    if (lost > 0) {
        // Added before the old one goes, so a cause that stays keeps its id.
        const CauseId cause = causes.Add(record.causeKey, record.causeArgument);
        causes.Release(counters_.lastLossCause);
        counters_.lastLossCause = cause;
        counters_.lastLoss = record.time;
    }

    const HistorySample sample{std::chrono::floor<std::chrono::seconds>(record.time), record.state,
                               record.roundTrip, lost > 0,
                               causes.Add(record.causeKey, record.causeArgument)};
    // The wall clock went back: samples after the new one would stand out
    // of order, and they are no part of the hour before it.
    while (!samples_.Empty() && samples_.Back().time > sample.time) {
        causes.Release(samples_.Back().cause);
        samples_.PopBack();
    }
    while (!samples_.Empty() && (samples_.Front().time < sample.time - kKeptSpan ||
                                 samples_.Size() == SampleRing::kMaxSize)) {
        causes.Release(samples_.Front().cause);
        samples_.PopFront();
    }
    samples_.PushBack(sample);
}

void HostHistory::Release(CauseTable& causes) const
{
    causes.Release(counters_.lastLossCause);
    for (std::size_t i = 0; i < samples_.Size(); ++i) {
        causes.Release(samples_.At(i).cause);
    }
}

} // namespace pelmora
