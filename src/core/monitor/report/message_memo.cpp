/*
 * The map compares transparently, so a string_view key is found without building a string; only a
 * miss copies the key.
 */
#include "core/monitor/report/message_memo.h"

namespace pelmora {

const std::string& MessageMemo::operator()(std::string_view key)
{
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        found = texts_.emplace(std::string(key), lookup_(key)).first;
    }
    return found->second;
}

MessageMemo::Lookup MessageMemo::AsLookup()
{
    return [this](std::string_view key) { return (*this)(key); };
}

} // namespace pelmora
