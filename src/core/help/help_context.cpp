/*
 * Loads the help file only when it holds the topic for the context. None and any non-positive
 * context skip reading the file.
 */
#include "core/help/help_context.h"

namespace pelmora {

std::optional<HelpFile> LoadHelpFor(HelpContext context)
{
    const int topic = static_cast<int>(context);
    if (topic <= 0) {
        return std::nullopt;
    }
    std::optional<HelpFile> file = LoadHelpFile(HelpFilePath());
    if (!file || file->Find(topic) == nullptr) {
        return std::nullopt;
    }
    return file;
}

} // namespace pelmora
