#pragma once

#include <chrono>
#include <filesystem>
#include <vector>

#include "core/monitor/worker/check_sink.h"
#include "core/status/host_histories.h"
#include "core/status/status_table.h"

namespace pelmora {

class HostList;

// The tray program's memory of its checks and what the status window shows
// of it: every entry's history, kept from the end of each cycle, and the
// window's rows over them. User-interface thread only.
class HostStatusBoard {
public:
    HostStatusBoard();

    // At the end of a cycle: each listed entry's check goes into the history
    // of its target and, for a web address, its proxy (HostKey), once: an
    // entry listed twice is one host. Histories of keys no longer listed go.
    // The rows stay as they were until Refresh.
    void Record(const HostList& hosts, const std::vector<EntryCheck>& checks,
                std::chrono::system_clock::time_point now);
    // After a cycle or an edit of the list, to bring the rows up to date.
    StatusChanges Refresh(const HostList& hosts, std::chrono::system_clock::time_point now);
    // After a change of language.
    StatusChanges Retranslate() { return table_.Retranslate(); }

    StatusTable& Table() { return table_; }
    const StatusTable& Table() const { return table_; }
    const HostHistories& Histories() const { return histories_; }

    // "Export...": the listed entries' histories as CSV, whole or not at
    // all; throws HistoryExportError.
    void Export(const HostList& hosts, const std::filesystem::path& file) const;

private:
    // The listed entries' keys, made again (and the histories of keys no
    // longer listed dropped) only when the list changed: a steady cycle
    // builds no key and sorts none.
    const std::vector<HostKey>& ListedKeys(const HostList& hosts);
    bool StillListed(const HostList& hosts) const;

    HostHistories histories_;
    StatusTable table_;
    std::vector<HostKey> keys_;
    // Per entry, the first entry with the same key: a key's history takes
    // one check a cycle.
    std::vector<std::size_t> firstOfKey_;
    // Per entry, its history once it has one: no lookup by key a cycle.
    std::vector<HostHistory*> historyOf_;
};

} // namespace pelmora
