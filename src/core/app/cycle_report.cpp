/*
 * Formats a loss share as a locale-free decimal.
 */
#include "core/app/cycle_report.h"

#include <string>

namespace pelmora {

std::string LossRatioText(int lost, int sent)
{
    if (sent <= 0) {
        return "null";
    }
    // Rounds lost/sent to ten-thousandths, halves up: lost 1, sent 3 gives 20003 / 6 = 3333, so
    // "0.3333".
    const long long tenThousandths = (lost * 20000LL + sent) / (sent * 2LL);
    // Adding 10000 keeps leading zeros: 250 becomes "10250", then "0250".
    std::string decimals = std::to_string(10000 + tenThousandths % 10000).substr(1);
    while (!decimals.empty() && decimals.back() == '0') {
        decimals.pop_back();
    }
    return std::to_string(tenThousandths / 10000) + (decimals.empty() ? "" : "." + decimals);
}

} // namespace pelmora
