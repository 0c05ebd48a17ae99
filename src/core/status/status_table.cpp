/*
 * Keeps the status window's rows in step with the hosts' histories and decides which of them show,
 * in what order. Update rebuilds every row when the listed keys differ from the rows' keys, then
 * refreshes each row from its history; Refresh remakes a text only when the value behind it
 * changed, and reports whether anything in the row did. RowSource holds, per row, the case-folded
 * target and cause texts and the local "since" time that the filter, sort and texts use. Update
 * and Retranslate call Arrange only when some row changed, while SetFilter and SortBy always do.
 */
#include "core/status/status_table.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "core/base/char_class.h"
#include "core/monitor/report/round_trip_text.h"
#include "core/status/case_fold.h"
#include "core/status/local_time_text.h"

namespace pelmora {
namespace {

std::string PercentText(int perMille)
{
    // 5 gives "0.5%", 999 gives "99.9%" and 1000 gives "100.0%".
    return std::to_string(perMille / 10) + '.' + std::to_string(perMille % 10) + '%';
}

int LossPerMille(const HistoryCounters& counters)
{
    // Rounds up: 1 lost of 3000 sent gives (1000 + 2999) / 3000 = 1, "0.1%", and only none lost
    // gives 0. echoesSent must be above zero.
    return static_cast<int>((counters.echoesLost * 1000 + counters.echoesSent - 1) /
                            counters.echoesSent);
}

int UptimePerMille(const HistoryCounters& counters)
{
    // Rounds down: 2999 up of 3000 checks gives 999, "99.9%". checks must be above zero.
    return static_cast<int>(counters.checksUp * 1000 / counters.checks);
}

// Stores the value and tells whether it differed.
template <typename T> bool Assign(T& field, T value)
{
    if (field == value) {
        return false;
    }
    field = std::move(value);
    return true;
}

// Rows without a value go last in either order.
template <typename T>
bool ValuePrecedes(const std::optional<T>& left, const std::optional<T>& right, SortOrder order)
{
    // A row with a value precedes one without; two without compare equal, so the stable sort keeps
    // their list order.
    if (!left || !right) {
        return left.has_value() && !right.has_value();
    }
    return order == SortOrder::Ascending ? *left < *right : *right < *left;
}

// The same for texts, where an empty one has no value.
bool TextPrecedes(const std::u32string& left, const std::u32string& right, SortOrder order)
{
    if (left.empty() || right.empty()) {
        return !left.empty() && right.empty();
    }
    return order == SortOrder::Ascending ? left < right : right < left;
}

// The texts of `messageText`, each key's read once: a message is read from
// the language file every time, and a thousand rows name a handful of keys.
std::function<std::string(std::string_view)>
OncePerKey(const std::function<std::string(std::string_view)>& messageText)
{
    // Shared so that every copy of the returned function fills and reads one cache. std::less<>
    // lets find take the string_view without building a string.
    auto known = std::make_shared<std::map<std::string, std::string, std::less<>>>();
    return [messageText, known](std::string_view key) {
        auto found = known->find(key);
        if (found == known->end()) {
            found = known->emplace(std::string(key), messageText(key)).first;
        }
        return found->second;
    };
}

} // namespace

StatusTable::StatusTable(StatusTexts texts) : texts_(std::move(texts)) {}

StatusChanges StatusTable::Update(std::span<const HostKey> keys, const HostHistories& histories,
                                  std::chrono::system_clock::time_point now)
{
    StatusChanges changes;
    // The two-range std::equal also compares lengths, so any added, removed or reordered key
    // rebuilds every row.
    if (!std::equal(keys.begin(), keys.end(), rows_.begin(), rows_.end(),
                    [](const HostKey& key, const StatusRow& row) { return key == row.key; })) {
        Rebuild(keys);
        changes.allRows = true;
    }
    // Read once, so every row is judged against the same day.
    const LocalTime today = texts_.localTime(now);
    // A fresh cache per call, so texts read after a language change come from the new file.
    const MessageLookUp messages = OncePerKey(texts_.messageText);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool changed =
            Refresh(i, histories.Find(rows_[i].key), histories.Causes(), today, messages);
        // After a rebuild, allRows already covers every row, so none is listed on its own.
        if (changed && !changes.allRows) {
            changes.rows.push_back(i);
        }
    }
    if (changes.allRows || !changes.rows.empty()) {
        changes.order = Arrange();
    }
    return changes;
}

StatusChanges StatusTable::Retranslate()
{
    StatusChanges changes;
    const MessageLookUp messages = OncePerKey(texts_.messageText);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (TranslateCause(i, messages)) {
            changes.rows.push_back(i);
        }
    }
    if (!changes.rows.empty()) {
        // A new cause text can move rows when they sort by cause.
        changes.order = Arrange();
    }
    return changes;
}

void StatusTable::SetFilter(std::string_view filter)
{
    // An empty filter matches every row, since find of an empty text returns 0.
    filter_ = FoldCase(Trim(filter, IsBlank));
    Arrange();
}

void StatusTable::SortBy(StatusColumn column, SortOrder order)
{
    sortColumn_ = column;
    sortOrder_ = order;
    Arrange();
}

void StatusTable::Rebuild(std::span<const HostKey> keys)
{
    // Every row and source starts over, so the Refresh that follows finds each value changed and
    // makes its text.
    rows_.assign(keys.size(), StatusRow{});
    sources_.assign(keys.size(), RowSource{});
    for (std::size_t i = 0; i < keys.size(); ++i) {
        rows_[i].key = keys[i];
        rows_[i].targetText = HostKeyText(keys[i]);
        sources_[i].foldedTarget = FoldCase(rows_[i].targetText);
    }
}

bool StatusTable::Refresh(std::size_t index, const HostHistory* history, const CauseTable& causes,
                          const LocalTime& today, const MessageLookUp& messages)
{
    StatusRow& row = rows_[index];
    RowSource& source = sources_[index];
    if (history == nullptr) {
        StatusRow unchecked;
        unchecked.key = row.key;
        unchecked.targetText = row.targetText;
        // Cleared so the entry's next history sets its cause and text again.
        source.cause = {};
        source.foldedCause.clear();
        return Assign(row, std::move(unchecked));
    }
    const HistoryCounters& counters = history->Counters();
    bool changed = Assign(row.state, std::optional(counters.state));

    std::optional<std::chrono::microseconds> roundTrip;
    if (!history->Samples().Empty()) {
        roundTrip = history->Samples().Back().roundTrip;
    }
    if (Assign(row.roundTrip, roundTrip)) {
        row.roundTripText = roundTrip ? RoundTripMilliseconds(*roundTrip) + " ms" : "";
        changed = true;
    }
    if (Assign(row.lossPerMille, std::optional(LossPerMille(counters)))) {
        row.lossText = PercentText(*row.lossPerMille);
        changed = true;
    }
    if (Assign(row.uptimePerMille, std::optional(UptimePerMille(counters)))) {
        row.uptimeText = PercentText(*row.uptimePerMille);
        changed = true;
    }

    const bool sinceMoved = Assign(row.since, std::optional(counters.stateSince));
    if (sinceMoved) {
        source.since = texts_.localTime(counters.stateSince);
    }
    // Also runs when the day turns: a since shown as a bare time of day gets its date put before
    // it at the first update after midnight.
    if (Assign(source.sinceToday, source.since.SameDay(today)) || sinceMoved) {
        const LocalTime& since = source.since;
        std::string text =
            FormatTimeOfDay(texts_.timeTexts, ClockTime{since.hour, since.minute, since.second});
        if (!source.sinceToday) {
            text = IsoDate(since) + ' ' + text;
        }
        // Assign goes first so that it always runs; with `changed ||` first, the new text would
        // not be stored once something else had changed.
        changed = Assign(row.sinceText, std::move(text)) || changed;
    }
    return SetCause(index, causes.At(counters.lastLossCause), messages) || changed;
}

bool StatusTable::SetCause(std::size_t index, const Cause& cause, const MessageLookUp& messages)
{
    // An unchanged cause skips the lookup; Retranslate calls TranslateCause directly because there
    // the cause stays and only the language changes.
    if (sources_[index].cause == cause) {
        return false;
    }
    sources_[index].cause = cause;
    return TranslateCause(index, messages);
}

bool StatusTable::TranslateCause(std::size_t index, const MessageLookUp& messages)
{
    std::string text = CauseTable::Text(sources_[index].cause, messages);
    sources_[index].foldedCause = FoldCase(text);
    return Assign(rows_[index].causeText, std::move(text));
}

bool StatusTable::Precedes(std::size_t left, std::size_t right) const
{
    const StatusRow& l = rows_[left];
    const StatusRow& r = rows_[right];
    // Arrange calls this only when a column is set.
    switch (*sortColumn_) {
    case StatusColumn::Target:
        return TextPrecedes(sources_[left].foldedTarget, sources_[right].foldedTarget, sortOrder_);
    case StatusColumn::State: return ValuePrecedes(l.state, r.state, sortOrder_);
    case StatusColumn::RoundTrip: return ValuePrecedes(l.roundTrip, r.roundTrip, sortOrder_);
    case StatusColumn::Loss: return ValuePrecedes(l.lossPerMille, r.lossPerMille, sortOrder_);
    case StatusColumn::Uptime: return ValuePrecedes(l.uptimePerMille, r.uptimePerMille, sortOrder_);
    case StatusColumn::Since: return ValuePrecedes(l.since, r.since, sortOrder_);
    case StatusColumn::Cause:
        return TextPrecedes(sources_[left].foldedCause, sources_[right].foldedCause, sortOrder_);
    }
    return false;
}

bool StatusTable::Arrange()
{
    std::vector<std::size_t> shown;
    shown.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Only the folded target is searched; the cause and other columns do not count.
        if (sources_[i].foldedTarget.find(filter_) != std::u32string::npos) {
            shown.push_back(i);
        }
    }
    if (sortColumn_) {
        // Stable, so rows with equal values keep their list order.
        std::stable_sort(shown.begin(), shown.end(),
                         [this](std::size_t l, std::size_t r) { return Precedes(l, r); });
    }
    // A filter or sort that yields the same indexes reports no change.
    return Assign(shown_, std::move(shown));
}

} // namespace pelmora
