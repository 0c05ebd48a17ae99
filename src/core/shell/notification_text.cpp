/*
 * Splits an end-of-cycle report at its first line break into a title and a body, trimming each
 * line and then the body as a whole.
 */
#include "core/shell/notification_text.h"

namespace pelmora {
namespace {

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // The last non-blank is found because a first one exists: for "  ab " first is 2, last is 3,
    // and the length is 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace

NotificationText NotificationTextOf(std::string_view report)
{
    NotificationText text;
    const std::size_t end = report.find('\n');
    text.summary = Trimmed(report.substr(0, end));
    if (end == std::string_view::npos) {
        return text;
    }
    std::string body;
    std::string_view rest = report.substr(end + 1);
    while (true) {
        const std::size_t next = rest.find('\n');
        body += Trimmed(rest.substr(0, next));
        if (next == std::string_view::npos) {
            break;
        }
        body += '\n';
        rest.remove_prefix(next + 1);
    }
    // Trimming the joined body drops blank lines at its start and end, while blank lines inside it
    // stay as empty lines.
    text.body = Trimmed(body);
    return text;
}

} // namespace pelmora
