#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/monitor/report/time_of_day.h"
#include "core/status/cause_table.h"
#include "core/status/check_record.h"
#include "core/status/host_histories.h"
#include "core/status/host_key.h"
#include "core/status/local_time.h"

namespace pelmora {

// The columns of the status window, which its rows sort by. The graph has
// no column here: it follows every check (round_trip_graph.h).
enum class StatusColumn : std::uint8_t { Target, State, RoundTrip, Loss, Uptime, Since, Cause };
enum class SortOrder : std::uint8_t { Ascending, Descending };

// One entry as the status window shows it.
struct StatusRow {
    HostKey key; // as listed
    // The key shown (HostKeyText): the target, and its proxy when it has
    // one.
    std::string targetText;
    // Nothing before the entry's first check, and then no texts either.
    std::optional<CheckState> state;
    // The last check's, when it was answered: "0.21 ms".
    std::optional<std::chrono::microseconds> roundTrip;
    std::string roundTripText;
    // Of the echoes sent since start, in tenths of a percent, rounded up so
    // that "0.0%" means none was lost: "0.5%".
    std::optional<int> lossPerMille;
    std::string lossText;
    // Of the checks since start that were up or slow, rounded down so that
    // "100.0%" means every one was: "99.9%".
    std::optional<int> uptimePerMille;
    std::string uptimeText;
    // When the entry came into its state: the time of day in the user's
    // locale for today, the date before it, "2024-04-30 23:58:10".
    std::optional<std::chrono::system_clock::time_point> since;
    std::string sinceText;
    // Why the entry last lost an echo, in the user's language; "" when it
    // never did or nobody knows.
    std::string causeText;

    bool operator==(const StatusRow&) const = default;
};

// What an update changed, so a front-end redraws only that.
struct StatusChanges {
    bool allRows = false; // the list was edited: every row is new
    // Otherwise the rows whose shown values changed, by list index.
    std::vector<std::size_t> rows;
    bool order = false; // the shown rows stand in another order
};

// What the rows' texts are made with.
struct StatusTexts {
    // The text of a message key in the user's language (MessageText).
    std::function<std::string(std::string_view)> messageText;
    // The user's locale's time of day (LocaleTimeTextsOf("")).
    LocaleTimeTexts timeTexts;
    std::function<LocalTime(std::chrono::system_clock::time_point)> localTime = LocalTimeOf;
};

// The rows of the status window in list order, and which of them it shows
// in which order. A row's texts are made again only when its values change,
// so an update of a large list that changed nothing costs little.
class StatusTable {
public:
    explicit StatusTable(StatusTexts texts);

    // After each cycle, and after the list was edited: the rows of the
    // listed keys, from their histories. `now` tells which "since" is
    // today's.
    StatusChanges Update(std::span<const HostKey> keys, const HostHistories& histories,
                         std::chrono::system_clock::time_point now);
    // After a change of language: the causes' texts in the new one.
    StatusChanges Retranslate();

    // Shows the rows whose shown target (proxy included) holds the text, in
    // any case; blanks at
    // either end do not count, and an empty filter shows every row.
    void SetFilter(std::string_view filter);
    // Rows without the column's value go last either way; rows with equal
    // values keep their list order.
    void SortBy(StatusColumn column, SortOrder order);

    const std::vector<StatusRow>& Rows() const { return rows_; }
    // The list indexes of the rows shown, in the order shown.
    const std::vector<std::size_t>& Shown() const { return shown_; }

private:
    // What a row's texts were made from, and its folded texts for the
    // filter and the sort.
    struct RowSource {
        std::u32string foldedTarget;
        Cause cause;
        std::u32string foldedCause;
        LocalTime since;
        bool sinceToday = false;
    };

    void Rebuild(std::span<const HostKey> keys);
    using MessageLookUp = std::function<std::string(std::string_view)>;

    bool Refresh(std::size_t index, const HostHistory* history, const CauseTable& causes,
                 const LocalTime& today, const MessageLookUp& messages);
    // Both true when the row's cause text changed.
    bool SetCause(std::size_t index, const Cause& cause, const MessageLookUp& messages);
    bool TranslateCause(std::size_t index, const MessageLookUp& messages);
    bool Precedes(std::size_t left, std::size_t right) const;
    // Filters and sorts; true when the shown rows changed.
    bool Arrange();

    StatusTexts texts_;
    std::vector<StatusRow> rows_;
    std::vector<RowSource> sources_;
    std::vector<std::size_t> shown_;
    std::u32string filter_;
    std::optional<StatusColumn> sortColumn_;
    SortOrder sortOrder_ = SortOrder::Ascending;
};

} // namespace pelmora
