#include "core/base/file_stamp.h"

#include <windows.h>

namespace pelmora {
namespace {

// In the 100 ns units of a FILETIME: longer than the coarsest clock of a
// file system a program folder may lie on (FAT's two seconds).
constexpr std::int64_t kSettledAfter = 3 * 10'000'000LL;

std::int64_t Ticks(const FILETIME& time)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32U) |
                                     time.dwLowDateTime);
}

} // namespace

std::optional<FileStamp> SettledStampOf(const std::filesystem::path& file)
{
    // The attributes come with the path alone, no handle: Wine answers
    // them without a trip to its server.
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &info) == 0 ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return std::nullopt;
    }
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const std::int64_t written = Ticks(info.ftLastWriteTime);
    if (Ticks(now) - written < kSettledAfter) {
        return std::nullopt;
    }
    const std::uint64_t size =
        (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32U) | info.nFileSizeLow;
    return FileStamp{size, written, static_cast<std::uint64_t>(Ticks(info.ftCreationTime))};
}

} // namespace pelmora
