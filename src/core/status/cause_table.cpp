/*
 * Interns causes as small reference-counted ids. Add looks up key and argument in a map and either
 * counts one more user or fills a slot, reusing freed ids first. Release counts one user fewer
 * and, at zero, clears the slot, drops the map entry and frees the id. Each Add needs one matching
 * Release, or the count never reaches zero.
 */
#include "core/status/cause_table.h"

#include <limits>

#include "core/monitor/report/message_argument.h"

namespace pelmora {
namespace {

std::string JoinedKey(std::string_view key, std::string_view argument)
{
    std::string joined(key);
    // The NUL keeps ("ab", "c") and ("a", "bc") apart as keys.
    joined += '\0';
    joined += argument;
    return joined;
}

} // namespace

CauseId CauseTable::Add(std::string_view key, std::string_view argument)
{
    if (key.empty()) {
        return kNoCause;
    }
    std::string joined = JoinedKey(key, argument);
    if (const auto found = ids_.find(joined); found != ids_.end()) {
        // Ids start at 1, so slot i holds id i + 1.
        ++slots_[found->second - 1U].users;
        return found->second;
    }
    CauseId id = kNoCause;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else if (slots_.size() < std::numeric_limits<CauseId>::max()) {
        slots_.emplace_back();
        id = static_cast<CauseId>(slots_.size());
    } else {
        return kNoCause;
    }
    slots_[id - 1U] = Slot{Cause{std::string(key), std::string(argument)}, 1};
    ids_.emplace(std::move(joined), id);
    return id;
}

void CauseTable::Release(CauseId id)
{
    if (id == kNoCause) {
        return;
    }
    Slot& slot = slots_[id - 1U];
    if (--slot.users == 0) {
        // The map key is rebuilt from the slot's own strings, which must happen before they are
        // cleared.
        ids_.erase(JoinedKey(slot.cause.key, slot.cause.argument));
        slot.cause = {};
        free_.push_back(id);
    }
}

const Cause& CauseTable::At(CauseId id) const
{
    static const Cause kNone;
    return id == kNoCause ? kNone : slots_[id - 1U].cause;
}

std::string CauseTable::Text(const Cause& cause,
                             const std::function<std::string(std::string_view)>& messageText)
{
    if (cause.key.empty()) {
        return {};
    }
    return WithArgument(messageText(cause.key), cause.argument);
}

} // namespace pelmora
