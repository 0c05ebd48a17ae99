#include "core/shell/host_item_text.h"

#include "core/base/reversible_text.h"
#include "core/monitor/report/round_trip_text.h"

namespace pelmora {

std::string HostItemText(const HostEntry& entry)
{
    // The same text as the event log's lines: two entries that differ in a
    // byte that is not UTF-8 must not look alike.
    std::string text = ReversibleText(entry.Target());
    if (const auto roundTrip = entry.LastRoundTrip()) {
        text += '\t' + RoundTripMilliseconds(*roundTrip) + " ms";
    }
    return text;
}

} // namespace pelmora
