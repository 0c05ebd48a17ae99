#include "core/status/host_histories.h"

#include <algorithm>
#include <vector>

namespace pelmora {

void HostHistories::Record(std::string_view target, const CheckRecord& record)
{
    auto found = histories_.find(target);
    if (found == histories_.end()) {
        found = histories_.emplace(std::string(target), HostHistory{}).first;
    }
    found->second.Record(record, causes_);
}

void HostHistories::Keep(std::span<const std::string> targets)
{
    std::vector<std::string_view> listed(targets.begin(), targets.end());
    std::sort(listed.begin(), listed.end());
    for (auto it = histories_.begin(); it != histories_.end();) {
        if (!std::binary_search(listed.begin(), listed.end(), it->first)) {
            it->second.Release(causes_);
            it = histories_.erase(it);
        } else {
            ++it;
        }
    }
}

const HostHistory* HostHistories::Find(std::string_view target) const
{
    const auto found = histories_.find(target);
    return found == histories_.end() ? nullptr : &found->second;
}

} // namespace pelmora
