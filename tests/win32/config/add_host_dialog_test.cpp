/*
 * Tests the host entry dialog built from a HostEntryForm: typing and Escape in the masked IP
 * field, and which fields each mode shows with its title, prompt and prefill. It also covers the
 * proxy box on a web address, and how OK, Cancel and the frame end the dialog. Keys arrive as
 * WM_CHAR messages sent straight to the field.
 */
#include "win32/config/add_host_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/base/windows/wide_text.h"
#include "core/i18n/languages.h"

namespace pelmora {
namespace {

// Sends one WM_CHAR per character, with no key data in lParam.
void Type(HWND field, const std::wstring& keys)
{
    for (const wchar_t key : keys) {
        ::SendMessageW(field, WM_CHAR, key, 0);
    }
}

std::string TextOf(const Control& control)
{
    return Utf8FromWide(control.Text());
}

TEST(AddHostDialog, TheIpFieldTakesKeysByItsPositions)
{
    // Captions and prompts come from the current language's texts.
    SetCurrentLanguage("English");
    TfrmAddHost dialog(nullptr, HostEntryForm(HostEntryMode::AddIP));
    ::ShowWindow(dialog.Handle(), SW_SHOW);
    // Focus comes before typing, so Escape later restores the blank mask the field held at that
    // moment.
    dialog.IpField().Focus();
    EXPECT_EQ(TextOf(dialog.IpField()), "___.___.___.___");

    Type(dialog.IpField().Handle(), L"10.1.2.3");
    // A "." moves on to the next group and leaves that group's unused places as underscores: "10"
    // fills two of the first three places.
    EXPECT_EQ(TextOf(dialog.IpField()), "10_.1__.2__.3__");
    // The result drops the mask's underscores.
    EXPECT_EQ(dialog.ResultText(), "10.1.2.3");
    // Refused: a letter, and "." in the last group.
    Type(dialog.IpField().Handle(), L"a.");
    EXPECT_EQ(TextOf(dialog.IpField()), "10_.1__.2__.3__");
    // Escape puts back what the field held when it got the focus.
    ::SendMessageW(dialog.IpField().Handle(), WM_CHAR, 0x1B, 0);
    EXPECT_EQ(TextOf(dialog.IpField()), "___.___.___.___");
}

TEST(AddHostDialog, EachModeShowsItsFieldsUnderItsTitle)
{
    SetCurrentLanguage("English");
    struct Case {
        HostEntryMode mode;
        const char* line;
        bool ipField; // the IP field, or the proxy field of a web address
        bool textField;
        bool proxyBox;
        const char* prefill; // of the field the entry goes into
    };
    const Case cases[] = {
        {HostEntryMode::AddIP, "", true, false, false, "___.___.___.___"},
        {HostEntryMode::EditIP, "192.168.1.1", true, false, false, "192.168.001.001"},
        {HostEntryMode::AddHTTP, "", true, true, true, "http://"},
        {HostEntryMode::AddLAN, "", false, true, false, "\\\\"},
        {HostEntryMode::EditLAN, "\\\\pc", false, true, false, "\\\\pc"},
    };
    for (const Case& c : cases) {
        const HostEntryForm form(c.mode, c.line);
        TfrmAddHost dialog(nullptr, form);
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Utf8FromWide(dialog.Caption()), MessageText(std::string(form.TitleKey())));
        EXPECT_EQ(TextOf(dialog.Prompt()), MessageText(std::string(form.PromptKey())));
        EXPECT_EQ(dialog.IpField().IsVisible(), c.ipField);
        EXPECT_EQ(dialog.TextBox().IsVisible(), c.textField);
        EXPECT_EQ(dialog.ProxyBox().IsVisible(), c.proxyBox);
        // Modes without the text field take the entry in the IP field; the others take it in the
        // text field.
        const bool entersAnAddress = !c.textField;
        EXPECT_EQ(
            TextOf(entersAnAddress ? static_cast<Control&>(dialog.IpField()) : dialog.TextBox()),
            c.prefill);
    }
}

TEST(AddHostDialog, EditHttpCarriesTheProxyThroughTheBox)
{
    TfrmAddHost dialog(nullptr, HostEntryForm(HostEntryMode::EditHTTP, "http://10.0.0.7/",
                                              TProxyRecord{"10.0.0.1", 3128}));
    EXPECT_TRUE(dialog.ProxyBox().IsChecked());
    EXPECT_TRUE(dialog.IpField().IsEnabled());
    // Address groups pad to three digits and the port to five: 3128 shows as 03128.
    EXPECT_EQ(TextOf(dialog.IpField()), "010.000.000.001:03128");
    ASSERT_TRUE(dialog.ProxyResult().has_value());
    EXPECT_EQ(dialog.ProxyResult()->Port, 3128);

    // Unticking the box disables the proxy field and drops the proxy from the result.
    dialog.ProxyBox().Click();
    EXPECT_FALSE(dialog.IpField().IsEnabled());
    EXPECT_FALSE(dialog.ProxyResult().has_value());
}

TEST(AddHostDialog, OkCancelAndTheFrameEndTheDialog)
{
    enum class Way { Ok, Cancel, Frame };
    const std::pair<Way, int> cases[] = {
        {Way::Ok, Dialog::mrOK}, {Way::Cancel, Dialog::mrCancel}, {Way::Frame, Dialog::mrCancel}};
    for (const auto& [way, expected] : cases) {
        TfrmAddHost dialog(nullptr, HostEntryForm(HostEntryMode::AddLAN));
        // Posted now, served by the dialog's own loop.
        switch (way) {
        case Way::Ok: ::PostMessageW(dialog.OkButton().Handle(), BM_CLICK, 0, 0); break;
        case Way::Cancel: ::PostMessageW(dialog.CancelButton().Handle(), BM_CLICK, 0, 0); break;
        case Way::Frame: ::PostMessageW(dialog.Handle(), WM_CLOSE, 0, 0); break;
        }
        // ShowModal's own loop serves the click or close posted before it.
        EXPECT_EQ(dialog.ShowModal(), expected);
        EXPECT_FALSE(::IsWindowVisible(dialog.Handle()));
    }
}

} // namespace
} // namespace pelmora
