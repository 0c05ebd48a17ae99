#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace pelmora {

// What tells one version of a file from another without opening it: its
// size, its last change (of the content on Windows; of the content or its
// dates on POSIX) and what names the file itself (the inode on POSIX, the
// creation time on Windows), each in the system's own units.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t written = 0;
    std::uint64_t identity = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file that was last written some seconds ago. A
// file written just now may be written again within the same tick of its
// file system's clock (two seconds on FAT) at the same size, and so keep its
// stamp through a change: such a file, a file dated in the future, a folder
// or no file at all has no stamp to go by. Asks the file system only: under
// Wine no trip to its server.
std::optional<FileStamp> SettledStampOf(const std::filesystem::path& file);

} // namespace pelmora
