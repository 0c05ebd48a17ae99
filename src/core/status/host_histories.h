#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "core/status/cause_table.h"
#include "core/status/check_record.h"
#include "core/status/host_history.h"

namespace pelmora {

// The histories of the listed entries, each under its target text, and the
// causes their samples name. Entries with the same target share one.
// User-interface thread only: the worker's end-of-cycle step records.
class HostHistories {
public:
    // The target's history gets the check; the first check of a target
    // starts its history.
    void Record(std::string_view target, const CheckRecord& record);
    // After the list was edited: the histories of targets still listed stay,
    // the others go.
    void Keep(std::span<const std::string> targets);

    // Null before the target's first check.
    const HostHistory* Find(std::string_view target) const;
    const CauseTable& Causes() const { return causes_; }

private:
    std::map<std::string, HostHistory, std::less<>> histories_;
    CauseTable causes_;
};

} // namespace pelmora
