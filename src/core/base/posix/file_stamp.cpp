#include "core/base/file_stamp.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

namespace pelmora {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
// Longer than the coarsest clock of a file system a program folder may
// lie on (FAT's two seconds).
constexpr std::int64_t kSettledAfter = 3 * kNanosecondsPerSecond;

std::int64_t Nanoseconds(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
}

} // namespace

std::optional<FileStamp> SettledStampOf(const std::filesystem::path& file)
{
    struct stat info {};
    timespec now{};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        ::clock_gettime(CLOCK_REALTIME, &now) != 0) {
        return std::nullopt;
    }
    // The change time rather than the write time: a rewrite that puts the
    // old write time back still moves it.
    const std::int64_t changed = Nanoseconds(info.st_ctim);
    const std::int64_t age = Nanoseconds(now) - std::max(changed, Nanoseconds(info.st_mtim));
    if (age < kSettledAfter) {
        return std::nullopt;
    }
    return FileStamp{static_cast<std::uint64_t>(info.st_size), changed,
                     static_cast<std::uint64_t>(info.st_ino)};
}

} // namespace pelmora
