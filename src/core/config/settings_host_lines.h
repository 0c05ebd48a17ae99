#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/config/host_entry_form.h"
#include "core/config/proxy_record.h"
#include "core/config/settings.h"

namespace pelmora {

// A line of the settings dialog's host list: a target text and the proxy
// the line owns.
struct HostListLine {
    std::string text;
    std::optional<TProxyRecord> proxy;

    bool operator==(const HostListLine&) const = default;
};

// The settings dialog's own copy of the host list while it is open, and the
// selected line. Lines stay in the order shown; nothing sorts them and
// nothing checks for duplicates. A front-end shows the lines, tells which
// one the user selected, and runs the host entry dialog for Add and Edit.
class SettingsHostLines {
public:
    SettingsHostLines() = default;
    // One line per host; a proxy text without a usable port shows as no
    // proxy.
    explicit SettingsHostLines(const std::vector<HostLine>& hosts);

    // The hosts as the settings keep them, each proxy as its proxy text.
    std::vector<HostLine> Hosts() const;

    const std::vector<HostListLine>& Lines() const { return lines_; }
    std::optional<std::size_t> Selected() const { return selected_; }

    // The line the user selected; none, or a row past the last line, for
    // none.
    void Select(std::optional<std::size_t> row);

    // A line as it is, last.
    void Append(std::string text, std::optional<TProxyRecord> proxy);

    // Add confirmed in the host entry dialog: its result text becomes the
    // last line, and the selection stays. Only Add HTTP gives the line a
    // proxy. Returns the message of a proxy field whose port is no number,
    // the line then being added without proxy; empty otherwise.
    [[nodiscard]] std::string Add(const HostEntryForm& form, const HostEntryFields& confirmed);

    // The host entry dialog that Edit opens: the selected line's mode, text
    // and proxy. None without a selection, and Edit then does nothing.
    std::optional<HostEntryForm> EditForm() const;

    // Edit confirmed in the dialog that EditForm made: the selected line
    // takes the result text and keeps its place and the selection; in Edit
    // HTTP its proxy becomes the proxy result, in the other modes it stays.
    // Returns the message of a proxy field whose port is no number, the text
    // being replaced all the same and the proxy staying; empty otherwise.
    [[nodiscard]] std::string Edit(const HostEntryForm& form, const HostEntryFields& confirmed);

    // Removes the selected line with its proxy and selects the first line,
    // if one is left; nothing without a selection.
    void Delete();

private:
    std::vector<HostListLine> lines_;
    std::optional<std::size_t> selected_;
};

} // namespace pelmora
