#pragma once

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

    struct Result {
        HostLine line;
        // The message of a proxy field whose port is no number, the proxy
        // then staying as it was; empty otherwise.
        std::string problem;
    };
    Result Confirm(const HostEntryFields& confirmed) const;

private:
    HostLine line_;
    HostEntryForm form_;
};

} // namespace pelmora
