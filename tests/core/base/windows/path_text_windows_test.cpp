#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/path_text.h"

namespace pelmora {
namespace {

struct Pair {
    std::string utf8;
    std::wstring wide;
};

TEST(PathText, ConvertsBothWaysAndReplacesWhatTheOtherFormCannotHold)
{
    for (const Pair& c : {
             Pair{"", L""},
             Pair{"J\xC3\xBCrgen \xE6\x97\xA5\xE6\x9C\xAC", L"J\u00FCrgen \u65E5\u672C"},
             Pair{"\xF0\x9D\x84\x9E.lng", L"\xD834\xDD1E.lng"}, // a surrogate pair
         }) {
        EXPECT_EQ(PathFromUtf8(c.utf8).native(), c.wide) << c.utf8;
        EXPECT_EQ(Utf8OfPath(std::filesystem::path(c.wide)), c.utf8) << c.utf8;
    }
    for (const Pair& c : {
             Pair{"Fran\xE7ois", L"Fran\uFFFDois"}, // a byte of an 8-bit code page
             Pair{"ab\xC3", L"ab\uFFFD"},           // a cut sequence
         }) {
        EXPECT_EQ(PathFromUtf8(c.utf8).native(), c.wide) << c.utf8;
    }
    // NTFS takes a name with an unpaired surrogate; a listing may hand one over.
    for (const Pair& c : {
             Pair{"x\xEF\xBF\xBDy", L"x\xD800y"},
             Pair{"\xEF\xBF\xBD", L"\xDC00"},
         }) {
        EXPECT_EQ(Utf8OfPath(std::filesystem::path(c.wide)), c.utf8) << c.utf8;
    }
}

} // namespace
} // namespace pelmora
