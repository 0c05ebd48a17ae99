/*
 * Calls SettledStampOf up to 100 times, 100 ms apart, and returns the first stamp it gives, or
 * nothing after about ten seconds.
 */
#include "support/settled_stamp.h"

#include <chrono>
#include <thread>

namespace pelmora::test {

std::optional<FileStamp> StampOnceSettled(const std::filesystem::path& file)
{
    using namespace std::chrono_literals;
    for (int i = 0; i < 100; ++i) {
        if (std::optional<FileStamp> stamp = SettledStampOf(file)) {
            return stamp;
        }
        std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
}

} // namespace pelmora::test
