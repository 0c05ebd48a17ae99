#pragma once

#include <map>
#include <span>

#include "core/status/cause_table.h"
#include "core/status/check_record.h"
#include "core/status/host_history.h"
#include "core/status/host_key.h"

namespace pelmora {

// The histories of the listed entries, each under its key, and the causes
// their samples name. Entries with the same key share one.
// User-interface thread only: the worker's end-of-cycle step records.
class HostHistories {
public:
    // The key's history gets the check; the first check under a key starts
    // its history. The history returned stays where it is until Keep, so a
    // caller may give it the next checks straight.
    HostHistory& Record(const HostKey& key, const CheckRecord& record);
    void Record(HostHistory& history, const CheckRecord& record)
    {
        history.Record(record, causes_);
    }
    // After the list was edited: the histories of keys still listed stay,
    // the others go.
    void Keep(std::span<const HostKey> keys);

    // Null before the key's first check.
    const HostHistory* Find(const HostKey& key) const;
    const CauseTable& Causes() const { return causes_; }

private:
    std::map<HostKey, HostHistory> histories_;
    CauseTable causes_;
};

} // namespace pelmora
