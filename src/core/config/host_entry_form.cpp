/*
 * Turns a host entry mode, plus the line and proxy being edited, into the dialog's prefilled
 * fields, its title and prompt keys and the fields it shows. It then turns the confirmed fields
 * back into a target text, an optional proxy and a problem message. The prefill is computed once
 * in the constructor; every other method reads only the mode and the fields it is handed, so the
 * same form can judge each confirmation.
 */
#include "core/config/host_entry_form.h"

#include "core/base/char_class.h"
#include "core/config/ip_field_text.h"
#include "core/config/proxy_field.h"
#include "core/monitor/hosts/host_rules.h"
#include "core/monitor/net/ipv6_literal.h"

namespace pelmora {
namespace {

bool IsLanMode(HostEntryMode mode)
{
    return mode == HostEntryMode::AddLAN || mode == HostEntryMode::EditLAN;
}

HostEntryFields PrefillOf(HostEntryMode mode, std::string_view lineText,
                          const std::optional<TProxyRecord>& lineProxy)
{
    HostEntryFields fields;
    switch (mode) {
    case HostEntryMode::AddIP: break;
    case HostEntryMode::EditIP:
        // An IPv6 address goes back to its own field, whatever its form.
        if (LooksLikeIpv6(lineText)) {
            fields.ipv6Field = lineText;
        } else {
            fields.ipField = PadIpOctets(lineText);
        }
        break;
    case HostEntryMode::AddHTTP: fields.textField = "http://"; break;
    case HostEntryMode::AddLAN: fields.textField = "\\\\"; break;
    case HostEntryMode::EditHTTP:
        fields.textField = lineText;
        // The proxy field is filled and the box checked only when the edited line has a proxy.
        if (lineProxy) {
            fields.ipField = ProxyFieldText(*lineProxy);
            fields.useProxy = true;
        }
        break;
    case HostEntryMode::EditLAN: fields.textField = lineText; break;
    }
    return fields;
}

// The IPv6 field's address; empty when the field holds blanks alone.
std::string_view Ipv6Entry(const HostEntryFields& fields)
{
    return TrimControlsAndSpaces(fields.ipv6Field);
}

} // namespace

HostEntryForm::HostEntryForm(HostEntryMode mode, std::string_view lineText,
                             const std::optional<TProxyRecord>& lineProxy)
    : mode_(mode), prefill_(PrefillOf(mode, lineText, lineProxy))
{
}

std::string_view HostEntryForm::TitleKey() const
{
    switch (mode_) {
    case HostEntryMode::AddIP: return "NewIP";
    case HostEntryMode::AddHTTP: return "NewHTTP";
    case HostEntryMode::AddLAN: return "NewLAN";
    case HostEntryMode::EditIP: return "EditIP";
    case HostEntryMode::EditHTTP: return "EditHTTP";
    case HostEntryMode::EditLAN: return "EditLAN";
    }
    // Reached only for a mode value that none of the six cases names.
    return {};
}

std::string_view HostEntryForm::PromptKey() const
{
    if (IsIpMode(mode_)) {
        return "InputIP";
    }
    return IsHttpMode(mode_) ? "InputHost" : "InputLAN";
}

HostEntryFieldsShown HostEntryForm::Shown() const
{
    const bool ipMode = IsIpMode(mode_);
    const bool httpMode = IsHttpMode(mode_);
    // A mode that is neither IP nor HTTP, as IsIpMode and IsHttpMode judge it, shows the text
    // field alone.
    return {.ipField = ipMode || httpMode,
            .textField = !ipMode,
            .proxyBox = httpMode,
            .ipv6Field = ipMode};
}

bool HostEntryForm::HasIpRules() const
{
    return IsIpMode(mode_);
}

bool HostEntryForm::IpFieldEnabled(bool useProxy) const
{
    return !IsHttpMode(mode_) || useProxy;
}

std::string HostEntryForm::ResultText(const HostEntryFields& confirmed) const
{
    if (IsIpMode(mode_)) {
        const std::string_view ipv6 = Ipv6Entry(confirmed);
        // A non-blank IPv6 field wins; otherwise the result is the IP field's digits and dots.
        return ipv6.empty() ? KeepDigitsAndDots(confirmed.ipField) : std::string(ipv6);
    }
    return IsLanMode(mode_) ? std::string(TrimControlsAndSpaces(confirmed.textField))
                            : confirmed.textField;
}

std::optional<TProxyRecord> HostEntryForm::ProxyResult(const HostEntryFields& confirmed) const
{
    if (!IsHttpMode(mode_) || !confirmed.useProxy) {
        return std::nullopt;
    }
    return ParseProxyField(confirmed.ipField);
}

std::string HostEntryForm::EntryProblem(const HostEntryFields& confirmed) const
{
    if (IsIpMode(mode_)) {
        const std::string_view ipv6 = Ipv6Entry(confirmed);
        // Only an IPv6 entry is checked here; with a blank IPv6 field, the IP field passes as it
        // is.
        return ipv6.empty() ? std::string() : Ipv6Problem(ipv6);
    }
    return IsHttpMode(mode_) ? WebAddressProblem(confirmed.textField) : std::string();
}

} // namespace pelmora
