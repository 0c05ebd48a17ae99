#include "core/help/help_context.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/app_paths.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using test::TempDir;
using test::WriteFile;

// Help opens from Help/PELMORA.HLP of the program's folder, a temporary one
// here; without the file, the topic or a context, there is nothing to show.
TEST(HelpForContext, IsTheFileWhenItHoldsTheContextsTopic)
{
    TempDir dir;
    SetExecutableDirForTesting(dir.Path());
    const std::filesystem::path file = dir / "Help" / "PELMORA.HLP";
    std::filesystem::create_directory(dir / "Help");

    EXPECT_FALSE(LoadHelpFor(HelpContext::About)); // no file yet
    WriteFile(file, "[3] Settings\nThe dialog.\n[5] About\nThe box.\n");
    const std::optional<HelpFile> about = LoadHelpFor(HelpContext::About);
    ASSERT_TRUE(about);
    EXPECT_EQ(about->topics.size(), 2u);
    EXPECT_FALSE(LoadHelpFor(HelpContext::HelpItem)); // no topic 1
    EXPECT_FALSE(LoadHelpFor(HelpContext::None));

    // Read anew each time: an edit shows at once.
    WriteFile(file, "[1] Contents\n");
    EXPECT_TRUE(LoadHelpFor(HelpContext::HelpItem));
    EXPECT_FALSE(LoadHelpFor(HelpContext::About));
    SetExecutableDirForTesting({});
}

} // namespace
} // namespace pelmora
