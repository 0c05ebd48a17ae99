/*
 * Builds the history CSV. For each listed key that has a history, and only for its first listing,
 * the code walks the samples oldest first and writes the time, target, proxy, state, round trip
 * and cause. Each cause's translated text is built once and cached by id. WriteHistoryCsv hands
 * the whole text to an atomic replace and turns a failure into HistoryExportError.
 */
#include "core/status/history_csv.h"

#include <map>
#include <set>

#include "core/base/atomic_file.h"
#include "core/base/path_text.h"
#include "core/base/reversible_text.h"
#include "core/status/csv_field.h"
#include "core/status/local_time_text.h"

namespace pelmora {
namespace {

std::string_view StateName(CheckState state)
{
    switch (state) {
    case CheckState::Up: return "up";
    case CheckState::Slow: return "slow";
    case CheckState::Down: return "down";
    }
    // Reached only for a value outside the enum, which writes an empty state field.
    return {};
}

// Whole microseconds, so the file keeps what was measured.
std::string Milliseconds(std::chrono::microseconds roundTrip)
{
    const auto micros = roundTrip.count();
    // The fraction is padded to three digits: 12345 µs gives "12.345", and 5007 µs gives fraction
    // "7", padded to "5.007".
    std::string fraction = std::to_string(micros % 1000);
    return std::to_string(micros / 1000) + '.' + std::string(3 - fraction.size(), '0') + fraction;
}

} // namespace

std::string
HistoryCsv(std::span<const HostKey> keys, const HostHistories& histories,
           const std::function<std::string(std::string_view)>& messageText,
           const std::function<LocalTime(std::chrono::system_clock::time_point)>& localTime)
{
    std::string csv = "time,target,proxy,state,round trip,cause\r\n";
    // One lookup and translation per distinct cause id across the whole export; kNoCause gives an
    // empty field.
    std::map<CauseId, std::string> causeFields;
    std::set<HostKey> written;
    for (const HostKey& key : keys) {
        const HostHistory* history = histories.Find(key);
        // A key that was never checked has no history and is skipped, and insert fails for a key
        // already written.
        if (history == nullptr || !written.insert(key).second) {
            continue;
        }
        // The target and proxy are the same for every sample of the key, so their fields are built
        // once per key.
        const std::string keyFields =
            CsvField(ReversibleText(key.target)) + ',' + CsvField(ReversibleText(key.proxy));
        const SampleRing& samples = history->Samples();
        for (std::size_t i = 0; i < samples.Size(); ++i) {
            const HistorySample sample = samples.At(i);
            auto cause = causeFields.find(sample.cause);
            if (cause == causeFields.end()) {
                cause = causeFields
                            .emplace(sample.cause,
                                     CsvField(CauseTable::Text(histories.Causes().At(sample.cause),
                                                               messageText)))
                            .first;
            }
            csv += IsoTimestamp(localTime(sample.time));
            csv += ',';
            csv += keyFields;
            csv += ',';
            csv += StateName(sample.state);
            csv += ',';
            if (sample.roundTrip) {
                csv += Milliseconds(*sample.roundTrip);
            }
            csv += ',';
            csv += cause->second;
            csv += "\r\n";
        }
    }
    return csv;
}

HistoryExportError::HistoryExportError(const std::filesystem::path& file, const std::string& why)
    : std::runtime_error("Unable to write to " + Utf8OfPath(std::filesystem::absolute(file)) +
                         ": " + why)
{
}

void WriteHistoryCsv(const std::filesystem::path& file, std::string_view csv)
{
    if (const std::string why = ReplaceFileAtomically(file, csv); !why.empty()) {
        throw HistoryExportError(file, why);
    }
}

} // namespace pelmora
