#include "core/shell/host_status_board.h"

#include <set>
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
    if (!check.up) {
        return CheckState::Down;
    }
    return check.slow ? CheckState::Slow : CheckState::Up;
}

StatusTexts TextsOfTheUser()
{
    return StatusTexts{
        [](std::string_view key) { return MessageText(key); },
        LocaleTimeTextsOf("").value_or(LocaleTimeTexts{
            std::string(kDefaultTimeFormat), std::string(kDefaultAmPmTimeFormat), "AM", "PM"})};
}

} // namespace

HostStatusBoard::HostStatusBoard() : table_(TextsOfTheUser()) {}

void HostStatusBoard::Record(const HostList& hosts, const std::vector<EntryCheck>& checks,
                             std::chrono::system_clock::time_point now)
{
    const std::vector<HostKey> keys = Keys(hosts);
    std::set<const HostKey*,
             decltype([](const HostKey* left, const HostKey* right) { return *left < *right; })>
        recorded;
    for (std::size_t i = 0; i < checks.size() && i < keys.size(); ++i) {
        const EntryCheck& check = checks[i];
        if (!check.checked || !recorded.insert(&keys[i]).second) {
            continue;
        }
        histories_.Record(keys[i], CheckRecord{now, StateOf(check), check.roundTrip, check.sent,
                                               check.lost, check.causeKey, check.causeArgument});
    }
    histories_.Keep(keys);
}

StatusChanges HostStatusBoard::Refresh(const HostList& hosts,
                                       std::chrono::system_clock::time_point now)
{
    const std::vector<HostKey> keys = Keys(hosts);
    histories_.Keep(keys);
    return table_.Update(keys, histories_, now);
}

void HostStatusBoard::Export(const HostList& hosts, const std::filesystem::path& file) const
{
    WriteHistoryCsv(file, HistoryCsv(Keys(hosts), histories_,
                                     [](std::string_view key) { return MessageText(key); }));
}

} // namespace pelmora
