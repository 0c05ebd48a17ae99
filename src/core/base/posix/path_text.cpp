/*
 * POSIX paths are plain bytes, so both directions pass the text through unchanged.
 */
#include "core/base/path_text.h"

namespace pelmora {

std::filesystem::path PathFromUtf8(std::string_view text)
{
    return text;
}

std::string Utf8OfPath(const std::filesystem::path& path)
{
    return path.native();
}

} // namespace pelmora
