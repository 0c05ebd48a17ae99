// The settings dialog's host list, without a window.
#include "core/config/settings_host_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// Lines as the settings file gives them; the second and the last carry a
// proxy.
std::vector<HostLine> FiveHosts()
{
    // Rows 0, 1 and 4 carry a proxy text, row 2 keeps a leading double backslash and a trailing
    // blank, and row 3 is a bare address, so one set of rows reaches the web, IP and LAN edit
    // modes.
    return {{"HTTP://10.0.0.7/", "10.0.0.1:3128"},
            {"//pc", "10.0.0.2:80"},
            {"\\\\pc ", ""},
            {"192.168.1.1", ""},
            {"http://other/", "proxy.lan:8080"}};
}

// Keeps only each line's text, in list order, so a test can check which lines remain without
// comparing their proxy records.
std::vector<std::string> Texts(const SettingsHostLines& lines)
{
    std::vector<std::string> texts;
    for (const HostListLine& line : lines.Lines()) {
        texts.push_back(line.text);
    }
    return texts;
}

// The dialog's fields as confirmed: an address or name and a proxy field.
HostEntryFields Confirmed(const char* text, const char* proxyField = nullptr)
{
    return {proxyField != nullptr ? proxyField : "", text, "", proxyField != nullptr};
}

TEST(SettingsHostLines, ProxyTextsBecomeRecordsAndBackAndAnUnusableOneIsDropped)
{
    const SettingsHostLines lines({{"http://a/", "10.0.0.1:3128"},
                                   {"http://b/", "proxy.lan:8080:9"},
                                   {"http://c/", "[::1]:8080"},
                                   {"d", ""}});
    EXPECT_EQ(lines.Lines(), (std::vector<HostListLine>{
                                 {"http://a/", TProxyRecord{"10.0.0.1", 3128}},
                                 {"http://b/", std::nullopt},
                                 {"http://c/", TProxyRecord{"::1", 8080}},
                                 {"d", std::nullopt},
                             }));
    EXPECT_EQ(lines.Selected(), std::nullopt);
    // Hosts() turns records back into text: the dropped proxy comes back empty and the IPv6 host
    // gets its brackets again.
    EXPECT_EQ(lines.Hosts(), (std::vector<HostLine>{{"http://a/", "10.0.0.1:3128"},
                                                    {"http://b/", ""},
                                                    {"http://c/", "[::1]:8080"},
                                                    {"d", ""}}));
}

TEST(SettingsHostLines, AddAppendsTheResultLastAndLeavesTheSelection)
{
    SettingsHostLines lines(FiveHosts());
    lines.Select(1);
    EXPECT_EQ(lines.Add(HostEntryForm(HostEntryMode::AddIP), {"10_.1__.2__.3__", "", "", true}),
              "");
    EXPECT_EQ(lines.Add(HostEntryForm(HostEntryMode::AddLAN), Confirmed(" \\\\pc2 ")), "");
    EXPECT_EQ(
        lines.Add(HostEntryForm(HostEntryMode::AddHTTP), Confirmed("http://new/", "10.0.0.9:8080")),
        "");
    EXPECT_EQ(lines.Add(HostEntryForm(HostEntryMode::AddHTTP), Confirmed("http://plain/")), "");
    // Adding leaves the selection on row 1; the five rows plus four appended ones make nine.
    EXPECT_EQ(lines.Selected(), 1U);
    EXPECT_EQ(lines.Lines().size(), 9U);
    EXPECT_EQ(std::vector<HostListLine>(lines.Lines().begin() + 5, lines.Lines().end()),
              (std::vector<HostListLine>{{"10.1.2.3", std::nullopt},
                                         {"\\\\pc2", std::nullopt},
                                         {"http://new/", TProxyRecord{"10.0.0.9", 8080}},
                                         {"http://plain/", std::nullopt}}));

    lines.Select(std::nullopt);
    // A proxy with an empty port returns the error text, yet the line is still appended, with no
    // proxy.
    EXPECT_EQ(lines.Add(HostEntryForm(HostEntryMode::AddHTTP), Confirmed("http://x/", "10.0.0.9:")),
              "'' is not a valid integer value");
    EXPECT_EQ(lines.Lines().back(), (HostListLine{"http://x/", std::nullopt}));
    EXPECT_EQ(lines.Selected(), std::nullopt);
}

TEST(SettingsHostLines, EditOpensTheSelectedLinesModeWithItsTextAndProxy)
{
    // With nothing selected there is no form to open.
    SettingsHostLines lines(FiveHosts());
    EXPECT_EQ(lines.EditForm(), std::nullopt);
    const struct {
        std::size_t row;
        HostEntryMode mode;
        HostEntryFields prefill;
    } cases[] = {
        {0, HostEntryMode::EditHTTP, {"010.000.000.001:03128", "HTTP://10.0.0.7/", "", true}},
        {1, HostEntryMode::EditIP, {"000000000000//pc", "", "", false}},
        {2, HostEntryMode::EditLAN, {"", "\\\\pc ", "", false}},
    };
    for (const auto& c : cases) {
        lines.Select(c.row);
        const std::optional<HostEntryForm> form = lines.EditForm();
        ASSERT_TRUE(form.has_value()) << c.row;
        EXPECT_EQ(form->Mode(), c.mode) << c.row;
        EXPECT_EQ(form->Prefill(), c.prefill) << c.row;
    }
}

// The text changes in place; only Edit HTTP replaces the proxy, with what
// the dialog returns, none included.
TEST(SettingsHostLines, EditReplacesTheTextInPlaceAndOnlyAWebLinesProxy)
{
    const struct {
        std::size_t row;
        HostEntryFields confirmed;
        HostListLine after;
    } cases[] = {
        {0,
         Confirmed("http://new/", "010.000.000.001:03128"),
         {"http://new/", TProxyRecord{"010.000.000.001", 3128}}},
        {0, Confirmed("http://new/"), {"http://new/", std::nullopt}},
        {1, {"010.000.000.003", "", "", true}, {"010.000.000.003", TProxyRecord{"10.0.0.2", 80}}},
        {2, Confirmed(" \\\\pc "), {"\\\\pc", std::nullopt}},
    };
    for (const auto& c : cases) {
        SettingsHostLines lines(FiveHosts());
        lines.Select(c.row);
        const std::optional<HostEntryForm> form = lines.EditForm();
        ASSERT_TRUE(form.has_value());
        EXPECT_EQ(lines.Edit(*form, c.confirmed), "");
        // The expected list starts from an untouched copy, so any change to another row than the
        // edited one fails the comparison.
        std::vector<HostListLine> expected = SettingsHostLines(FiveHosts()).Lines();
        expected[c.row] = c.after;
        EXPECT_EQ(lines.Lines(), expected) << c.after.text;
        EXPECT_EQ(lines.Selected(), c.row);
    }
}

TEST(SettingsHostLines, APortThatIsNoNumberLeavesTheNewTextWithTheOldProxy)
{
    SettingsHostLines lines(FiveHosts());
    lines.Select(0);
    const HostEntryForm form = lines.EditForm().value();
    EXPECT_EQ(lines.Edit(form, Confirmed("http://new/", "10.0.0.1:99999999999")),
              "'99999999999' is not a valid integer value");
    EXPECT_EQ(lines.Lines()[0], (HostListLine{"http://new/", TProxyRecord{"10.0.0.1", 3128}}));
    EXPECT_EQ(lines.Selected(), 0U);

    // Without a selection Edit has nothing to change.
    lines.Select(std::nullopt);
    // The call returns no error and row 0 keeps the text set above.
    EXPECT_EQ(lines.Edit(form, Confirmed("http://other/")), "");
    EXPECT_EQ(lines.Lines()[0].text, "http://new/");
}

TEST(SettingsHostLines, DeleteRemovesTheLineWithItsProxyAndSelectsTheFirst)
{
    SettingsHostLines lines(FiveHosts());
    lines.Select(2);
    // Deleting row 2 leaves four rows and moves the selection to row 0.
    lines.Delete();
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"HTTP://10.0.0.7/", "//pc", "192.168.1.1",
                                                      "http://other/"}));
    EXPECT_EQ(lines.Selected(), 0U);
    lines.Select(1);
    lines.Delete();
    // Deleting row 1 takes its proxy with it, so the remaining proxies stay on their own hosts.
    EXPECT_EQ(lines.Hosts(), (std::vector<HostLine>{{"HTTP://10.0.0.7/", "10.0.0.1:3128"},
                                                    {"192.168.1.1", ""},
                                                    {"http://other/", "proxy.lan:8080"}}));

    // No selection, or one past the lines, deletes nothing.
    for (const std::optional<std::size_t> row :
         {std::optional<std::size_t>(), std::optional<std::size_t>(3)}) {
        // With three rows, row 3 is past the end; after Delete, Selected() reports none in both
        // cases.
        lines.Select(row);
        lines.Delete();
        EXPECT_EQ(lines.Lines().size(), 3U);
        EXPECT_EQ(lines.Selected(), std::nullopt);
    }

    SettingsHostLines single(std::vector<HostLine>{{"only", ""}});
    single.Select(0);
    // Deleting the only row leaves no first row to select.
    single.Delete();
    EXPECT_TRUE(single.Lines().empty());
    EXPECT_EQ(single.Selected(), std::nullopt);
}

} // namespace
} // namespace pelmora
