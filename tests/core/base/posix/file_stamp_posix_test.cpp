#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/base/file_stamp.h"
#include "support/settled_stamp.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using test::StampOnceSettled;

// A file has a stamp once it has rested past any file system's clock tick,
// and a rewrite of the same size that puts the old write time back has
// none again: its change time moved.
TEST(SettledStampOf, ComesOnceAFileRestsAndGoesWithARewrite)
{
    test::TempDir dir;
    const std::filesystem::path file = dir / "English.lng";
    test::WriteFile(file, "[Messages]\nLoseHost=lost\n");
    const std::optional<FileStamp> stamp = StampOnceSettled(file);
    ASSERT_TRUE(stamp.has_value());
    EXPECT_EQ(SettledStampOf(file), stamp);

    const auto written = std::filesystem::last_write_time(file);
    test::WriteFile(file, "[Messages]\nLoseHost=gone\n");
    std::filesystem::last_write_time(file, written);
    EXPECT_EQ(SettledStampOf(file), std::nullopt);
}

} // namespace
} // namespace pelmora
