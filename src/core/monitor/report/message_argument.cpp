/*
 * Replaces each placeholder and resumes the search just past the value put in: "%1 of %1" with "x"
 * becomes "x of x".
 */
#include "core/monitor/report/message_argument.h"

namespace pelmora {

std::string WithArgument(std::string text, const std::string& value, std::string_view placeholder)
{
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

} // namespace pelmora
