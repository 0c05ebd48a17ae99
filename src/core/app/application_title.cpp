/*
 * Derives a title from an executable path by taking the part after the last '/', cutting it at its
 * first '.', and lowering every ASCII capital after the first character, so "/opt/PelMora.Bin"
 * gives "Pelmora".
 */
#include "core/app/application_title.h"

namespace pelmora {

std::string ApplicationTitle(std::string_view executablePath)
{
    const std::size_t slash = executablePath.find_last_of('/');
    std::string_view name =
        slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    // Starting at 1 keeps the first character's case.
    for (std::size_t i = 1; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z') {
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
        }
    }
    return title;
}

} // namespace pelmora
