#include "core/base/legacy_text.h"

namespace pelmora {

// The texts are the files' bytes: the user interface reads them in the
// locale's own encoding.
std::string Utf8FromLegacy(std::string_view bytes)
{
    return std::string(bytes);
}

std::optional<std::string> LegacyFromUtf8(std::string_view text)
{
    return std::string(text);
}

} // namespace pelmora
