/*
 * Decides slowness from one cycle's tally; passing either nonzero limit is enough.
 */
#include "core/monitor/worker/slow_limits.h"

#include "core/monitor/worker/echo_tally.h"

namespace pelmora {

bool IsSlow(const SlowLimits& limits, const EchoTally& tally)
{
    if (!tally.AnyAnswered()) {
        return false;
    }
    const std::optional<std::chrono::microseconds> roundTrip = tally.MeanRoundTrip();
    const bool slowAnswers =
        limits.roundTrip.count() > 0 && roundTrip && *roundTrip > limits.roundTrip;
    // Cross-multiplied without rounding: 1 lost of 4 against a limit of 25 gives 100 > 100, false,
    // so exactly the limit never passes.
    const bool lossy =
        limits.lossPercent > 0 &&
        tally.LostCount() * 100LL > static_cast<long long>(limits.lossPercent) * tally.Sent();
    return slowAnswers || lossy;
}

} // namespace pelmora
