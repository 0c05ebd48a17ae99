#include "core/base/file_stamp.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/temp_dir.h"

namespace pelmora {
namespace {

// A folder, no file and a file written just now have no stamp to go by.
TEST(SettledStampOf, NoneForAFolderNoFileOrAFileJustWritten)
{
    test::TempDir dir;
    const std::filesystem::path file = dir / "English.lng";
    EXPECT_EQ(SettledStampOf(dir.Path()), std::nullopt);
    EXPECT_EQ(SettledStampOf(file), std::nullopt);
    test::WriteFile(file, "[Messages]\nLoseHost=lost\n");
    EXPECT_EQ(SettledStampOf(file), std::nullopt);
}

} // namespace
} // namespace pelmora
