#include "core/config/host_line_edit.h"

#include "core/config/settings_host_lines.h"

namespace pelmora {
namespace {

// The settings dialog's own rules, over a list of this one line.
SettingsHostLines LinesOf(const HostLine& line)
{
    SettingsHostLines lines({line});
    lines.Select(0);
    return lines;
}

} // namespace

HostLineEdit::HostLineEdit(const HostLine& line) : line_(line), form_(*LinesOf(line).EditForm()) {}

HostLine HostLineEdit::Confirm(const HostEntryFields& confirmed,
                               const std::function<void(const std::string&)>& tell) const
{
    SettingsHostLines lines = LinesOf(line_);
    const std::string problem = lines.Edit(form_, confirmed);
    if (!problem.empty()) {
        tell(problem);
    }
    return lines.Hosts().front();
}

} // namespace pelmora
