/*
 * Keeps one HostHistory per key in a map, next to the single CauseTable they share. Recording
 * passes that table to the history, and dropping a history gives its causes back to it.
 */
#include "core/status/host_histories.h"

#include <algorithm>
#include <vector>

namespace pelmora {

HostHistory& HostHistories::Record(const HostKey& key, const CheckRecord& record)
{
    HostHistory& history = histories_[key];
    history.Record(record, causes_);
    return history;
}

void HostHistories::Keep(std::span<const HostKey> keys)
{
    // Keep sorts pointers to the listed keys instead of copying them, so each stored key costs one
    // binary search.
    std::vector<const HostKey*> listed;
    listed.reserve(keys.size());
    for (const HostKey& key : keys) {
        listed.push_back(&key);
    }
    const auto before = [](const HostKey* left, const HostKey* right) { return *left < *right; };
    std::sort(listed.begin(), listed.end(), before);
    for (auto it = histories_.begin(); it != histories_.end();) {
        if (!std::binary_search(listed.begin(), listed.end(), &it->first, before)) {
            // The causes are released before erase, or their counts would never fall and their ids
            // would never come back.
            it->second.Release(causes_);
            it = histories_.erase(it);
        } else {
            ++it;
        }
    }
}

const HostHistory* HostHistories::Find(const HostKey& key) const
{
    const auto found = histories_.find(key);
    return found == histories_.end() ? nullptr : &found->second;
}

} // namespace pelmora
