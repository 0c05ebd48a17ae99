#include "core/app/cycle_report_metrics.h"

#include <array>
#include <cstdio>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "core/base/reversible_text.h"
#include "core/monitor/hosts/host_rules.h"

namespace pelmora {
namespace {

// The proxy is part of a series' name: one web address checked through two
// proxies is two checks, and two series.
std::string Labels(const CycleHost& host)
{
    return "{target=\"" + MetricsLabelValue(host.target) + "\",kind=\"" + HostKindName(host.kind) +
           "\",proxy=\"" + MetricsLabelValue(host.proxy) + "\"}";
}

// One series per distinct label set, in list order: a repeated series is an
// error to every reader of the format, so the first entry with those labels
// stands for the later ones. Comparing the labels as written, not the
// entries' fields, keeps that true whatever the escaping makes of a text.
struct Series {
    std::string labels;
    const CycleHost* host;
};

std::vector<Series> DistinctSeries(const std::vector<CycleHost>& hosts)
{
    std::set<std::string, std::less<>> seen;
    std::vector<Series> series;
    series.reserve(hosts.size());
    for (const CycleHost& host : hosts) {
        std::string labels = Labels(host);
        if (seen.insert(labels).second) {
            series.push_back(Series{std::move(labels), &host});
        }
    }
    return series;
}

// Seconds with the microseconds kept, without the rounding of a double.
std::string Seconds(long long microseconds)
{
    std::array<char, 32> text{};
    const int length = std::snprintf(text.data(), text.size(), "%lld.%06lld",
                                     microseconds / 1000000, microseconds % 1000000);
    return {text.data(), static_cast<std::size_t>(length)};
}

} // namespace

std::string MetricsLabelValue(std::string_view text)
{
    std::string result;
    for (const char c : ReversibleText(text)) {
        if (c == '\\') {
            result += "\\\\";
        } else if (c == '"') {
            result += "\\\"";
        } else if (c == '\n') {
            result += "\\n";
        } else {
            result += c;
        }
    }
    return result;
}

std::string CycleReportMetrics(const CycleReport& report)
{
    std::string text = "# HELP pelmora_host_up Whether the host answered in the last check "
                       "cycle.\n# TYPE pelmora_host_up gauge\n";
    const std::vector<Series> series = DistinctSeries(report.hosts);
    for (const Series& one : series) {
        text += "pelmora_host_up" + one.labels + (one.host->up ? " 1\n" : " 0\n");
    }
    text += "# HELP pelmora_host_rtt_seconds How long the host's answer took.\n"
            "# TYPE pelmora_host_rtt_seconds gauge\n";
    for (const Series& one : series) {
        if (one.host->roundTrip) {
            text += "pelmora_host_rtt_seconds" + one.labels + " " +
                    Seconds(one.host->roundTrip->count()) + "\n";
        }
    }
    text += "# HELP pelmora_host_slow Whether the host answered, but past the slow limits.\n"
            "# TYPE pelmora_host_slow gauge\n";
    for (const Series& one : series) {
        text += "pelmora_host_slow" + one.labels + (one.host->slow ? " 1\n" : " 0\n");
    }
    text += "# HELP pelmora_host_loss_ratio The share of the last cycle's probes that got no "
            "answer.\n# TYPE pelmora_host_loss_ratio gauge\n";
    for (const Series& one : series) {
        if (one.host->sent > 0) {
            text += "pelmora_host_loss_ratio" + one.labels + " " +
                    LossRatioText(one.host->lost, one.host->sent) + "\n";
        }
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(report.time.time_since_epoch()).count();
    text += "# HELP pelmora_last_check_timestamp_seconds When the last check cycle ended.\n"
            "# TYPE pelmora_last_check_timestamp_seconds gauge\n"
            "pelmora_last_check_timestamp_seconds " +
            std::to_string(seconds) + "\n";
    return text;
}

} // namespace pelmora
