/*
 * Keeps the settings dialog's working host list and converts between each HostLine's proxy text
 * and the proxy record its line owns. Select sets the row that EditForm, Edit and Delete act on.
 * Add and Edit set the text first and then try the proxy, returning any port error as a message.
 */
#include "core/config/settings_host_lines.h"

#include <utility>

#include "core/config/proxy_field.h"

namespace pelmora {
namespace {

// The line's text is in place before the proxy is read, so a proxy field
// that gives no port leaves the new text with the proxy the line had.
std::string TakeProxyResult(const HostEntryForm& form, const HostEntryFields& confirmed,
                            HostListLine& line)
{
    try {
        line.proxy = form.ProxyResult(confirmed);
    } catch (const InvalidIntegerError& error) {
        // Catching here turns a port that is no number into a returned message. The line keeps
        // whatever proxy it had, which for a new line is none.
        return error.what();
    }
    return {};
}

} // namespace

SettingsHostLines::SettingsHostLines(const std::vector<HostLine>& hosts)
{
    lines_.reserve(hosts.size());
    for (const HostLine& host : hosts) {
        std::optional<TProxyRecord> proxy;
        // An empty proxy text means no proxy and is never parsed.
        if (!host.proxy.empty()) {
            proxy = ProxyRecordFromText(host.proxy);
        }
        Append(host.target, std::move(proxy));
    }
}

std::vector<HostLine> SettingsHostLines::Hosts() const
{
    std::vector<HostLine> hosts;
    hosts.reserve(lines_.size());
    for (const HostListLine& line : lines_) {
        hosts.push_back({line.text, line.proxy ? ProxyText(*line.proxy) : std::string()});
    }
    return hosts;
}

void SettingsHostLines::Select(std::optional<std::size_t> row)
{
    // A row past the end clears the selection, which keeps every later lines_[*selected_] lookup
    // inside the vector.
    selected_ = row && *row < lines_.size() ? row : std::nullopt;
}

void SettingsHostLines::Append(std::string text, std::optional<TProxyRecord> proxy)
{
    lines_.push_back({std::move(text), std::move(proxy)});
}

std::string SettingsHostLines::Add(const HostEntryForm& form, const HostEntryFields& confirmed)
{
    Append(form.ResultText(confirmed), std::nullopt);
    return TakeProxyResult(form, confirmed, lines_.back());
}

std::optional<HostEntryForm> SettingsHostLines::EditForm() const
{
    if (!selected_) {
        return std::nullopt;
    }
    const HostListLine& line = lines_[*selected_];
    return HostEntryForm(EditModeOf(line.text), line.text, line.proxy);
}

std::string SettingsHostLines::Edit(const HostEntryForm& form, const HostEntryFields& confirmed)
{
    if (!selected_) {
        return {};
    }
    HostListLine& line = lines_[*selected_];
    line.text = form.ResultText(confirmed);
    // Outside Edit HTTP the proxy result is never read, so the line keeps its proxy and no port
    // message can arise.
    if (form.Mode() != HostEntryMode::EditHTTP) {
        return {};
    }
    return TakeProxyResult(form, confirmed, line);
}

void SettingsHostLines::Delete()
{
    if (!selected_) {
        return;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*selected_));
    selected_ = lines_.empty() ? std::nullopt : std::optional<std::size_t>(0);
}

} // namespace pelmora
