#pragma once

#include <functional>
#include <string>

#include "core/config/host_entry_form.h"
#include "core/config/settings.h"

namespace pelmora {

// The host entry dialog for one line of the list outside the settings
// dialog (the status window's double-click): the form it opens with, and the
// line its confirmed fields give, as the settings dialog's Edit would leave
// the line.
class HostLineEdit {
public:
    explicit HostLineEdit(const HostLine& line);

    const HostEntryForm& Form() const { return form_; }

    // The line the confirmed fields give. A proxy field whose port is no
    // number keeps the old proxy, and `tell` gets the message saying so.
    HostLine Confirm(const HostEntryFields& confirmed,
                     const std::function<void(const std::string&)>& tell) const;

private:
    HostLine line_;
    HostEntryForm form_;
};

} // namespace pelmora
