#include "core/config/host_line_edit.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// One line edited alone ends as the settings dialog's Edit leaves it in a
// list: the mode follows the target, a web line's proxy follows the box, and
// a port that is no number keeps the old proxy with a message.
TEST(HostLineEdit, GivesTheLineTheSettingsDialogsEditWould)
{
    const struct {
        const char* what;
        HostLine line;
        HostEntryMode mode;
        HostEntryFields confirmed;
        HostLine after;
        const char* problem;
    } cases[] = {
        {"web, proxy dropped",
         {"http://a/", "10.0.0.1:3128"},
         HostEntryMode::EditHTTP,
         {"", "http://b/", "", false},
         {"http://b/", ""},
         ""},
        {"web, proxy changed",
         {"http://a/", ""},
         HostEntryMode::EditHTTP,
         {"10.0.0.2:8080", "http://a/", "", true},
         {"http://a/", "10.0.0.2:8080"},
         ""},
        {"web, bad port",
         {"http://a/", "10.0.0.1:3128"},
         HostEntryMode::EditHTTP,
         {"10.0.0.1:99999999999", "http://new/", "", true},
         {"http://new/", "10.0.0.1:3128"},
         "'99999999999' is not a valid integer value"},
        {"LAN computer",
         {"\\\\pc", ""},
         HostEntryMode::EditLAN,
         {"", "\\\\pc2 ", "", false},
         {"\\\\pc2", ""},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HostLineEdit edit(c.line);
        EXPECT_EQ(edit.Form().Mode(), c.mode);
        std::string told;
        EXPECT_EQ(
            edit.Confirm(c.confirmed, [&told](const std::string& problem) { told = problem; }),
            c.after);
        EXPECT_EQ(told, c.problem);
    }
}

} // namespace
} // namespace pelmora
