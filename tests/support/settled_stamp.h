#pragma once

#include <filesystem>
#include <optional>

#include "core/base/file_stamp.h"

namespace pelmora::test {

// The file's stamp once it has one: polls for up to 10 s, the time a file
// just written takes to count as rested on any file system; nothing if it
// never does.
std::optional<FileStamp> StampOnceSettled(const std::filesystem::path& file);

} // namespace pelmora::test
