#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/config/host_entry_mode.h"
#include "core/config/proxy_record.h"

namespace pelmora {

// What the host entry dialog's fields hold and whether "Use proxy" is
// checked: as the dialog is prepared, or as the user confirmed it.
struct HostEntryFields {
    // MaskEdit1's raw text, blank marks included: the IP field in the IP
    // modes ("" there is the field with every position blank), the proxy
    // field in the web address modes.
    std::string ipField;
    // edHTTP: the web address or the LAN name.
    std::string textField;
    // edIPv6: an IPv6 address in the IP modes.
    std::string ipv6Field;
    // cbProxy.
    bool useProxy = false;

    bool operator==(const HostEntryFields&) const = default;
};

// Which of the dialog's fields a mode shows; the others stay hidden.
struct HostEntryFieldsShown {
    bool ipField = false;
    bool textField = false;
    bool proxyBox = false;
    bool ipv6Field = false;

    bool operator==(const HostEntryFieldsShown&) const = default;
};

// The host entry dialog prepared for one mode: what it shows, and what it
// makes of the fields once they are confirmed. A front-end draws the fields
// and hands their texts back; every decision is here.
class HostEntryForm {
public:
    // The line and its proxy are those being edited; the Add modes ignore
    // them.
    explicit HostEntryForm(HostEntryMode mode, std::string_view lineText = {},
                           const std::optional<TProxyRecord>& lineProxy = std::nullopt);

    HostEntryMode Mode() const { return mode_; }

    // Message keys of the window's title and of the prompt, for the current
    // language to give their texts.
    std::string_view TitleKey() const;
    std::string_view PromptKey() const;

    HostEntryFieldsShown Shown() const;
    // Whether MaskEdit1 follows the IP field's input rules; as the proxy
    // field of the web address modes it is a plain text field.
    bool HasIpRules() const;
    // What the fields hold when the dialog opens.
    const HostEntryFields& Prefill() const { return prefill_; }
    // Whether MaskEdit1 takes input with "Use proxy" in this state: the IP
    // field always, the proxy field only while the box is checked.
    bool IpFieldEnabled(bool useProxy) const;

    // The target text: the IPv6 field's address without surrounding blanks
    // when it holds one, else the IP field's digits and dots; the web
    // address as typed, or the LAN name without surrounding blanks.
    std::string ResultText(const HostEntryFields& confirmed) const;
    // The web address modes' proxy: parsed from the proxy field when "Use
    // proxy" is checked (throws InvalidIntegerError for a port that is no
    // number), none when it is not, and none in the other modes.
    std::optional<TProxyRecord> ProxyResult(const HostEntryFields& confirmed) const;
    // Why OK cannot take the entry: a malformed IPv6 address, or a web
    // address whose IPv6 host or port is unusable. Empty when it can.
    std::string EntryProblem(const HostEntryFields& confirmed) const;

private:
    HostEntryMode mode_;
    HostEntryFields prefill_;
};

} // namespace pelmora
