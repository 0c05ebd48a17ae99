#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/status/host_histories.h"
#include "core/status/host_key.h"
#include "core/status/local_time.h"

namespace pelmora {

// The kept history of the listed entries as CSV, the summary of outages a
// user sends a provider: the header
// "time,target,proxy,state,round trip,cause", then one line per sample,
// entry by entry in list order, each oldest first;
// CR LF after every line. Time is local with its offset from UTC
// ("2024-05-01T09:05:07+02:00"), the state "up", "slow" or "down", the
// round trip in milliseconds to the microsecond ("12.345", empty without an
// answer), the cause in the user's language (`messageText`), the proxy empty
// for a check that goes through none. A target and a proxy show bytes that
// are not UTF-8 as "\xHH", as the event log does. A key listed twice is
// written once.
std::string HistoryCsv(
    std::span<const HostKey> keys, const HostHistories& histories,
    const std::function<std::string(std::string_view)>& messageText,
    const std::function<LocalTime(std::chrono::system_clock::time_point)>& localTime = LocalTimeOf);

// "Unable to write to <full path>: <why>"; the file on disk is as it was.
class HistoryExportError : public std::runtime_error {
public:
    HistoryExportError(const std::filesystem::path& file, const std::string& why);
};

// Replaces the file with the CSV whole, or throws HistoryExportError.
void WriteHistoryCsv(const std::filesystem::path& file, std::string_view csv);

} // namespace pelmora
