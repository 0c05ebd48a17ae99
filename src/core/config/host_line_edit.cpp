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

HostLineEdit::Result HostLineEdit::Confirm(const HostEntryFields& confirmed) const
{
    SettingsHostLines lines = LinesOf(line_);
    std::string problem = lines.Edit(form_, confirmed);
    return {lines.Hosts().front(), std::move(problem)};
}

} // namespace pelmora
