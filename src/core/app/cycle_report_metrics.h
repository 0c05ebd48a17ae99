#pragma once

#include <string>
#include <string_view>

#include "core/app/cycle_report.h"

namespace pelmora {

// `text` as a label value of the Prometheus text format, without quotes, in
// its reversible form (ReversibleText): node_exporter drops the whole file
// for one label value that is not UTF-8.
std::string MetricsLabelValue(std::string_view text);

// The cycle in the Prometheus text exposition format, as node_exporter's
// textfile collector reads it.
std::string CycleReportMetrics(const CycleReport& report);

} // namespace pelmora
