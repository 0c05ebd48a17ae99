// The host entry dialog's decisions, without a window.
#include "core/config/host_entry_form.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/config/proxy_field.h"

namespace pelmora {
namespace {

// The fields as the IP modes and as the text modes use them.
HostEntryFields IpFields(const char* ipField, const char* ipv6Field = "")
{
    // The fields run in this order: the IP field, the text field, the IPv6 field, then the proxy
    // box. In the web modes the IP field is the proxy field. The box stays unchecked here.
    return {ipField, "", ipv6Field, false};
}

// The IP and IPv6 fields stay blank and the box unchecked, so a case matches only when the mode
// fills or reads nothing but the text field.
HostEntryFields TextFields(const char* textField)
{
    return {"", textField, "", false};
}

// Add and Edit of one kind show the same fields. Only the IP modes report IP rules.
TEST(HostEntryForm, EachModeHasItsMessageKeysAndFields)
{
    const struct {
        HostEntryMode mode;
        const char* titleKey;
        const char* promptKey;
        HostEntryFieldsShown shown;
    } cases[] = {
        {HostEntryMode::AddIP, "NewIP", "InputIP", {true, false, false, true}},
        {HostEntryMode::AddHTTP, "NewHTTP", "InputHost", {true, true, true, false}},
        {HostEntryMode::AddLAN, "NewLAN", "InputLAN", {false, true, false, false}},
        {HostEntryMode::EditIP, "EditIP", "InputIP", {true, false, false, true}},
        {HostEntryMode::EditHTTP, "EditHTTP", "InputHost", {true, true, true, false}},
        {HostEntryMode::EditLAN, "EditLAN", "InputLAN", {false, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titleKey);
        const HostEntryForm form(c.mode);
        EXPECT_EQ(form.Mode(), c.mode);
        EXPECT_EQ(form.TitleKey(), c.titleKey);
        EXPECT_EQ(form.PromptKey(), c.promptKey);
        EXPECT_EQ(form.Shown(), c.shown);
        EXPECT_EQ(form.HasIpRules(), IsIpMode(c.mode));
    }
}

TEST(HostEntryForm, EachModeFillsItsFieldsFromTheLine)
{
    const struct {
        HostEntryMode mode;
        const char* line;
        HostEntryFields prefill;
    } cases[] = {
        {HostEntryMode::AddIP, "10.0.0.1", {}},
        {HostEntryMode::AddHTTP, "x", TextFields("http://")},
        {HostEntryMode::AddLAN, "x", TextFields("\\\\")},
        {HostEntryMode::EditIP, "192.168.1.1", IpFields("192.168.001.001")},
        // A text that is no dotted address is padded all the same.
        {HostEntryMode::EditIP, "10.1", IpFields("010.00000000001")},
        // An IPv6 address goes to its own field, leaving the IP field blank.
        {HostEntryMode::EditIP, "2001:db8::7", IpFields("", "2001:db8::7")},
        {HostEntryMode::EditHTTP, "HTTP://x/", {"010.000.000.001:03128", "HTTP://x/", "", true}},
        {HostEntryMode::EditLAN, " \\\\pc ", TextFields(" \\\\pc ")},
    };
    // Every case gets the same proxy record, so a case that fills no proxy shows that its mode
    // ignores it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Only Edit HTTP carries the line's proxy into the dialog.
        EXPECT_EQ(HostEntryForm(c.mode, c.line, TProxyRecord{"10.0.0.1", 3128}).Prefill(),
                  c.prefill);
    }
}

TEST(HostEntryForm, EditHttpOnALineWithoutProxyLeavesTheBoxUnchecked)
{
    // With no proxy given, the IP field stays blank and the box stays unchecked.
    EXPECT_EQ(HostEntryForm(HostEntryMode::EditHTTP, "http://x/").Prefill(),
              TextFields("http://x/"));
}

// MaskEdit1 is the proxy field in the web modes, taking input only while the
// box is checked, and the IP field in the IP modes, always taking it.
TEST(HostEntryForm, TheProxyFieldTakesInputOnlyWhileTheBoxIsChecked)
{
    // In the web modes the field's enabled state follows the box argument.
    for (const HostEntryMode mode : {HostEntryMode::AddHTTP, HostEntryMode::EditHTTP}) {
        const HostEntryForm form(mode);
        EXPECT_TRUE(form.IpFieldEnabled(true));
        EXPECT_FALSE(form.IpFieldEnabled(false));
    }
    for (const HostEntryMode mode : {HostEntryMode::AddIP, HostEntryMode::EditIP}) {
        EXPECT_TRUE(HostEntryForm(mode).IpFieldEnabled(false));
    }
}

TEST(HostEntryForm, ResultTextPerMode)
{
    const struct {
        HostEntryMode mode;
        HostEntryFields fields;
        const char* result;
    } cases[] = {
        {HostEntryMode::AddIP, IpFields("10_.1__.2__.3__"), "10.1.2.3"},
        {HostEntryMode::AddIP, IpFields("___.___.___.___"), "..."},
        {HostEntryMode::EditIP, IpFields("010.00000000001"), "010.00000000001"},
        // The IPv6 field wins when it holds more than blanks.
        {HostEntryMode::AddIP, IpFields("1__.___.___.___", " 2001:db8::7\t"), "2001:db8::7"},
        {HostEntryMode::EditIP, IpFields("010.000.000.001", " \t "), "010.000.000.001"},
        {HostEntryMode::AddLAN, TextFields(" \t\\\\server  "), "\\\\server"},
        {HostEntryMode::EditLAN, TextFields("\x01 server\r\n"), "server"},
        {HostEntryMode::AddLAN, TextFields(""), ""},
        {HostEntryMode::EditHTTP, TextFields(" http://x:81/a b "), " http://x:81/a b "},
        // Fields a mode does not show play no part.
        {HostEntryMode::AddHTTP, {"1.2.3.4", "", "::1", true}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(HostEntryForm(c.mode).ResultText(c.fields), c.result);
    }
}

TEST(HostEntryForm, OnlyTheWebModesWithTheBoxCheckedGiveAProxy)
{
    const struct {
        HostEntryMode mode;
        bool useProxy;
        std::optional<TProxyRecord> result;
    } cases[] = {
        {HostEntryMode::EditHTTP, true, TProxyRecord{"010.000.000.001", 3128}},
        {HostEntryMode::AddHTTP, true, TProxyRecord{"010.000.000.001", 3128}},
        {HostEntryMode::EditHTTP, false, std::nullopt},
        {HostEntryMode::EditIP, true, std::nullopt},
        {HostEntryMode::EditLAN, true, std::nullopt},
    };
    for (const auto& c : cases) {
        const HostEntryFields fields{"010.000.000.001:03128", "http://x/", "", c.useProxy};
        EXPECT_EQ(HostEntryForm(c.mode).ProxyResult(fields), c.result);
    }
    // A colon with no digits after it is no port, and ProxyResult throws rather than return a
    // record.
    const HostEntryFields noPort{"10.0.0.1:", "http://x/", "", true};
    EXPECT_THROW(HostEntryForm(HostEntryMode::EditHTTP).ProxyResult(noPort), InvalidIntegerError);
}

// An empty problem means OK is accepted. IPv6 text is trimmed before it is checked and quoted. A
// zone index is refused, and so is a web port above 65535. The IPv4 field is never checked, and
// the LAN mode checks neither field.
TEST(HostEntryForm, OkRefusesOnlyMalformedIpv6AddressesAndWebPorts)
{
    const struct {
        HostEntryMode mode;
        HostEntryFields fields;
        const char* problem;
    } cases[] = {
        {HostEntryMode::AddIP, IpFields("", " ::g "), "Invalid IPv6 address \"::g\""},
        {HostEntryMode::EditIP, IpFields("", "fe80::1%eth0"),
         "Zone index not allowed in \"fe80::1%eth0\""},
        {HostEntryMode::AddIP, IpFields("", "2001:db8::7"), ""},
        // Whatever the IPv4 field holds is taken.
        {HostEntryMode::AddIP, IpFields("999.x", "  "), ""},
        {HostEntryMode::AddHTTP, TextFields("http://[::1]:65536/"), "Invalid port \"65536\""},
        {HostEntryMode::EditHTTP, TextFields("https://[2001:db8::7]:8443/"), ""},
        {HostEntryMode::AddLAN, {"", "\\\\[::1", "::g", false}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        EXPECT_EQ(HostEntryForm(c.mode).EntryProblem(c.fields), c.problem);
    }
}

} // namespace
} // namespace pelmora
