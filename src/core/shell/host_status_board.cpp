/*
 * Keeps each host's check history and the status window's rows over those histories. A host is
 * keyed by its target plus, for a web address, its proxy. Record and Refresh both go through
 * ListedKeys. ListedKeys rebuilds the keys, the first-entry-per-key index and the cached history
 * pointers only when the host list no longer matches the stored keys, and it lets histories of
 * dropped keys go. Record files at most one check per key each cycle, Refresh passes the keys and
 * histories to the table, and Export builds its keys afresh from the list.
 */
#include "core/shell/host_status_board.h"

#include <map>
#include <string>
#include <string_view>

#include "core/i18n/languages.h"
#include "core/monitor/hosts/host_list.h"
#include "core/monitor/hosts/host_rules.h"
#include "core/monitor/report/time_of_day.h"
#include "core/status/history_csv.h"

namespace pelmora {
namespace {

// Only a web address's check goes through its proxy: a proxy on any other
// entry changes nothing, so it does not make another host.
HostKey KeyOf(const HostEntry& entry)
{
    return HostKey{entry.Target(),
                   KindOf(entry.Target()) == HostKind::HTTP ? entry.Proxy() : std::string()};
}

std::vector<HostKey> Keys(const HostList& hosts)
{
    std::vector<HostKey> keys;
    keys.reserve(hosts.Count());
    for (std::size_t i = 0; i < hosts.Count(); ++i) {
        keys.push_back(KeyOf(*hosts.At(i)));
    }
    return keys;
}

CheckState StateOf(const EntryCheck& check)
{
    // Down wins: a check that is not up is Down whatever its slow flag says.
    if (!check.up) {
        return CheckState::Down;
    }
    return check.slow ? CheckState::Slow : CheckState::Up;
}

// Message texts come from the current language; time formats come from LocaleTimeTextsOf, or from
// the built-in formats with AM and PM when it yields none.
StatusTexts TextsOfTheUser()
{
    return StatusTexts{
        [](std::string_view key) { return MessageText(key); },
        LocaleTimeTextsOf("").value_or(LocaleTimeTexts{
            std::string(kDefaultTimeFormat), std::string(kDefaultAmPmTimeFormat), "AM", "PM"})};
}

} // namespace

HostStatusBoard::HostStatusBoard() : table_(TextsOfTheUser()) {}

bool HostStatusBoard::StillListed(const HostList& hosts) const
{
    // A different count means entries were added or removed, so everything is rebuilt.
    if (keys_.size() != hosts.Count()) {
        return false;
    }
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const HostEntry& entry = *hosts.At(i);
        const HostKey& key = keys_[i];
        // The same target is the same kind: its key stands unless a web
        // address's proxy changed.
        if (key.target != entry.Target() ||
            (key.proxy != entry.Proxy() && (!key.proxy.empty() || KeyOf(entry) != key))) {
            // A changed proxy only counts when the stored key carries one, or when the entry's new
            // key would carry one, as when a web address gains a proxy.
            return false;
        }
    }
    return true;
}

const std::vector<HostKey>& HostStatusBoard::ListedKeys(const HostList& hosts)
{
    if (!StillListed(hosts)) {
        keys_ = Keys(hosts);
        // Compares keys by value through pointers into keys_; these stay valid because keys_ is
        // not resized while the map is filled.
        std::map<const HostKey*, std::size_t,
                 decltype([](const HostKey* left, const HostKey* right) { return *left < *right; })>
            first;
        firstOfKey_.resize(keys_.size());
        // Cached pointers are cleared before Keep drops the histories of keys no longer listed, so
        // none is left pointing at a dropped history.
        historyOf_.assign(keys_.size(), nullptr);
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            // emplace keeps the earlier index when a key repeats: for entries 0 and 2 with the
            // same key, firstOfKey_ is {0,1,0}.
            firstOfKey_[i] = first.emplace(&keys_[i], i).first->second;
        }
        histories_.Keep(keys_);
    }
    return keys_;
}

void HostStatusBoard::Record(const HostList& hosts, const std::vector<EntryCheck>& checks,
                             std::chrono::system_clock::time_point now)
{
    const std::vector<HostKey>& keys = ListedKeys(hosts);
    std::vector<bool> recorded(keys.size(), false);
    // Checks are matched to entries by index; any check past the list, or any entry past the
    // checks, is skipped.
    for (std::size_t i = 0; i < checks.size() && i < keys.size(); ++i) {
        const EntryCheck& check = checks[i];
        const std::size_t first = firstOfKey_[i];
        // An unchecked entry records nothing, and a repeated key takes only the first check that
        // reaches it this cycle.
        if (!check.checked || recorded[first]) {
            continue;
        }
        recorded[first] = true;
        const CheckRecord record{now,        StateOf(check), check.roundTrip,    check.sent,
                                 check.lost, check.causeKey, check.causeArgument};
        if (historyOf_[first] != nullptr) {
            histories_.Record(*historyOf_[first], record);
        } else {
            // The first record of a key goes through the key itself; the history it returns is
            // cached so later cycles skip that lookup.
            historyOf_[first] = &histories_.Record(keys[i], record);
        }
    }
}

StatusChanges HostStatusBoard::Refresh(const HostList& hosts,
                                       std::chrono::system_clock::time_point now)
{
    return table_.Update(ListedKeys(hosts), histories_, now);
}

void HostStatusBoard::Export(const HostList& hosts, const std::filesystem::path& file) const
{
    WriteHistoryCsv(file, HistoryCsv(Keys(hosts), histories_,
                                     [](std::string_view key) { return MessageText(key); }));
}

} // namespace pelmora
