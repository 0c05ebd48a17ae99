/*
 * Keeps the watched hosts as HostEntry objects, each behind its own unique_ptr in a vector, and
 * tells the optional observer of each change by index after making it. Because entries never move,
 * the reference Append returns stays valid while later entries are appended, until Clear destroys
 * them. Every setter ignores an index past the end.
 */
#include "core/monitor/hosts/host_list.h"

#include <utility>

namespace pelmora {

void HostList::Clear()
{
    entries_.clear();
    if (observer_ != nullptr) {
        observer_->HostListReset();
    }
}

HostEntry& HostList::Append(std::string target, std::string proxy)
{
    entries_.push_back(std::make_unique<HostEntry>(std::move(target), std::move(proxy)));
    if (observer_ != nullptr) {
        // The new entry's index is the last one: with three entries before it, 3.
        observer_->HostAppended(entries_.size() - 1);
    }
    return *entries_.back();
}

const HostEntry* HostList::At(std::size_t index) const
{
    return index < entries_.size() ? entries_[index].get() : nullptr;
}

void HostList::SetState(std::size_t index, HostState state)
{
    if (index >= entries_.size()) {
        return;
    }
    entries_[index]->SetState(state);
    if (observer_ != nullptr) {
        observer_->HostStateChanged(index);
    }
}

void HostList::SetSlow(std::size_t index, bool slow)
{
    // An unchanged value is not reported, so the observer hears of a real change only.
    if (index >= entries_.size() || entries_[index]->Slow() == slow) {
        return;
    }
    entries_[index]->SetSlow(slow);
    if (observer_ != nullptr) {
        observer_->HostStateChanged(index);
    }
}

void HostList::SetLastRoundTrip(std::size_t index,
                                std::optional<std::chrono::microseconds> roundTrip)
{
    if (index >= entries_.size() || entries_[index]->LastRoundTrip() == roundTrip) {
        return;
    }
    entries_[index]->SetLastRoundTrip(roundTrip);
    if (observer_ != nullptr) {
        observer_->HostRoundTripChanged(index);
    }
}

void HostList::SetDownSince(std::size_t index,
                            std::optional<std::chrono::steady_clock::time_point> since)
{
    if (index < entries_.size()) {
        entries_[index]->SetDownSince(since);
    }
}

void HostList::SetAllDown()
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Slow is cleared on the entry itself, with no notice of its own; the SetState call just
        // after reports the entry once.
        entries_[i]->SetSlow(false);
        SetState(i, HostState::Down);
        SetLastRoundTrip(i, std::nullopt);
        SetDownSince(i, std::nullopt);
    }
}

} // namespace pelmora
