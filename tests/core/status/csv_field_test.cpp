/*
 * Table test of CsvField: fields with a comma, quote or line break are quoted with inner quotes
 * doubled, and text starting with =, +, -, @, tab or carriage return gets a leading apostrophe.
 * "\rx" gets both, and "=" inside text is left alone.
 */
#include "core/status/csv_field.h"

#include <gtest/gtest.h>

#include <array>

namespace pelmora {
namespace {

TEST(CsvField, QuotesWhatWouldSplitTheLineAndDisarmsFormulas)
{
    struct Case {
        const char* text;
        const char* field;
    };
    const std::array cases{
        Case{"192.0.2.1", "192.0.2.1"},
        Case{"", ""},
        Case{"a,b", "\"a,b\""},
        Case{R"(say "hi")", R"("say ""hi""")"},
        Case{"a\r\nb", "\"a\r\nb\""},
        Case{"a\nb", "\"a\nb\""},
        Case{"a=b-c", "a=b-c"},
        Case{"'quoted", "'quoted"},
        Case{"=1+2", "'=1+2"},
        Case{"+1", "'+1"},
        Case{"-1", "'-1"},
        Case{"@SUM(A1)", "'@SUM(A1)"},
        Case{"\tx", "'\tx"},
        Case{"\rx", "\"'\rx\""},
        Case{R"x(=HYPERLINK("http://x","y"))x", R"x("'=HYPERLINK(""http://x"",""y"")")x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CsvField(c.text), c.field) << c.text;
    }
}

} // namespace
} // namespace pelmora
