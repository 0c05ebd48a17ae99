#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/file_text.h"
#include "core/base/path_text.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

// A name an old copy wrote in its 8-bit code page is no UTF-8; the name read
// from the listing must still open that very file.
TEST(PathText, ANameThatIsNotUtf8ReadsBackAndOpensTheSameFile)
{
    const test::TempDir dir;
    const std::string name = "Fran\xE7ois.lng";
    test::WriteFile(dir.Path() / PathFromUtf8(name), "[Messages]\n");

    const std::filesystem::directory_iterator listed(dir.Path());
    ASSERT_NE(listed, std::filesystem::directory_iterator());
    const std::string read = Utf8OfPath(listed->path().filename());
    EXPECT_EQ(read, name);
    EXPECT_EQ(ReadFileText(dir.Path() / PathFromUtf8(read)),
              std::optional<std::string>("[Messages]\n"));
}

} // namespace
} // namespace pelmora
