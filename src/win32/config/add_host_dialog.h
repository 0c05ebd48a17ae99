#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/config/host_entry_form.h"
#include "core/config/proxy_record.h"
#include "win32/config/mask_edit.h"
#include "win32/widgets/button.h"
#include "win32/widgets/dialog.h"
#include "win32/widgets/label.h"
#include "win32/widgets/text_field.h"

namespace pelmora {

// The host entry dialog frmAddHost, prepared for one mode: an IPv4 address
// in the IP field (or an IPv6 one in its own field), a web address with its
// proxy, or a LAN name. What it shows and what OK makes of the fields are
// the form's (HostEntryForm); OK with an entry the form calls unusable says
// why and stays open.
class TfrmAddHost final : public Dialog {
public:
    TfrmAddHost(HWND owner, HostEntryForm form);

    const HostEntryForm& Form() const { return form_; }
    // What the fields hold now.
    HostEntryFields Fields() const;
    std::string ResultText() const { return form_.ResultText(Fields()); }
    // Throws InvalidIntegerError for a proxy port that is no number.
    std::optional<TProxyRecord> ProxyResult() const { return form_.ProxyResult(Fields()); }

    MaskEdit& IpField() { return MaskEdit1_; }
    TextField& TextBox() { return edHTTP_; }
    TextField& Ipv6Field() { return edIPv6_; }
    Button& ProxyBox() { return cbProxy_; }
    Button& OkButton() { return btnOK_; }
    Button& CancelButton() { return btnCancel_; }
    Label& Prompt() { return lbHint_; }

private:
    void Layout();
    void btnOKClick();
    void cbProxyClick();

    HostEntryForm form_;
    // Created in tab order.
    Button btnCancel_;
    Button btnOK_;
    MaskEdit MaskEdit1_;
    TextField edHTTP_;
    Button cbProxy_;
    TextField edIPv6_;
    Label lbHint_;
};

} // namespace pelmora
