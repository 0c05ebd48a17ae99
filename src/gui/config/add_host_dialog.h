#pragma once

#include <optional>
#include <string>

#include "core/config/host_entry_form.h"
#include "core/config/host_entry_mode.h"
#include "core/config/proxy_record.h"
#include "gui/config/focus_button_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelmora {

class MaskEdit;

// The host entry dialog: asks for the target text of one host, an IPv4
// address in the fixed-position IP field or an IPv6 address in the text
// field below it, a web address or a LAN name, and carries a web address's
// proxy through the edit. Besides the IP field's input rules it checks only
// IPv6 addresses and ports: OK refuses, with a message, a malformed IPv6
// address and a web address whose IPv6 host or port is unusable. Made for
// one use by the settings dialog, which prepares it for a mode, runs it and
// reads it on OK.
class TfrmAddHost final : public FocusButtonDialog {
    Q_OBJECT
public:
    explicit TfrmAddHost(QWidget* owner);

    // Title, prompt, fields and prefill of the form's mode.
    void Prepare(const HostEntryForm& form);
    // The same for the mode, the line and its proxy being edited; the Add
    // modes ignore them.
    void Prepare(HostEntryMode mode, const std::string& lineText = {},
                 const std::optional<TProxyRecord>& lineProxy = std::nullopt);

    HostEntryMode Mode() const { return form_.Mode(); }

    // What the fields hold now.
    HostEntryFields Fields() const;
    // The form's result text and proxy result of the fields
    // (HostEntryForm::ResultText, HostEntryForm::ProxyResult).
    std::string ResultText() const;
    std::optional<TProxyRecord> ProxyResult() const;

    // Closes the dialog only on an entry it does not refuse.
    void accept() override;

private:
    void cbProxyClick();

    HostEntryForm form_{HostEntryMode::AddIP};
    // Made in tab order.
    QPushButton* btnCancel_;
    QPushButton* btnOK_;
    MaskEdit* MaskEdit1_;
    QLineEdit* edHTTP_;
    QCheckBox* cbProxy_;
    QLineEdit* edIPv6_;
    QLabel* lbHint_;
};

} // namespace pelmora
