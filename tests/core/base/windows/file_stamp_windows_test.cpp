#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "core/base/file_stamp.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using namespace std::chrono_literals;

// A file has a stamp once its last write lies seconds back, and the stamp
// moves with its size and its write time.
TEST(SettledStampOf, ComesOnceAFileRestsAndMovesWithItsSizeAndWriteTime)
{
    test::TempDir dir;
    const std::filesystem::path file = dir / "English.lng";
    test::WriteFile(file, "[Messages]\nLoseHost=lost\n");
    const auto anHourAgo = std::filesystem::last_write_time(file) - 1h;
    std::filesystem::last_write_time(file, anHourAgo);
    const std::optional<FileStamp> stamp = SettledStampOf(file);
    ASSERT_TRUE(stamp.has_value());
    EXPECT_EQ(SettledStampOf(file), stamp);

    test::WriteFile(file, "[Messages]\nLoseHost=gone away\n");
    EXPECT_EQ(SettledStampOf(file), std::nullopt) << "just written";
    std::filesystem::last_write_time(file, anHourAgo);
    const std::optional<FileStamp> longer = SettledStampOf(file);
    ASSERT_TRUE(longer.has_value());
    EXPECT_NE(longer, stamp);
    std::filesystem::last_write_time(file, anHourAgo - 1h);
    EXPECT_NE(SettledStampOf(file), longer);
}

} // namespace
} // namespace pelmora
