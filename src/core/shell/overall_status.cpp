/*
 * Mirrors each host's look (up, slow or down) in list order and keeps running counts of down and
 * slow hosts, so the tray state and tooltip need no pass over the list. Appended and Changed
 * adjust the counts through Count, and Reset clears them. The down-count template is read from the
 * current language when the object is built and again on SetHint.
 */
#include "core/shell/overall_status.h"

#include <string_view>
#include <utility>

#include "core/i18n/languages.h"
#include "core/monitor/report/message_argument.h"

namespace pelmora {
namespace {

constexpr std::string_view kDownKey = "HostsDown";

} // namespace

OverallStatus::OverallStatus() : downTemplate_(MessageText(kDownKey)) {}

void OverallStatus::SetHint(std::string hint)
{
    hint_ = std::move(hint);
    downTemplate_ = MessageText(kDownKey);
}

void OverallStatus::Reset()
{
    looks_.clear();
    down_ = 0;
    slow_ = 0;
}

OverallStatus::Look OverallStatus::LookOf(HostState state, bool slow)
{
    if (state != HostState::Up) {
        return Look::Down;
    }
    return slow ? Look::Slow : Look::Up;
}

void OverallStatus::Count(Look look, bool add)
{
    // Up hosts are not counted, so Count leaves both counters alone for them.
    std::size_t* count = look == Look::Down ? &down_ : look == Look::Slow ? &slow_ : nullptr;
    if (count != nullptr) {
        *count = add ? *count + 1 : *count - 1;
    }
}

void OverallStatus::Appended(HostState state, bool slow)
{
    looks_.push_back(LookOf(state, slow));
    Count(looks_.back(), true);
}

void OverallStatus::Changed(std::size_t index, HostState state, bool slow)
{
    const Look look = LookOf(state, slow);
    // Returning on an unchanged look keeps the counts from being lowered and raised again; an
    // index past the list has no look to replace.
    if (index >= looks_.size() || looks_[index] == look) {
        return;
    }
    Count(looks_[index], false);
    looks_[index] = look;
    Count(look, true);
}

TrayState OverallStatus::State() const
{
    if (!running_) {
        return TrayState::Stopped;
    }
    if (down_ > 0) {
        return TrayState::SomeDown;
    }
    return slow_ > 0 ? TrayState::SomeSlow : TrayState::AllUp;
}

std::string OverallStatus::Tooltip() const
{
    if (State() != TrayState::SomeDown) {
        return hint_;
    }
    const std::string counts = WithArgument(WithArgument(downTemplate_, std::to_string(down_)),
                                            std::to_string(looks_.size()), "%2");
    return hint_.empty() ? counts : hint_ + '\n' + counts;
}

} // namespace pelmora
