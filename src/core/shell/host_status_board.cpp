#include "core/shell/host_status_board.h"

#include <set>
#include <string>
#include <string_view>

#include "core/i18n/languages.h"
#include "core/monitor/hosts/host_list.h"
#include "core/monitor/report/time_of_day.h"
#include "core/status/history_csv.h"

namespace pelmora {
namespace {

std::vector<std::string> Targets(const HostList& hosts)
{
    std::vector<std::string> targets;
    targets.reserve(hosts.Count());
    for (std::size_t i = 0; i < hosts.Count(); ++i) {
        targets.push_back(hosts.At(i)->Target());
    }
    return targets;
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
    std::set<std::string_view> recorded;
    for (std::size_t i = 0; i < checks.size() && i < hosts.Count(); ++i) {
        const EntryCheck& check = checks[i];
        const std::string& target = hosts.At(i)->Target();
        if (!check.checked || !recorded.insert(target).second) {
            continue;
        }
        histories_.Record(target, CheckRecord{now, StateOf(check), check.roundTrip, check.sent,
                                              check.lost, check.causeKey, check.causeArgument});
    }
    histories_.Keep(Targets(hosts));
}

StatusChanges HostStatusBoard::Refresh(const HostList& hosts,
                                       std::chrono::system_clock::time_point now)
{
    const std::vector<std::string> targets = Targets(hosts);
    histories_.Keep(targets);
    return table_.Update(targets, histories_, now);
}

void HostStatusBoard::Export(const HostList& hosts, const std::filesystem::path& file) const
{
    const std::vector<std::string> targets = Targets(hosts);
    WriteHistoryCsv(file, HistoryCsv(targets, histories_,
                                     [](std::string_view key) { return MessageText(key); }));
}

} // namespace pelmora
