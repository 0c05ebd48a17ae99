#include "core/base/path_text.h"

#include "core/base/windows/wide_text.h"

namespace pelmora {

// Through the system's UTF-8 conversion rather than the C++ library's: a
// name NTFS accepts but UTF-8 cannot hold (an unpaired surrogate) reads
// with U+FFFD in its place instead of throwing.
std::filesystem::path PathFromUtf8(std::string_view text)
{
    return WideFromUtf8(text);
}

std::string Utf8OfPath(const std::filesystem::path& path)
{
    return Utf8FromWide(path.native());
}

} // namespace pelmora
